// The terminals: "Terminal 1" whenever none is stored, create, edit,
// (de)activate and delete with their messages and key, and the dialog's
// name rule.
#include "settings/pos_devices_controller.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "data/await_task.h"
#include "data/offline_db.h"
#include "data/setup_repositories.h"
#include "data/temp_data_folder.h"
#include "settings/fake_terminal_records.h"
#include "settings/pos_device_form.h"
#include "shifts/shift_test_support.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using testing::told;

User settingsManager() {
  return testing::person("mia", "Mia", UserRole::manager, {"settings.management"});
}

class POSDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    session_.setStore(testing::shopStore());
    session_.setCurrentUser(settingsManager());
  }
  POSDevicesController& start() {
    controller_ = std::make_unique<POSDevicesController>(&session_, testing::recordsOver(&box_),
                                                         feedback_.feedback());
    tester_ = std::make_unique<QAbstractItemModelTester>(
        controller_->devicesModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    controller_->onStart();
    return *controller_;
  }

  testing::ShiftTestClock clock_;
  testing::FakeTerminals box_;
  testing::RecordedFeedback feedback_;
  SessionController session_;
  std::unique_ptr<POSDevicesController> controller_;
  std::unique_ptr<QAbstractItemModelTester> tester_;
};

TEST_F(POSDevicesTest, AnEmptyBoxGetsTerminal1Once) {
  POSDevicesController& c = start();
  ASSERT_EQ(box_.devices.size(), 1u);
  const POSDevice& first = box_.devices[0];
  EXPECT_EQ(first.name, "Terminal 1");
  EXPECT_TRUE(first.isActive);
  EXPECT_EQ(first.storeId, "store-1");
  EXPECT_EQ(first.createdAt, testing::at(18, 0));
  EXPECT_EQ(first.id.size(), 24u);
  EXPECT_EQ(c.devices(), box_.devices);
  EXPECT_FALSE(c.loading());

  awaitTask(c.load());
  EXPECT_EQ(box_.devices.size(), 1u);
  EXPECT_TRUE(feedback_.told.empty());
}

TEST_F(POSDevicesTest, AFailedLoadKeepsTheListSilently) {
  box_.devices = {testing::terminal("t1", "Caixa 1")};
  POSDevicesController& c = start();
  box_.failRead = true;
  awaitTask(c.load());
  EXPECT_EQ(c.count(), 1);
  EXPECT_FALSE(c.loading());
  EXPECT_TRUE(feedback_.told.empty());
}

TEST_F(POSDevicesTest, CreateEditToggleAndDelete) {
  box_.devices = {testing::terminal("t1", "Caixa 1")};
  box_.devices[0].createdAt = testing::at(7, 0);
  POSDevicesController& c = start();

  ASSERT_TRUE(awaitTask(c.savePOSDevice(std::nullopt, false, "Caixa 2")));
  ASSERT_EQ(c.count(), 2);
  EXPECT_EQ(c.devices()[1].name, "Caixa 2");
  EXPECT_FALSE(c.devices()[1].isActive);
  EXPECT_EQ(feedback_.last(), told(SnackType::success, "pos_device.created.success"));
  EXPECT_EQ(c.activeDevices(), std::vector{c.devices()[0]});

  ASSERT_TRUE(awaitTask(c.savePOSDevice(c.devices()[0], true, "Balcão")));
  EXPECT_EQ(c.devices()[0].name, "Balcão");
  EXPECT_EQ(c.devices()[0].createdAt, testing::at(7, 0));  // kept
  EXPECT_EQ(feedback_.last(), told(SnackType::success, "pos_device.updated.success"));

  feedback_.told.clear();
  awaitTask(c.toggleActive(c.devices()[0]));
  EXPECT_FALSE(c.devices()[0].isActive);
  EXPECT_EQ(c.devices()[0].name, "Balcão");
  EXPECT_TRUE(c.activeDevices().empty());
  EXPECT_TRUE(feedback_.told.empty());

  feedback_.answer = false;
  awaitTask(c.confirmDelete(c.devices()[1]));
  EXPECT_EQ(c.count(), 2);
  feedback_.answer = true;
  awaitTask(c.confirmDelete(c.devices()[1]));
  EXPECT_EQ(feedback_.questions, 2);
  ASSERT_EQ(c.count(), 1);
  EXPECT_EQ(feedback_.last(), told(SnackType::success, "pos_device.deleted.success"));

  box_.failSave = true;
  EXPECT_FALSE(awaitTask(c.savePOSDevice(std::nullopt, true, "X")));
  EXPECT_EQ(feedback_.last(), told(SnackType::error, "common.error_occurred"));
  awaitTask(c.toggleActive(c.devices()[0]));
  EXPECT_EQ(feedback_.last(), told(SnackType::error, "common.error_occurred"));
}

TEST_F(POSDevicesTest, ChangesNeedTheSettingsKey) {
  box_.devices = {testing::terminal("t1", "Caixa 1")};
  session_.setCurrentUser(testing::bia());
  POSDevicesController& c = start();  // loading needs no key
  EXPECT_FALSE(awaitTask(c.savePOSDevice(std::nullopt, true, "Caixa 2")));
  awaitTask(c.toggleActive(c.devices()[0]));
  awaitTask(c.deletePOSDevice("t1"));
  awaitTask(c.confirmDelete(c.devices()[0]));
  EXPECT_EQ(box_.devices, std::vector{testing::terminal("t1", "Caixa 1")});
  EXPECT_EQ(feedback_.questions, 0);
  EXPECT_TRUE(feedback_.told.empty());
}

TEST_F(POSDevicesTest, TheDialogRefusesABlankNameAndTrimsTheRest) {
  box_.devices = {testing::terminal("t1", "Caixa 1")};
  POSDevicesController& c = start();
  POSDeviceForm& form = *c.form();

  c.openCreate();
  EXPECT_FALSE(form.editing());
  EXPECT_TRUE(form.isActive());
  form.name()->setText("   ");
  EXPECT_FALSE(awaitTask(form.submit()));
  EXPECT_EQ(form.name()->error(), uiText("pos_device.validation.name_required"));
  EXPECT_TRUE(form.isOpen());
  EXPECT_EQ(box_.saves, 0);

  form.name()->setText("  Caixa 2 ");
  EXPECT_TRUE(awaitTask(form.submit()));
  EXPECT_FALSE(form.isOpen());
  EXPECT_EQ(box_.devices.back().name, "Caixa 2");

  c.openEdit(1);
  EXPECT_TRUE(form.editing());
  EXPECT_EQ(form.name()->text(), "Caixa 2");
  box_.failSave = true;
  form.name()->setText("Caixa 3");
  EXPECT_FALSE(awaitTask(form.submit()));
  EXPECT_FALSE(form.isOpen());  // closes whether or not the save succeeded
}

// On real boxes: deleting the last terminal brings a new "Terminal 1" back.
class POSDevicesOnBoxesTest : public testing::TempDataFolder {
 protected:
  testing::ShiftTestClock clock_;
};

TEST_F(POSDevicesOnBoxesTest, DeletingTheLastTerminalBringsTerminal1Back) {
  awaitTask(OfflineDB::init());
  SessionController session;
  session.setStore(testing::shopStore());
  session.setCurrentUser(settingsManager());
  testing::RecordedFeedback feedback;
  POSDevicesController c(&session, dataTerminalRecords(), feedback.feedback());
  c.onStart();
  const std::vector<POSDevice> first = awaitTask(POSDeviceRepository::getAll());
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].name, "Terminal 1");

  awaitTask(c.deletePOSDevice(first[0].id));
  EXPECT_EQ(feedback.last(), told(SnackType::success, "pos_device.deleted.success"));
  const std::vector<POSDevice> again = awaitTask(POSDeviceRepository::getAll());
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].name, "Terminal 1");
  EXPECT_NE(again[0].id, first[0].id);
  EXPECT_EQ(c.devices(), again);
}

}  // namespace
}  // namespace sorvanta
