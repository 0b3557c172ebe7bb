// The shift dialogs' rules: the open dialog's terminal and lenient amount,
// the cash dialog's refusals and trimmed comment, and the close dialog's
// figures, difference chip and result.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "data/await_task.h"
#include "settings/fake_terminal_records.h"
#include "settings/pos_devices_controller.h"
#include "shifts/cash_movement_form.h"
#include "shifts/close_shift_form.h"
#include "shifts/fake_shift_records.h"
#include "shifts/open_shift_form.h"
#include "shifts/shift_amounts.h"
#include "shifts/shift_controller.h"
#include "shifts/shift_test_support.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

// The open-shift dialog's terminals over the terminals' controller, as the
// application wires them.
TerminalChoices choicesOf(POSDevicesController* devices) {
  TerminalChoices choices;
  choices.active = [devices] { return devices->activeDevices(); };
  choices.follow = [devices](QObject* context, std::function<void()> changed) {
    return QObject::connect(devices, &POSDevicesController::devicesChanged, context,
                            std::move(changed));
  };
  return choices;
}

class ShiftFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    session_.setStore(testing::shopStore());
    session_.setCurrentUser(testing::bia());
    terminals_.devices = {testing::terminal("t1", "Caixa 1"), testing::terminal("t2", "Caixa 2"),
                          testing::terminal("t3", "Velho", /*active=*/false)};
    devices_ = std::make_unique<POSDevicesController>(&session_, testing::recordsOver(&terminals_),
                                                      feedback_.feedback());
    devices_->onStart();
    ShiftServices services;
    services.terminals = choicesOf(devices_.get());
    shifts_ = std::make_unique<ShiftController>(&session_, testing::recordsOver(&shop_),
                                                feedback_.feedback(), services);
    shifts_->onStart();
  }

  // Bia's open shift in the session: 100 opening cash and a cash sale of 40.
  CashRegister openBiasShift() {
    CashRegister s = testing::openShiftOf("sh-bia", testing::bia(), testing::at(8, 0), 100.0);
    shop_.shifts.push_back(s);
    shop_.sales.push_back(testing::saleOf("a1", s, testing::at(9, 0), SaleStatus::paid, 40.0,
                                          {testing::pay("cash", "Dinheiro", 40.0)}));
    session_.setCurrentShift(s);
    awaitTask(shifts_->loadAll());
    return s;
  }

  testing::ShiftTestClock clock_;
  testing::FakeShop shop_;
  testing::FakeTerminals terminals_;
  testing::RecordedFeedback feedback_;
  SessionController session_;
  std::unique_ptr<POSDevicesController> devices_;
  std::unique_ptr<ShiftController> shifts_;
};

TEST_F(ShiftFormsTest, OpenDialogOffersActiveTerminalsAndReadsTheAmountLeniently) {
  OpenShiftForm form(shifts_.get());
  form.open();
  EXPECT_EQ(form.terminalsModel()->rowCount(), 2);  // "Velho" is inactive
  EXPECT_EQ(form.chosenRow(), -1);
  EXPECT_EQ(form.amount(), "0");

  awaitTask(form.submit());
  EXPECT_EQ(form.terminalError(), uiText("shift.validation.device_required"));
  EXPECT_TRUE(form.isOpen());
  EXPECT_TRUE(shop_.shifts.empty());
  form.choose(0);  // the message that asked for a terminal goes
  EXPECT_EQ(form.terminalError(), "");

  for (const char* typed : {"", "."}) {
    SCOPED_TRACE(typed);
    session_.setCurrentShift(std::nullopt);
    form.open();
    form.choose(1);
    form.setAmount(typed);
    awaitTask(form.submit());
    EXPECT_FALSE(form.isOpen());
    ASSERT_TRUE(session_.currentShift().has_value());
    EXPECT_EQ(session_.currentShift()->initialCash, 0.0);
    EXPECT_EQ(session_.currentShift()->posName, "Caixa 2");
    EXPECT_EQ(session_.currentDevice()->id, "t2");
  }

  session_.setCurrentShift(std::nullopt);
  form.open();
  EXPECT_EQ(form.chosenRow(), 1);  // the session's terminal starts chosen
  form.setAmount("R$ 1250,5");  // a comma is the decimal point
  EXPECT_EQ(form.amount(), "1250.5");
  awaitTask(form.submit());
  EXPECT_EQ(session_.currentShift()->initialCash, 1250.5);
}

TEST_F(ShiftFormsTest, OpenDialogTypesOverTheZeroAndStartsOnTheOnlyTerminal) {
  OpenShiftForm form(shifts_.get());
  form.open();
  // Typed after the "0" the field starts with, or over it from the keypad.
  const struct {
    const char* text;
    const char* kept;
  } typed[] = {{"0150", "150"}, {"00", "0"}, {"0.50", "0.50"}, {"007.5", "7.5"},
               {"100", "100"},  {".05", ".05"}};
  for (const auto& t : typed) {
    form.setAmount(QString::fromLatin1(t.text));
    EXPECT_EQ(form.amount(), QString::fromLatin1(t.kept)) << t.text;
  }

  // Two active terminals: none chosen. One of them goes while the dialog
  // is open: the other is the only choice and is chosen.
  EXPECT_EQ(form.chosenRow(), -1);
  session_.setCurrentUser(testing::olga());
  awaitTask(devices_->toggleActive(devices_->activeDevices().front()));
  ASSERT_EQ(form.terminalsModel()->rowCount(), 1);
  EXPECT_EQ(form.chosenRow(), 0);
  EXPECT_EQ(form.terminalsModel()->at(0)->name, "Caixa 2");
  form.closeForm();
  form.open();
  EXPECT_EQ(form.chosenRow(), 0);
  EXPECT_TRUE(form.validate());
}

TEST_F(ShiftFormsTest, OpenDialogNeverStartsOnAnInactiveTerminal) {
  session_.setCurrentDevice(testing::terminal("t3", "Velho", false));
  OpenShiftForm form(shifts_.get());
  QAbstractItemModelTester tester(form.terminalsModel(),
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  form.open();
  EXPECT_EQ(form.chosenRow(), -1);
  EXPECT_FALSE(form.validate());

  // A terminal chosen and then deactivated is no longer a choice; with
  // every terminal inactive there is none to offer.
  form.choose(0);
  EXPECT_TRUE(form.validate());
  session_.setCurrentUser(testing::olga());
  for (POSDevice d : devices_->activeDevices()) awaitTask(devices_->toggleActive(d));
  EXPECT_TRUE(form.noActiveTerminals());
  EXPECT_EQ(form.chosenRow(), -1);
  EXPECT_FALSE(form.validate());
}

TEST_F(ShiftFormsTest, CashDialogRefusalsAndTrimmedComment) {
  const CashRegister shift = openBiasShift();
  CashMovementForm form(shifts_.get());
  struct Case {
    const char* amount;
    const char* comment;
    QString amountError;
    QString commentError;
  };
  const QString invalid = QString::fromUtf8(kInvalidAmountText);
  const QString required = uiText("common.required_field");
  const QString noComment = uiText("validation.comment_required");
  const Case refused[] = {
      {"0", "ok", invalid, ""},    {"0.00", "ok", invalid, ""}, {".", "ok", invalid, ""},
      {"", "ok", required, ""},    {"5", "   ", "", noComment}, {"1.2.3", "", invalid, noComment},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.amount);
    form.openFor(CashMovementType::cashOut);
    form.amount()->setText(c.amount);
    form.comment()->setText(c.comment);
    EXPECT_FALSE(awaitTask(form.submit()));
    EXPECT_EQ(form.amount()->error(), c.amountError);
    EXPECT_EQ(form.comment()->error(), c.commentError);
    EXPECT_TRUE(form.isOpen());
  }
  EXPECT_TRUE(shop_.movements.empty());
  // A field's message goes as soon as that field changes.
  form.amount()->setText("1.2.34");
  EXPECT_EQ(form.amount()->error(), "");
  EXPECT_EQ(form.comment()->error(), noComment);
  form.comment()->setText("x");
  EXPECT_EQ(form.comment()->error(), "");

  form.openFor(CashMovementType::cashOut);
  form.amount()->setText("12.5");
  form.comment()->setText("  Depósito no banco \n");
  EXPECT_TRUE(awaitTask(form.submit()));
  EXPECT_FALSE(form.isOpen());
  ASSERT_EQ(shop_.movements.size(), 1u);
  EXPECT_EQ(shop_.movements[0].comment, "Depósito no banco");
  EXPECT_EQ(shop_.movements[0].amount, 12.5);
  EXPECT_EQ(shop_.movements[0].type, CashMovementType::cashOut);
  EXPECT_EQ(shop_.movements[0].shiftId, shift.id);
}

TEST_F(ShiftFormsTest, CloseDialogForTheSessionsShiftFollowsTheLiveFigures) {
  const CashRegister shift = openBiasShift();
  // A sale stored after the page loaded: the dialog's figures include it.
  shop_.sales.push_back(testing::saleOf("a2", shift, testing::at(17, 0), SaleStatus::paid, 10.0,
                                        {testing::pay("card", "Visa", 10.0)}));
  CloseShiftForm form(shifts_.get());
  form.openForSessionShift();
  EXPECT_EQ(form.totalSales(), 50.0);
  EXPECT_EQ(form.expectedCash(), 140.0);
  EXPECT_EQ(form.salesCount(), 2);
  EXPECT_FALSE(form.showDifference());

  const QString label = uiText("shift.difference") + ": ";
  form.setCounted("140");
  EXPECT_TRUE(form.showDifference());
  EXPECT_TRUE(form.balanced());
  EXPECT_EQ(form.differenceText(), label + "+R$0.00");
  form.setCounted("139.995");
  EXPECT_TRUE(form.balanced());
  form.setCounted("139.99");
  EXPECT_FALSE(form.balanced());
  EXPECT_EQ(form.differenceText(), label + "-R$0.01");
  form.setCounted(".");  // counts as 0
  EXPECT_EQ(form.difference(), -140.0);
  EXPECT_EQ(form.differenceText(), label + "-R$140.00");
  form.setCounted("");
  EXPECT_FALSE(form.showDifference());

  // The figures follow the controller while the dialog is open.
  shop_.movements.push_back(testing::movementOf("m1", *session_.currentShift(), testing::at(10, 0),
                                                CashMovementType::cashIn, 10.0));
  awaitTask(shifts_->loadAll());
  EXPECT_EQ(form.expectedCash(), 150.0);

  EXPECT_EQ(awaitTask(form.submit()), std::nullopt);  // blank count: nothing called
  EXPECT_EQ(form.countedError(), uiText("shift.actual_cash_hint"));
  form.setCounted("150");
  EXPECT_EQ(form.countedError(), "");
  form.setNote("   ");
  bool finished = false;
  QObject::connect(&form, &CloseShiftForm::finished, [&](bool closed) { finished = closed; });
  EXPECT_EQ(awaitTask(form.submit()), true);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(form.isOpen());
  EXPECT_EQ(shop_.shift("sh-bia")->status, ShiftStatus::closed);
  EXPECT_FALSE(shop_.shift("sh-bia")->closeNote.has_value());  // blank note: none
  EXPECT_FALSE(session_.currentShift().has_value());
}

// The note is labelled as required when the count differs: without one,
// such a close is refused, with the message under the note.
TEST_F(ShiftFormsTest, ACountThatDiffersNeedsANote) {
  openBiasShift();
  CloseShiftForm form(shifts_.get());
  form.openForSessionShift();
  ASSERT_EQ(form.expectedCash(), 140.0);
  form.setCounted("120,5");
  EXPECT_EQ(form.counted(), "120.5") << "a comma is the decimal point";
  form.setNote("  ");
  EXPECT_EQ(awaitTask(form.submit()), std::nullopt);
  EXPECT_EQ(form.noteError(), uiText("shift.validation.note_required"));
  EXPECT_TRUE(form.isOpen());
  EXPECT_EQ(shop_.shift("sh-bia")->status, ShiftStatus::open);

  form.setNote("Troco dado a mais");
  EXPECT_EQ(form.noteError(), "") << "the message goes with the edit";
  EXPECT_EQ(awaitTask(form.submit()), true);
  const CashRegister* closed = shop_.shift("sh-bia");
  EXPECT_EQ(closed->status, ShiftStatus::closed);
  EXPECT_EQ(closed->closeNote, std::optional<std::string>("Troco dado a mais"));
  EXPECT_EQ(closed->actualCash, 120.5);
}

TEST_F(ShiftFormsTest, CloseDialogForAnotherShiftShowsWhatItsCloseWillStore) {
  openBiasShift();
  CashRegister caios = testing::openShiftOf("sh-caio", testing::caio(), testing::at(9, 0), 50.0);
  shop_.shifts.push_back(caios);
  const std::vector<Sale> sales = {
      testing::saleOf("c1", caios, testing::at(10, 0), SaleStatus::refunded, 100.0,
                      {testing::pay("cash", "Dinheiro", 100.0)}),
      testing::saleOf("c2", caios, testing::at(11, 0), SaleStatus::paid, 20.0,
                      {testing::pay("cash", "Dinheiro", 20.0)})};
  shop_.sales.insert(shop_.sales.end(), sales.begin(), sales.end());
  session_.setCurrentUser(testing::mia());

  CloseShiftForm form(shifts_.get());
  form.openFor(caios, computeShiftSummary(caios.id, sales, {}, caios.initialCash, 2));
  EXPECT_FALSE(form.forSessionShift());
  // The refunded sale counts as sold and as given back, its cash out of
  // the drawer: as the close will store it.
  EXPECT_EQ(form.totalSales(), 120.0);
  EXPECT_TRUE(form.showRefunds());
  EXPECT_EQ(form.refundsTotal(), 100.0);
  EXPECT_EQ(form.netSales(), 20.0);
  EXPECT_EQ(form.expectedCash(), 70.0);
  EXPECT_EQ(form.salesCount(), 2);
  form.setCounted("70");
  EXPECT_TRUE(form.balanced());

  EXPECT_EQ(awaitTask(form.submit()), true);
  const CashRegister* stored = shop_.shift("sh-caio");
  EXPECT_EQ(stored->expectedCash, 70.0);
  EXPECT_EQ(stored->totalSales, 120.0);
  EXPECT_EQ(stored->refundsTotal, 100.0);
  EXPECT_EQ(stored->difference, 0.0);
  EXPECT_EQ(session_.currentShift()->id, "sh-bia");  // not the session's

  // Refused or failed closes give false.
  form.openFor(caios, computeShiftSummary(caios.id, sales, {}, caios.initialCash, 2));
  form.setCounted("1");
  form.setNote("Contagem parcial");
  EXPECT_EQ(awaitTask(form.submit()), false);  // closed already
  EXPECT_FALSE(form.isOpen());
}

}  // namespace
}  // namespace sorvanta
