// The counter's customer picker: the newest customers at opening, a search
// at every keystroke with the text as typed, the attached customer marked,
// the tapped one put into the cart, and the query that ends last shown.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoroSignal>
#include <QTest>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/qt_app.h"
#include "data/await_task.h"
#include "pos/customer_picker.h"
#include "pos/pos_controller.h"
#include "pos/pos_test_support.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

// A signal a fake query waits for, released by the test.
class SearchGate : public QObject {
  Q_OBJECT
 signals:
  void released();
};

struct FakeCustomers {
  std::vector<Customer> all;  // key order: oldest first
  std::vector<std::string> searched;
  bool fail = false;
  std::map<std::string, SearchGate*> gates;  // a search of this text waits

  QCoro::Task<std::vector<Customer>> latest() {
    if (fail) throw std::runtime_error("box unreadable");
    std::vector<Customer> newest(all.rbegin(), all.rend());
    if (newest.size() > 100) newest.resize(100);
    co_return newest;
  }
  QCoro::Task<std::vector<Customer>> search(std::string text) {
    searched.push_back(text);
    if (auto g = gates.find(text); g != gates.end())
      co_await qCoro(g->second, &SearchGate::released);
    if (fail) throw std::runtime_error("box unreadable");
    std::vector<Customer> found;
    const QString needle = QString::fromStdString(text).toLower();
    for (const Customer& c : all) {
      const QString hay = QString::fromStdString(c.name + "|" + c.phone.value_or("")).toLower();
      if (hay.contains(needle)) found.push_back(c);
    }
    co_return found;
  }
};

class CustomerPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    for (int i = 0; i < 105; ++i) {
      Customer c{.id = "c" + std::to_string(i), .name = "Cliente " + std::to_string(i)};
      c.phone = "84 9" + std::to_string(1000 + i);
      customers_.all.push_back(c);
    }
    customers_.all[0].name = "";  // an old customer without a name
    testing::fillSession(session_);
    PosServices services;
    services.session = &session_;
    services.records.latestCustomers = [this] { return customers_.latest(); };
    services.records.searchCustomers = [this](std::string t) { return customers_.search(t); };
    services.records = withDataDefaults(services.records);
    services.notify = notices_.sink();
    pos_ = std::make_unique<PosController>(std::move(services));
    picker_ = pos_->customerPicker();
    tester_ = std::make_unique<QAbstractItemModelTester>(
        picker_->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  }

  std::vector<std::string> ids() const {
    std::vector<std::string> out;
    for (const Customer& c : picker_->rows()->customers()) out.push_back(c.id);
    return out;
  }

  SessionController session_;
  FakeCustomers customers_;
  testing::Notices notices_;
  std::unique_ptr<PosController> pos_;
  CustomerPicker* picker_ = nullptr;
  std::unique_ptr<QAbstractItemModelTester> tester_;
};

TEST_F(CustomerPickerTest, ListsTheNewestSearchesEveryCustomerAndPutsTheTappedOneInTheCart) {
  pos_->openCustomerPicker();
  ASSERT_TRUE(picker_->isOpen());
  QTRY_VERIFY(!picker_->loading());
  ASSERT_EQ(picker_->rows()->count(), 100);
  EXPECT_EQ(ids().front(), "c104");
  EXPECT_EQ(picker_->selectedId(), QString());

  struct Case {
    const char* typed;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {"9100", {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"}},  // old ones too
      {"91000", {"c0"}},
      {" 91000", {"c0"}},   // the text as typed: "84 91000" holds " 91000"
      {"91000 ", {}},       // not trimmed
      {"", {}},             // cleared: the newest again (checked below)
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    picker_->search(QString::fromLatin1(k.typed));
    QTRY_VERIFY(!picker_->loading());
    if (*k.typed) {
      EXPECT_EQ(ids(), k.ids);
    }
  }
  EXPECT_EQ(picker_->rows()->count(), 100);
  EXPECT_EQ(customers_.searched,
            (std::vector<std::string>{"9100", "91000", " 91000", "91000 "}));

  // An unnamed customer shows "?".
  picker_->search(QStringLiteral("91000"));
  QTRY_VERIFY(!picker_->loading());
  EXPECT_EQ(picker_->rows()->value(0, "initial").toString(), QStringLiteral("?"));

  picker_->pick(0);
  EXPECT_FALSE(picker_->isOpen());
  ASSERT_TRUE(pos_->selectedCustomer());
  EXPECT_EQ(pos_->selectedCustomer()->id, "c0");

  // Opened again: the attached customer is marked; closing keeps it.
  pos_->openCustomerPicker();
  EXPECT_EQ(picker_->selectedId(), QStringLiteral("c0"));
  QTRY_VERIFY(!picker_->loading());
  picker_->close();
  EXPECT_EQ(pos_->selectedCustomer()->id, "c0");
  EXPECT_EQ(pos_->customerName(), QString());  // the unnamed customer
  pos_->clearCustomer();
  EXPECT_FALSE(pos_->hasCustomer());
}

TEST_F(CustomerPickerTest, TheQueryThatEndsLastIsShownAndAFailureKeepsTheList) {
  SearchGate slow;
  customers_.gates["Cliente 1"] = &slow;
  pos_->openCustomerPicker();
  QTRY_VERIFY(!picker_->loading());

  picker_->search(QStringLiteral("Cliente 1"));   // waits
  picker_->search(QStringLiteral("Cliente 104"));  // ends first
  QTRY_COMPARE(ids(), std::vector<std::string>{"c104"});
  emit slow.released();  // ends last: its result stays
  QTRY_COMPARE(picker_->rows()->count(), 16);
  EXPECT_FALSE(picker_->loading());

  customers_.fail = true;
  picker_->search(QStringLiteral("Cliente 2"));
  QTRY_VERIFY(!picker_->loading());
  EXPECT_EQ(picker_->rows()->count(), 16);
  EXPECT_TRUE(notices_.shown.empty());

  // A result that ends after the picker closed changes nothing.
  customers_.fail = false;
  picker_->search(QStringLiteral("Cliente 1"));
  picker_->close();
  emit slow.released();
  QCoreApplication::processEvents();
  EXPECT_FALSE(picker_->loading());
  EXPECT_FALSE(pos_->hasCustomer());
}

}  // namespace
}  // namespace sorvanta

#include "customer_picker_test.moc"
