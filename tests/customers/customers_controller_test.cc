// The customers page on real boxes: the search passes the text as typed,
// a phone belongs to one customer only, the editor stores trimmed texts or
// none, and the details list every sale of the customer with their total.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "app/qt_app.h"
#include "catalog/catalog_test_support.h"
#include "customers/customers_controller.h"
#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/temp_data_folder.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using testing::said;

constexpr char kStore[] = "5f0000000000000000000001";

class CustomersTest : public testing::TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    testing::qtApp();
    awaitTask(OfflineDB::init());
    testing::fillCatalogSession(session_);
  }

  CustomersController& start(CustomerAccess access = dataCustomerAccess()) {
    auto timer = std::make_unique<testing::ManualTimer>();
    timer_ = timer.get();
    controller_ = std::make_unique<CustomersController>(&session_, std::move(access),
                                                        feedback_.page(), WorkbookOperations{},
                                                        std::move(timer));
    rowsTester_ = std::make_unique<QAbstractItemModelTester>(
        controller_->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    salesTester_ = std::make_unique<QAbstractItemModelTester>(
        controller_->details()->sales(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    awaitTask(controller_->load());
    return *controller_;
  }

  static Customer stored(std::string name, std::optional<std::string> phone,
                         std::optional<std::string> email = std::nullopt) {
    Customer c;
    c.id = generateId();
    c.storeId = kStore;
    c.name = std::move(name);
    c.phone = std::move(phone);
    c.email = std::move(email);
    c.createdAt = now();
    awaitTask(CustomerRepository::save(c));
    return c;
  }

  static Sale sale(const std::string& number, double total, std::optional<Customer> customer,
                   SaleStatus status = SaleStatus::paid) {
    Sale s;
    s.id = generateId();
    s.saleNumber = number;
    s.storeId = kStore;
    s.shiftId = "5f00000000000000000000cc";
    s.userId = "5f00000000000000000000aa";
    s.userName = "Olga";
    if (customer) {
      s.customerId = customer->id;
      s.customerName = customer->name;
    }
    s.total = total;
    s.status = status;
    s.createdAt = now();
    awaitTask(SaleRepository::save(s));
    return s;
  }

  std::vector<std::string> shownNames() const {
    std::vector<std::string> names;
    for (const Customer& c : controller_->customers()) names.push_back(c.name);
    return names;
  }

  // Opens the editor for `customer`, types the fields and saves.
  bool saveThroughEditor(std::optional<Customer> customer, const QString& name,
                         const QString& phone, const QString& email = QString()) {
    CustomerForm* form = controller_->form();
    form->openFor(std::move(customer));
    form->name()->setText(name);
    form->phone()->setText(phone);
    form->email()->setText(email);
    const bool saved = awaitTask(form->submit());
    const bool phoneTaken =
        form->phone()->error().toStdString() == testing::text("customer.validation.phone_duplicate");
    EXPECT_EQ(form->isOpen(), phoneTaken) << "the editor closes after a save attempt, "
                                             "unless the phone is another customer's";
    return saved;
  }

  SessionController session_;
  testing::Feedback feedback_;
  testing::ManualTimer* timer_ = nullptr;
  std::unique_ptr<CustomersController> controller_;
  std::unique_ptr<QAbstractItemModelTester> rowsTester_;
  std::unique_ptr<QAbstractItemModelTester> salesTester_;
};

TEST_F(CustomersTest, SearchUsesTheTextAsTypedAndListsTheNewestHundredWithoutOne) {
  const Customer oldest = stored("Ana Souza", "84 998 1234", "ana@mail.com");
  stored("Bruno", "84 111 2222", "bruno.ana@mail.com");
  stored("Carla", std::nullopt);
  stored("Joana", "85 333");
  for (int i = 0; i < 100; ++i) stored("Cliente" + std::to_string(i), std::nullopt);
  CustomersController& c = start();
  ASSERT_EQ(c.count(), 100);
  EXPECT_EQ(c.customers().front().name, "Cliente99");
  EXPECT_TRUE(std::none_of(c.customers().begin(), c.customers().end(),
                           [&](const Customer& x) { return x.id == oldest.id; }));

  struct Case {
    const char* typed;
    std::vector<std::string> names;  // in stored order
  };
  const Case cases[] = {
      {"ANA", {"Ana Souza", "Bruno", "Joana"}},  // name or e-mail, any case
      {"998 12", {"Ana Souza"}},                 // part of a phone, an old customer
      {" ", {"Ana Souza", "Bruno", "Joana"}},    // a lone blank is a search
      {" souza", {"Ana Souza"}},                 // blanks around are kept
      {"souza ", {}},
      {"nobody", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    c.setSearchQuery(QString::fromUtf8(k.typed));
    ASSERT_TRUE(timer_->pending());
    EXPECT_EQ(timer_->lastMs, 300);
    timer_->fire();
    QTRY_VERIFY(!c.loading());
    EXPECT_EQ(shownNames(), k.names);
  }
  // Clearing the box brings the newest hundred back.
  c.setSearchQuery(QString());
  timer_->fire();
  QTRY_VERIFY(!c.loading());
  EXPECT_EQ(c.count(), 100);
}

TEST_F(CustomersTest, QuickTypingLoadsOnceAfterTheLastKeystroke) {
  stored("Ana", "1");
  stored("Bia", "2");
  CustomersController& c = start();
  int loads = 0;
  QObject::connect(&c, &ListController::loadingChanged, [&] { loads += c.loading() ? 1 : 0; });
  for (const char* typed : {"a", "an", "ana"}) c.setSearchQuery(QString::fromLatin1(typed));
  EXPECT_EQ(loads, 0);
  timer_->fire();
  QTRY_VERIFY(!c.loading());
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(shownNames(), std::vector<std::string>{"Ana"});
}

TEST_F(CustomersTest, APhoneBelongsToOneCustomerOnly) {
  const Customer ana = stored("Ana", "84 000 0001");
  const Customer bia = stored("Bia", "84 000 0002");
  start();
  const std::string taken = testing::text("customer.validation.phone_duplicate");

  struct Case {
    const char* what;
    std::optional<Customer> editing;
    const char* phone;
    bool stored;
    std::vector<std::string> shown;  // the notifications
    std::string phoneMessage;        // under the phone field
  };
  const Case cases[] = {
      {"a new customer with Ana's phone", std::nullopt, "84 000 0001", false, {}, taken},
      {"Ana's phone typed with blanks around", std::nullopt, "  84 000 0001 ", false, {}, taken},
      {"Bia given Ana's phone", bia, "84 000 0001", false, {}, taken},
      {"Ana saved unchanged", ana, "84 000 0001", true,
       {said("success", "customer.updated.success")}, ""},
      {"the same digits spaced otherwise", std::nullopt, "840000001", true,
       {said("success", "customer.created.success")}, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    feedback_.shown.clear();
    const int64_t before = awaitTask(OfflineDB::count("customers"));
    const QString name = k.editing ? QString::fromStdString(k.editing->name) : QStringLiteral("Nova");
    EXPECT_EQ(saveThroughEditor(k.editing, name, QString::fromLatin1(k.phone)), k.stored);
    EXPECT_EQ(feedback_.shown, k.shown);
    CustomerForm* form = controller_->form();
    EXPECT_EQ(form->phone()->error().toStdString(), k.phoneMessage);
    if (form->isOpen()) {
      EXPECT_EQ(form->name()->text(), name) << "what was typed stays";
      form->closeForm();
    }
    const int64_t after = awaitTask(OfflineDB::count("customers"));
    EXPECT_EQ(after - before, k.stored && !k.editing ? 1 : 0);
  }
  // Bia kept her own phone through the refused edit.
  const std::optional<Customer> stillBia =
      awaitTask(CustomerRepository::findByPhone("84 000 0002"));
  ASSERT_TRUE(stillBia);
  EXPECT_EQ(stillBia->id, bia.id);

  // A refused phone, edited to a free one, saves from the same editor.
  CustomerForm* form = controller_->form();
  form->openFor(std::nullopt);
  form->name()->setText(QStringLiteral("Carla"));
  form->phone()->setText(QStringLiteral("84 000 0002"));
  form->email()->setText(QStringLiteral("carla@example.com"));
  EXPECT_FALSE(awaitTask(form->submit()));
  ASSERT_TRUE(form->isOpen());
  form->phone()->setText(QStringLiteral("84 000 0003"));
  EXPECT_TRUE(form->phone()->error().isEmpty()) << "the message goes with the edit";
  EXPECT_TRUE(awaitTask(form->submit()));
  EXPECT_FALSE(form->isOpen());
  const std::optional<Customer> carla = awaitTask(CustomerRepository::findByPhone("84 000 0003"));
  ASSERT_TRUE(carla);
  EXPECT_EQ(carla->email, "carla@example.com");
}

TEST_F(CustomersTest, TheEditorRequiresNameAndPhoneAndStoresNoEmptyText) {
  CustomersController& c = start();
  CustomerForm* form = c.form();
  form->openFor(std::nullopt);
  form->name()->setText(QStringLiteral("   "));
  EXPECT_FALSE(awaitTask(form->submit()));
  EXPECT_TRUE(form->isOpen()) << "a refused form stays open";
  EXPECT_EQ(form->name()->error().toStdString(), testing::text("customer.validation.name_required"));
  EXPECT_EQ(form->phone()->error().toStdString(),
            testing::text("customer.validation.phone_required"));
  form->closeForm();

  Customer old = stored("Rita", "84 1");
  old.state = "SP";
  old.country = "BR";
  old.postalCode = "01000-000";
  old.email = "rita@mail.com";
  old.createdAt = now() - std::chrono::hours(48);
  awaitTask(CustomerRepository::save(old));
  awaitTask(c.load());

  form->openFor(old);
  EXPECT_EQ(form->email()->text(), QStringLiteral("rita@mail.com"));
  form->name()->setText(QStringLiteral("  Rita Lima "));
  form->email()->setText(QStringLiteral("   "));  // cleared
  form->address()->setText(QStringLiteral(" Rua A, 1 "));
  form->city()->setText(QString());
  form->notes()->setText(QStringLiteral("\n"));
  ASSERT_TRUE(awaitTask(form->submit()));

  const std::vector<Customer> all = awaitTask(CustomerRepository::search("rita"));
  ASSERT_EQ(all.size(), 1u);
  const Customer& saved = all.front();
  EXPECT_EQ(saved.id, old.id);
  EXPECT_EQ(saved.name, "Rita Lima");
  EXPECT_EQ(saved.email, std::nullopt);
  EXPECT_EQ(saved.address, std::optional<std::string>("Rua A, 1"));
  EXPECT_EQ(saved.city, std::nullopt);
  EXPECT_EQ(saved.notes, std::nullopt);
  EXPECT_EQ(saved.state, old.state);
  EXPECT_EQ(saved.country, old.country);
  EXPECT_EQ(saved.postalCode, old.postalCode);
  EXPECT_EQ(saved.createdAt, old.createdAt);
  EXPECT_FALSE(saved.synced);
  ASSERT_TRUE(saved.updatedAt);
  EXPECT_GT(*saved.updatedAt, old.createdAt);
}

TEST_F(CustomersTest, WithoutAStoreNothingIsSaved) {
  session_.setStore(std::nullopt);
  CustomersController& c = start();
  EXPECT_FALSE(saveThroughEditor(std::nullopt, QStringLiteral("Ana"), QStringLiteral("1")));
  EXPECT_EQ(feedback_.shown, std::vector<std::string>{said("error", "common.error_occurred")});
  EXPECT_EQ(awaitTask(OfflineDB::count("customers")), 0);
  EXPECT_EQ(c.count(), 0);
}

TEST_F(CustomersTest, TheDetailsListEverySaleOfTheCustomerAndWhatTheyKept) {
  Customer rita = stored("Rita", "84 1");
  rita.address = "Rua B, 2";
  rita.city = "Recife";
  awaitTask(CustomerRepository::save(rita));
  const Customer other = stored("Caio", "84 2");
  sale("260101-AAA", 10.5, rita);
  sale("260101-BBB", 99, other);
  sale("260102-CCC", 20.25, rita, SaleStatus::refunded);  // given back whole
  sale("260103-EEE", 4, rita, SaleStatus::partialRefunded);
  // A partial refund's record names no customer, only the sale it gives back.
  Sale record = sale("260103-DDD", 1.5, std::nullopt, SaleStatus::refunded);
  record.originalSaleNumber = "260103-EEE";
  awaitTask(SaleRepository::save(record));
  CustomersController& c = start();

  awaitTask(c.loadPurchaseHistory(rita));
  const CustomerDetails* d = c.details();
  EXPECT_FALSE(d->loading());
  EXPECT_EQ(d->name(), QStringLiteral("Rita"));
  EXPECT_EQ(d->addressLine(), QStringLiteral("Rua B, 2, Recife"));
  EXPECT_EQ(d->purchaseCount(), 3);
  EXPECT_EQ(d->totalSpent(), 10.5 + 0 + (4 - 1.5));
  EXPECT_EQ(d->totalSpentText(), QStringLiteral("R$13.00"));
  ASSERT_EQ(d->sales()->count(), 3);
  std::vector<QString> numbers;
  for (int i = 0; i < 3; ++i) numbers.push_back(d->sales()->value(i, "numberText").toString());
  EXPECT_EQ(numbers, (std::vector<QString>{"#260103-EEE", "#260102-CCC", "#260101-AAA"}));
  EXPECT_EQ(d->sales()->value(0, "totalText").toString(), QStringLiteral("R$4.00"));
  EXPECT_EQ(d->sales()->value(0, "statusKey").toString(),
            QStringLiteral("sale.status_partial_refund"));
  EXPECT_EQ(d->sales()->value(2, "statusKey").toString(), QStringLiteral("sale.status_paid"));

  // Deleting the customer leaves the sales as they were.
  feedback_.answer = true;
  awaitTask(c.confirmDelete(rita.id));
  EXPECT_EQ(feedback_.shown.back(), said("success", "customer.deleted.success"));
  const std::vector<Sale> kept = awaitTask(SaleRepository::byCustomer(rita.id));
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept.front().customerName, std::optional<std::string>("Rita"));
}

TEST_F(CustomersTest, TotalSpentIsWhatTheSalesKeptSummedExactly) {
  struct Case {
    std::vector<double> totals;
    double kept;
  };
  const Case cases[] = {{{}, 0}, {{12.5}, 12.5}, {{0.1, 0.2, 0.3}, 0.6}, {{50, -20}, 30}};
  for (const Case& k : cases) {
    std::vector<Sale> sales;
    int n = 0;
    for (double t : k.totals) {
      sales.push_back(Sale{.id = std::to_string(n), .saleNumber = std::to_string(n), .total = t});
      ++n;
    }
    EXPECT_EQ(keptSalesTotal(sales), k.kept);
  }
}

TEST_F(CustomersTest, AFailedHistoryShowsNoSalesAndAFailedDeleteSaysSo) {
  const Customer rita = stored("Rita", "84 1");
  sale("260101-AAA", 10, rita);
  CustomerAccess access = dataCustomerAccess();
  access.salesOf = [](std::string) -> QCoro::Task<std::vector<Sale>> {
    throw std::runtime_error("box unreadable");
    co_return {};
  };
  access.remove = [](std::string) -> QCoro::Task<void> {
    throw std::runtime_error("disk full");
    co_return;
  };
  CustomersController& c = start(access);
  awaitTask(c.loadPurchaseHistory(rita));
  EXPECT_EQ(c.details()->purchaseCount(), 0);
  EXPECT_FALSE(c.details()->loading());
  EXPECT_TRUE(feedback_.shown.empty());

  awaitTask(c.deleteCustomer(rita.id));
  EXPECT_EQ(feedback_.shown, std::vector<std::string>{said("error", "common.error_occurred")});
  EXPECT_EQ(c.count(), 1);
}

TEST(CustomerLooks, InitialAndAddressLine) {
  EXPECT_EQ(customerInitial(""), QStringLiteral("?"));
  EXPECT_EQ(customerInitial("ana"), QStringLiteral("A"));
  EXPECT_EQ(customerInitial("élida"), QStringLiteral("É"));
  Customer c{.name = "X"};
  c.city = "Recife";
  EXPECT_EQ(customerAddressLine(c), QString()) << "a city alone shows no line";
  c.address = "Rua C";
  EXPECT_EQ(customerAddressLine(c), QStringLiteral("Rua C, Recife"));
}

}  // namespace
}  // namespace sorvanta
