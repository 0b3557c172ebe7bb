// Templates and exports through the save dialog: its title and proposed
// name, nothing written when it is cancelled, the file replaced when it is
// not; every record exported whatever a page shows.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "data/await_task.h"
#include "spreadsheets/fake_workbook_records.h"
#include "spreadsheets/sales_export.h"
#include "spreadsheets/workbook_inspector.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using testing::FakeCatalog;

class WorkbookSave : public ::testing::Test {
 protected:
  void SetUp() override { testing::ensureApplication(); }

  // A context whose save dialog answers `answer` (a file name in the
  // temporary folder, or none) and records what it was asked.
  WorkbookContext saving(std::optional<QString> answer, const char* language = "en") {
    WorkbookContext context;
    context.language = QString::fromLatin1(language);
    context.currencyCode = QStringLiteral("USD");
    context.currencySymbol = QStringLiteral("$");
    context.dialogs.save = [this, answer](QString title, QString proposed)
        -> QCoro::Task<std::optional<QString>> {
      asked_ << title + QStringLiteral(" | ") + proposed;
      if (!answer) co_return std::nullopt;
      co_return dir_.filePath(*answer);
    };
    return context;
  }

  std::string fileBytes(const QString& name) {
    QFile f(dir_.filePath(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
  }

  QTemporaryDir dir_;
  QStringList asked_;
};

TEST_F(WorkbookSave, TitlesAndProposedNames) {
  FakeCatalog db;
  const QString today = dateStamp(QDate::currentDate());
  awaitTask(CategoryImportExportService::saveTemplate(saving(std::nullopt)));
  awaitTask(CategoryImportExportService::exportToFile(saving(std::nullopt), db.categoryRecords()));
  awaitTask(CustomerImportExportService::saveTemplate(saving(std::nullopt)));
  awaitTask(CustomerImportExportService::exportToFile(saving(std::nullopt), db.customerRecords()));
  awaitTask(ProductImportExportService::saveTemplate(saving(std::nullopt, "pt")));
  awaitTask(ProductImportExportService::exportToFile(saving(std::nullopt), db.productRecords()));
  awaitTask(SalesExportService::exportSales(saving(std::nullopt), {}));
  awaitTask(ShiftsExportService::exportToFile(
      saving(std::nullopt), ShiftRecordsForExport{[]() -> QCoro::Task<std::vector<CashRegister>> { co_return {}; }}));
  EXPECT_EQ(asked_, (QStringList{
                        "Save import template | sorvanta_categories_template.xlsx",
                        "Save categories as Excel | sorvanta_categories_" + today + ".xlsx",
                        "Save import template | sorvanta_customers_template.xlsx",
                        "Save customers as Excel | sorvanta_customers_" + today + ".xlsx",
                        "Salvar modelo de importação | sorvanta_products_template.xlsx",
                        "Save products as Excel | sorvanta_products_" + today + ".xlsx",
                        "Save Sales Export | sorvanta_sales_" + today + ".xlsx",
                        "Save Shifts Export | sorvanta_shifts_" + today + ".xlsx",
                    }));
  EXPECT_TRUE(dir_.isValid());
  EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
}

TEST(DateStamp, IsYearMonthDayInAsciiDigits) {
  EXPECT_EQ(dateStamp(QDate(2026, 3, 5)), "2026-03-05");
  EXPECT_EQ(dateStamp(QDate(987, 12, 31)), "0987-12-31");
}

TEST_F(WorkbookSave, ACancelledDialogWritesNothingAndAnAcceptedOneReplacesTheFile) {
  FakeCatalog db;
  db.categories.stored = {Category{.id = "1", .storeId = "s", .name = "Tea"}};
  EXPECT_FALSE(awaitTask(CategoryImportExportService::exportToFile(saving(std::nullopt), db.categoryRecords())));
  {
    QFile old(dir_.filePath("out.xlsx"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));  // longer than the workbook: replaced, not overwritten in place
  }
  EXPECT_TRUE(awaitTask(CategoryImportExportService::exportToFile(saving("out.xlsx"), db.categoryRecords())));
  const xlsx::Workbook wb = xlsx::readWorkbook(fileBytes("out.xlsx"));
  EXPECT_EQ(xlsx::cellText(wb.sheets[0], wb.sheets[0].cell(1, 0)), "Tea");
}

TEST_F(WorkbookSave, AnExportOfNoRecordsHoldsItsHeaderRowOnly) {
  FakeCatalog db;
  EXPECT_TRUE(awaitTask(ProductImportExportService::exportToFile(saving("p.xlsx"), db.productRecords())));
  const xlsx::Workbook wb = xlsx::readWorkbook(fileBytes("p.xlsx"));
  EXPECT_EQ(wb.sheets[0].rowCount(), 1u);
}

TEST_F(WorkbookSave, AFailedWriteIsAnErrorAndAFailedLoadWritesNothing) {
  EXPECT_THROW(awaitTask(CategoryImportExportService::saveTemplate(saving("missing/folder/t.xlsx"))),
               std::runtime_error);
  CategoryWorkbookRecords failing{[]() -> QCoro::Task<std::vector<Category>> {
                            throw std::runtime_error("box closed");
                            co_return {};
                          },
                          {}};
  EXPECT_THROW(awaitTask(CategoryImportExportService::exportToFile(saving("c.xlsx"), failing)),
               std::runtime_error);
  EXPECT_TRUE(asked_.size() == 1);  // the failed load never reached the dialog
  EXPECT_TRUE(fileBytes("c.xlsx").empty());
}

}  // namespace
}  // namespace sorvanta
