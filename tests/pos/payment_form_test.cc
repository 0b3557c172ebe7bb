// The payment dialog: the prefilled amount, the keypad, the change, the one
// payment of the total, and the sale-complete view.
#include "pos/payment_form.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QTimer>

#include <QCoroTimer>

#include "app/qt_app.h"
#include "data/await_task.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

PaymentMethod method(const char* id, const char* name, PaymentType type) {
  return PaymentMethod{.id = id, .storeId = "s", .type = type, .name = name, .isActive = true};
}

const std::vector<PaymentMethod> kMethods = {method("default", "Cash", PaymentType::cash),
                                             method("m1", "Card", PaymentType::card),
                                             method("m2", "Pix", PaymentType::other)};

void key(PaymentForm& form, const char* keys) {
  for (const char* k = keys; *k; ++k) {
    if (*k == '<') {
      form.backspace();
    } else {
      form.pressKey(QString(QLatin1Char(*k)));
    }
  }
}

// The cart as the dialog sees it: counts the calls, answers checkout after
// a turn of the event loop with `sells`.
struct FakePaymentCart {
  int clears = 0;
  bool sells = true;
  std::vector<PaymentRequest> requests;

  PaymentCart ops() {
    return {.clearPayments = [this] { ++clears; },
            .checkout = [this](PaymentRequest r) -> QCoro::Task<std::optional<double>> {
              requests.push_back(r);
              QTimer timer;
              timer.start(5);
              co_await timer;
              if (!sells) co_return std::nullopt;
              co_return r.change;
            }};
  }
};

TEST(PaymentFormTest, AmountsChangeAndTheCompleteButton) {
  struct Case {
    const char* what;
    double total;
    const char* code;
    const char* keys;
    int methodRow;
    const char* tendered;
    bool enabled;
    const char* changeText;  // "" when no change box shows
  };
  const Case cases[] = {
      {"prefilled total", 25, "BRL", "", 0, "25.00", true, ""},
      {"keys replace the prefill", 25, "BRL", "50", 0, "50", true, "R$25.00"},
      {"one cent short, cash", 25, "BRL", "24.99", 0, "24.99", false, ""},
      {"one cent short, card", 25, "BRL", "24.99", 1, "24.99", false, ""},
      {"one cent short, other", 25, "BRL", "24.99", 2, "24.99", false, ""},
      {"backspace keeps the replace rule", 25, "BRL", "<", 0, "25.0", true, ""},
      {"backspace then a digit", 25, "BRL", "<7", 0, "7", false, ""},
      {"a lone point", 25, "BRL", ".", 0, "0.", false, ""},
      {"a comma keys the point", 25, "BRL", "30,5", 0, "30.5", true, "R$5.50"},
      {"cash on 87.30", 87.3, "BRL", "100", 0, "100", true, "R$12.70"},
      {"total 0", 0, "BRL", "", 0, "0.00", true, ""},
      {"3 decimals prefilled short", 1.234, "KWD", "", 0, "1.23", false, ""},
      {"3 decimals keyed up", 1.234, "KWD", "1.24", 0, "1.24", true, "KD0.006"},
      {"0 decimals", 1235, "JPY", "", 0, "1235.00", true, ""},
  };
  testing::qtApp();
  PaymentForm form;
  QAbstractItemModelTester tester(form.methods(),
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  for (const Case& c : cases) {
    const char* symbol = std::string_view(c.code) == "KWD" ? "KD" : "R$";
    FakePaymentCart cart;
    form.openFor(c.total, {c.code, symbol}, kMethods, cart.ops());
    EXPECT_EQ(cart.clears, 1) << c.what;
    EXPECT_EQ(form.selectedRow(), 0) << c.what;
    form.selectMethod(c.methodRow);
    key(form, c.keys);
    EXPECT_EQ(form.tenderedText(), c.tendered) << c.what;
    EXPECT_EQ(form.canComplete(), c.enabled) << c.what;
    EXPECT_EQ(form.showChange(), *c.changeText != '\0') << c.what;
    if (form.showChange()) {
      EXPECT_EQ(form.changeText(), c.changeText) << c.what;
    }
  }
}

TEST(PaymentFormTest, CashOverTheTotalRecordsOnePaymentOfTheTotal) {
  struct Case {
    const char* what;
    double total;
    int methodRow;
    const char* keys;
    PaymentRequest request;
  };
  const Case cases[] = {
      {"cash 100 on 87.30", 87.3, 0, "100", {{"cash", "Cash", 87.3}, 100, 12.7}},
      {"card keeps the prefill", 25, 1, "", {{"card", "Card", 25}, 25, 0}},
      {"other", 10, 2, "20", {{"other", "Pix", 10}, 20, 10}},
      {"total 0", 0, 0, "", {{"cash", "Cash", 0}, 0, 0}},
  };
  testing::qtApp();
  for (const Case& c : cases) {
    PaymentForm form;
    FakePaymentCart cart;
    form.openFor(c.total, {"BRL", "R$"}, kMethods, cart.ops());
    form.selectMethod(c.methodRow);
    key(form, c.keys);
    ASSERT_TRUE(awaitTask(form.complete())) << c.what;
    ASSERT_EQ(cart.requests.size(), 1u) << c.what;
    EXPECT_EQ(cart.requests[0], c.request) << c.what;
    EXPECT_TRUE(form.isCompleted()) << c.what;
    EXPECT_FALSE(form.canComplete()) << c.what;
    EXPECT_EQ(form.showCompletedChange(), c.request.change > 0) << c.what;
  }
}

TEST(PaymentFormTest, TheCompleteViewShowsTheChangeAsMoney) {
  testing::qtApp();
  PaymentForm form;
  FakePaymentCart cart;
  form.openFor(87.3, {"BRL", "R$"}, kMethods, cart.ops());
  key(form, "100");
  ASSERT_TRUE(awaitTask(form.complete()));
  EXPECT_EQ(form.change(), 12.7);
  EXPECT_EQ(form.completedChangeText(), "R$12.70");
}

TEST(PaymentFormTest, ADoublePressRunsCheckoutOnce) {
  testing::qtApp();
  PaymentForm form;
  FakePaymentCart cart;
  form.openFor(25, {"BRL", "R$"}, kMethods, cart.ops());
  auto first = form.complete();
  EXPECT_TRUE(form.completing());
  EXPECT_FALSE(form.canComplete());
  EXPECT_FALSE(awaitTask(form.complete()));
  EXPECT_TRUE(awaitTask(std::move(first)));
  EXPECT_EQ(cart.requests.size(), 1u);
  EXPECT_FALSE(awaitTask(form.complete())) << "the view is complete";
  EXPECT_EQ(cart.requests.size(), 1u);
}

TEST(PaymentFormTest, ClosingWhileCheckoutRunsDropsItsOutcome) {
  testing::qtApp();
  PaymentForm form;
  FakePaymentCart cart;
  form.openFor(25, {"BRL", "R$"}, kMethods, cart.ops());
  auto running = form.complete();
  form.closeForm();
  EXPECT_TRUE(awaitTask(std::move(running)));
  EXPECT_FALSE(form.isOpen());
  EXPECT_FALSE(form.isCompleted());
  EXPECT_FALSE(form.completing());
}

TEST(PaymentFormTest, AFailedCheckoutKeepsTheFormAndReopeningStartsAfresh) {
  testing::qtApp();
  PaymentForm form;
  FakePaymentCart cart;
  cart.sells = false;
  form.openFor(25, {"BRL", "R$"}, kMethods, cart.ops());
  key(form, "30");
  EXPECT_FALSE(awaitTask(form.complete()));
  EXPECT_TRUE(form.isOpen());
  EXPECT_FALSE(form.isCompleted());
  EXPECT_TRUE(form.canComplete()) << "it may be tried again";

  form.closeForm();
  form.openFor(25, {"BRL", "R$"}, kMethods, cart.ops());
  EXPECT_EQ(cart.clears, 2) << "the payment of the failed attempt is cleared";
  EXPECT_EQ(form.tenderedText(), "25.00");
  EXPECT_TRUE(form.replaceOnNextKey());
}

TEST(PaymentFormTest, WithoutAnActiveMethodNothingCanBeCompleted) {
  testing::qtApp();
  PaymentForm form;
  FakePaymentCart cart;
  form.openFor(25, {"BRL", "R$"}, {}, cart.ops());
  EXPECT_FALSE(form.hasMethods());
  EXPECT_EQ(form.selectedRow(), -1);
  key(form, "50");
  EXPECT_FALSE(form.canComplete());
  EXPECT_FALSE(awaitTask(form.complete()));
  EXPECT_TRUE(cart.requests.empty());
}

}  // namespace
}  // namespace sorvanta
