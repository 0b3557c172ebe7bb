#include <gtest/gtest.h>

#include "data/await_task.h"
#include "spreadsheets/fake_workbook_records.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using testing::FakeCatalog;
using testing::sheetWorkbook;
using Rows = std::vector<std::vector<std::string>>;

const Rows::value_type kCustomerHeader = {"Name", "Phone", "Email", "Address", "City", "Notes"};

Customer stored(const char* id, const char* name, std::optional<std::string> phone,
                std::optional<std::string> email) {
  return Customer{.id = id, .storeId = "old", .name = name, .email = std::move(email),
                  .phone = std::move(phone), .address = "Old Street", .city = "Old City",
                  .state = "SP", .country = "BR", .postalCode = "01000", .notes = "old notes",
                  .synced = true};
}

ImportCounts runCustomerImport(FakeCatalog& db, Rows rows) {
  rows.insert(rows.begin(), kCustomerHeader);
  return awaitTask(CustomerImportExportService::importWorkbook(sheetWorkbook("Customers", rows), "store",
                                                               "en", db.customerRecords()));
}

const Customer& byId(const FakeCatalog& db, const std::string& id) {
  for (const Customer& c : db.customers.stored) {
    if (c.id == id) return c;
  }
  throw std::runtime_error("no customer " + id);
}

TEST(CustomerWorkbook, MatchesByPhoneThenEmailThenName) {
  struct Case {
    Rows::value_type row;
    const char* updates;  // the id the row updates
  };
  const Case cases[] = {
      {{"Zed", "111", "b@x.com", "", "", ""}, "A"},  // A's phone wins over B's e-mail
      {{"Zed", "", "B@X.COM", "", "", ""}, "B"},     // no phone: B's e-mail, any case
      {{"Zed", "999", "b@x.com", "", "", ""}, "B"},  // unknown phone: the e-mail
      {{"cara", "", "", "", "", ""}, "C"},           // the name, any case
      {{"Cara", "11 1", "", "", "", ""}, "C"},       // other spacing is another phone
  };
  for (const Case& c : cases) {
    FakeCatalog db;
    db.customers.stored = {stored("A", "Ana", "111", std::nullopt), stored("B", "Bo", std::nullopt, "b@x.com"),
                           stored("C", "Cara", std::nullopt, std::nullopt)};
    const ImportCounts counts = runCustomerImport(db, {c.row});
    EXPECT_EQ(counts.updated, 1) << c.row[0] << " " << c.row[1];
    EXPECT_EQ(byId(db, c.updates).name, c.row[0]);
    EXPECT_EQ(db.customers.stored.size(), 3u);
  }
}

TEST(CustomerWorkbook, EmptyCellsKeepStoredValuesAndStateCountryPostalCodeNeverChange) {
  FakeCatalog db;
  db.customers.stored = {stored("A", "Ana", "111", "a@x.com")};
  runCustomerImport(db, {{"Ana Maria", "111", "", "New Street", "", ""}});
  const Customer& a = db.customers.stored[0];
  EXPECT_EQ(a.name, "Ana Maria");
  EXPECT_EQ(a.address, "New Street");
  EXPECT_EQ(a.email, "a@x.com");
  EXPECT_EQ(a.city, "Old City");
  EXPECT_EQ(a.notes, "old notes");
  EXPECT_EQ(a.state, "SP");
  EXPECT_EQ(a.country, "BR");
  EXPECT_EQ(a.postalCode, "01000");
  EXPECT_EQ(a.storeId, "old");
  EXPECT_FALSE(a.synced);
  EXPECT_TRUE(a.updatedAt.has_value());
}

TEST(CustomerWorkbook, RowsOfOneNewCustomerCreateThenUpdate) {
  FakeCatalog db;
  const ImportCounts counts = runCustomerImport(
      db, {{"Dan", "555", "", "", "", ""}, {"Daniel", "555", "", "", "Porto", ""}});
  EXPECT_EQ(counts, (ImportCounts{.imported = 1, .updated = 1, .skipped = 0, .categoriesCreated = 0}));
  ASSERT_EQ(db.customers.stored.size(), 1u);
  EXPECT_EQ(db.customers.stored[0].name, "Daniel");
  EXPECT_EQ(db.customers.stored[0].city, "Porto");
  EXPECT_EQ(db.customers.stored[0].storeId, "store");
  EXPECT_FALSE(db.customers.stored[0].email.has_value());  // empty cells of a new customer: none
}

// Both rows match the stored customer as it was loaded: the second fills its
// empty cells from that, not from what the first row wrote.
TEST(CustomerWorkbook, RowsMatchingOneStoredCustomerEachFillFromTheLoadedOne) {
  FakeCatalog db;
  db.customers.stored = {stored("A", "Ana", "111", std::nullopt)};
  const ImportCounts counts = runCustomerImport(
      db, {{"Ana", "111", "", "", "First City", ""}, {"Ana", "111", "", "", "", "n2"}});
  EXPECT_EQ(counts.updated, 2);
  EXPECT_EQ(db.customers.stored[0].city, "Old City");
  EXPECT_EQ(db.customers.stored[0].notes, "n2");
}

TEST(CustomerWorkbook, AnExportImportedBackUpdatesEveryCustomer) {
  FakeCatalog db;
  db.customers.stored = {stored("A", "Ana", "111", "a@x.com"), stored("B", "Bo", std::nullopt, "b@x.com"),
                         stored("C", "Cara", std::nullopt, std::nullopt)};
  const std::vector<Customer> before = db.customers.stored;
  const std::string bytes = CustomerImportExportService::exportWorkbook(
      before, CustomerImportExportService::sheetTexts("en"));
  const ImportCounts counts = awaitTask(CustomerImportExportService::importWorkbook(
      xlsx::readWorkbook(bytes), "store", "en", db.customerRecords()));
  EXPECT_EQ(counts, (ImportCounts{.imported = 0, .updated = 3, .skipped = 0, .categoriesCreated = 0}));
  for (size_t i = 0; i < before.size(); ++i) {
    Customer expected = before[i];
    expected.synced = false;
    expected.updatedAt = db.customers.stored[i].updatedAt;
    EXPECT_EQ(db.customers.stored[i], expected);
  }
}

}  // namespace
}  // namespace sorvanta
