#include "spreadsheets/customer_workbook.h"


#include <utility>

#include "data/catalog_repositories.h"
#include "data/clock.h"
#include "data/record_access.h"
#include "data/record_id.h"
#include "i18n/translate.h"
#include "spreadsheets/import_rows.h"
#include "app/core/worker.h"

namespace sorvanta {

namespace {

constexpr WorkbookColumn kCustomerColumns[] = {
    {"name", "customer.col.name", "Name", "customer.col.hint.name",
     "customer.col.value.name_example", true, 28},
    {"phone", "customer.col.phone", "Phone", "customer.col.hint.phone",
     "customer.col.value.phone_example", true, 18},
    {"email", "customer.col.email", "Email", "customer.col.hint.email",
     "customer.col.value.email_example", true, 28},
    {"address", "customer.col.address", "Address", "customer.col.hint.address",
     "customer.col.value.address_example", true, 30},
    {"city", "customer.col.city", "City", "customer.col.hint.city",
     "customer.col.value.city_example", true, 16},
    {"notes", "customer.col.notes", "Notes", "customer.col.hint.notes",
     "customer.col.value.notes_example", true, 30},
};

// The row's value, or the stored one where the row's cell is empty.
std::optional<std::string> orKept(const QString& value, const std::optional<std::string>& kept) {
  return value.isEmpty() ? kept : value.toStdString();
}

std::function<std::string()> exportBuilder(std::vector<Customer> customers, SheetTexts texts) {
  return [records = std::move(customers), sheet = std::move(texts)]() mutable {
    return CustomerImportExportService::exportWorkbook(std::move(records), std::move(sheet));
  };
}

const EntityFiles kCustomerFiles{QStringLiteral("customer"), QStringLiteral("customers")};

}  // namespace

CustomerWorkbookRecords CustomerWorkbookRecords::data() {
  return {[] { return record_access::getAll<Customer>("customers"); }, &CustomerRepository::save};
}

SheetTexts CustomerImportExportService::sheetTexts(const QString& language) {
  return entitySheetTexts(QStringLiteral("customer.col.sheet_name"), kCustomerColumns, language);
}

const ImportLayout& CustomerImportExportService::layout() {
  static const ImportLayout l{
      QStringLiteral("customer.col.sheet_name"),
      QStringLiteral("Customers"),
      QStringLiteral("customer.col.hint.name"),
      kCustomerColumns,
      {"name"},
      QStringLiteral("Missing required column \"Name\" in the file."),
      {QStringLiteral("required"), QStringLiteral("optional")},
      std::nullopt,
  };
  return l;
}

std::string CustomerImportExportService::exportWorkbook(std::vector<Customer> customers,
                                                        SheetTexts texts) {
  xlsx::XlsxWriter writer;
  beginSheet(writer, texts);
  auto text = [](const std::optional<std::string>& v) { return v ? std::string_view(*v) : std::string_view(); };
  for (const Customer& c : customers) {
    const std::string_view row[] = {c.name,          text(c.phone), text(c.email),
                                    text(c.address), text(c.city),  text(c.notes)};
    writer.writeRow(xlsx::RowStyle::kRecord, std::span<const std::string_view>(row));
  }
  return writer.finish();
}

QCoro::Task<bool> CustomerImportExportService::saveTemplate(WorkbookContext context) {
  return kCustomerFiles.saveTemplate(context, templateBuilder(sheetTexts(context.language)));
}

QCoro::Task<bool> CustomerImportExportService::exportToFile(WorkbookContext context,
                                                            CustomerWorkbookRecords records) {
  std::vector<Customer> customers = co_await records.getAll();
  co_return co_await kCustomerFiles.saveExport(
      context, exportBuilder(std::move(customers), sheetTexts(context.language)));
}

QCoro::Task<std::optional<CustomerImportResult>> CustomerImportExportService::importFromFile(
    WorkbookContext context, std::string storeId, CustomerWorkbookRecords records) {
  std::optional<xlsx::Workbook> workbook =
      co_await kCustomerFiles.pick(context, importSheetFilter(layout(), context.language));
  if (!workbook) co_return std::nullopt;
  co_return co_await importWorkbook(std::move(*workbook), std::move(storeId), context.language,
                                    std::move(records));
}

QCoro::Task<CustomerImportResult> CustomerImportExportService::importWorkbook(
    xlsx::Workbook workbook, std::string storeId, QString language, CustomerWorkbookRecords records) {
  const ImportSheet sheet(workbook, layout(), language);
  MatchIndex<Customer> index(&Customer::phone, &Customer::email);
  for (Customer& c : co_await records.getAll()) index.add(std::move(c));
  CustomerImportResult result;
  RowPacer pacer;
  for (const xlsx::Row& row : sheet.dataRows()) {
    co_await pacer.step();
    if (sheet.isEmpty(row)) continue;
    const QString name = sheet.value(row, "name");
    if (name.isEmpty()) {
      ++result.skipped;
      continue;
    }
    const QString phone = sheet.value(row, "phone");
    const QString email = sheet.value(row, "email");
    const QString address = sheet.value(row, "address");
    const QString city = sheet.value(row, "city");
    const QString notes = sheet.value(row, "notes");
    const Customer* match = index.match(phone, email, name);
    Customer customer;
    if (match) {
      customer = *match;
      customer.name = name.toStdString();
      customer.phone = orKept(phone, match->phone);
      customer.email = orKept(email, match->email);
      customer.address = orKept(address, match->address);
      customer.city = orKept(city, match->city);
      customer.notes = orKept(notes, match->notes);
      customer.synced = false;
      customer.updatedAt = now();
    } else {
      customer = Customer{.id = RecordId::create().toHexString(),
                          .storeId = storeId,
                          .name = name.toStdString(),
                          .email = given(email),
                          .phone = given(phone),
                          .address = given(address),
                          .city = given(city),
                          .state = std::nullopt,
                          .country = std::nullopt,
                          .postalCode = std::nullopt,
                          .notes = given(notes),
                          .synced = false,
                          .createdAt = now(),
                          .updatedAt = std::nullopt};
    }
    if (!co_await saveImportedRow(records.save, customer, "CustomerImportExportService",
                                  row.index + 1, &result)) {
      continue;
    }
    // A match keeps the customer as loaded; a new one is known from now on.
    if (match) {
      ++result.updated;
    } else {
      index.add(std::move(customer));
      ++result.imported;
    }
  }
  co_return result;
}

}  // namespace sorvanta
