#include "staff/staff_controller.h"

#include <QDebug>
#include <QPointer>

#include <exception>

#include "app/core/guarded_task.h"
#include "app/core/ui_text.h"
#include "data/record_id.h"
#include "staff/permissions.h"
#include "app/core/session_controller.h"
#include "staff/staff_form.h"
#include "staff/staff_log.h"
#include "app/core/confirm_dialog_service.h"
#include "app/core/notification_center.h"

namespace sorvanta {
namespace {

QString text(const char* key) { return uiText(QString::fromUtf8(key)); }

void reportError() { showNotification(SnackType::error, text("common.error_occurred")); }

}  // namespace

StaffController::StaffController(SessionController* session, StaffRecords records,
                                 QObject* parent)
    : Controller(parent),
      session_(session),
      records_(std::move(records)),
      form_(new StaffForm(this, this)),
      rows_(new StaffListModel(this)) {}

StaffController::~StaffController() = default;

void StaffController::onStart() { reload(); }

void StaffController::onStop() {
  stopped_ = true;
  form_->closeForm();
}

bool StaffController::allowed(const QString& key) const {
  if (!session_ || !session_->currentUser()) return false;
  return session_->currentUser()->hasPermission(key.toStdString());
}

bool StaffController::userMayChange(const User& member, const char* key) const {
  if (member.role == UserRole::owner || !allowed(QString::fromUtf8(key))) {
    qCDebug(lcStaff).noquote() << "StaffController: refused" << key << "for" << QString::fromStdString(member.id);
    return false;
  }
  return true;
}

void StaffController::setLoading(bool loading) {
  if (loading_ == loading) return;
  loading_ = loading;
  emit loadingChanged();
}

QCoro::Task<void> StaffController::load() {
  QPointer<StaffController> self(this);
  setLoading(true);
  std::optional<std::vector<User>> users =
      co_await guarded(this, [this] { return stopped_; }, lcStaff(), "StaffController.load()",
                       records_.fetchUsers());
  if (!self || stopped_) co_return;
  if (users) {
    users_ = std::move(*users);
    rows_->setMembers(users_);
    emit usersChanged();
  }
  setLoading(false);
}

void StaffController::reload() { load(); }

QCoro::Task<bool> StaffController::saveStaff(std::optional<User> edited, QString name,
                                             std::optional<QString> email,
                                             std::string pinHash, UserRole role,
                                             std::vector<std::string> permissions) {
  if (edited ? !userMayChange(*edited, "staff.update") : !allowed(QStringLiteral("staff.create"))) {
    co_return false;
  }
  if (role == UserRole::owner) co_return false;  // only the setup wizard makes an owner
  QPointer<StaffController> self(this);
  try {
    if (!session_ || !session_->currentStore()) throw std::runtime_error("no store in the session");
    const Instant at = now();
    User user;
    user.id = edited ? edited->id : generateId();
    user.storeId = session_->currentStore()->id;
    user.name = name.toStdString();
    user.photoPath = std::nullopt;
    if (email) user.email = email->toStdString();
    user.pincode = std::move(pinHash);
    user.role = role;
    user.isActive = edited ? edited->isActive : true;
    user.permissions = std::move(permissions);
    user.synced = false;
    user.createdAt = edited ? edited->createdAt : at;
    user.updatedAt = at;
    co_await records_.saveUser(user);
    if (!self || stopped_) co_return true;
    co_await load();
    if (!self || stopped_) co_return true;
    showNotification(SnackType::success,
                     text(edited ? "staff.updated.success" : "staff.created.success"));
    co_return true;
  } catch (const std::exception& e) {
    qCDebug(lcStaff).noquote() << "StaffController.saveStaff() -> error:" << e.what();
  }
  if (self && !stopped_) reportError();
  co_return false;
}

QCoro::Task<void> StaffController::confirmDelete(User member) {
  if (!userMayChange(member, "staff.delete")) co_return;
  QPointer<StaffController> self(this);
  const std::optional<bool> confirmed = co_await showConfirmDialog(
      text("common.delete_confirm_title"), text("common.delete_confirm_message"),
      text("common.delete"));
  if (!self || stopped_ || confirmed != true) co_return;
  co_await deleteStaff(member.id);
}

QCoro::Task<void> StaffController::deleteStaff(std::string id) {
  const auto it = std::find_if(users_.begin(), users_.end(),
                               [&](const User& u) { return u.id == id; });
  // A member not in the list cannot be checked for the owner role: refused.
  if (it == users_.end() || !userMayChange(*it, "staff.delete")) co_return;
  QPointer<StaffController> self(this);
  const std::optional<bool> deleted =
      co_await guarded(this, [this] { return stopped_; }, lcStaff(),
                       "StaffController.deleteStaff()", records_.deleteUser(id),
                       "common.error_occurred");
  if (!deleted) co_return;
  co_await load();
  if (!self || stopped_) co_return;
  showNotification(SnackType::success, text("staff.deleted.success"));
}

QCoro::Task<void> StaffController::toggleActive(User member) {
  if (!userMayChange(member, "staff.update")) co_return;
  QPointer<StaffController> self(this);
  User changed = member;
  changed.isActive = !member.isActive;
  changed.synced = false;
  changed.updatedAt = now();
  changed.photoPath = std::nullopt;
  const std::optional<bool> saved =
      co_await guarded(this, [this] { return stopped_; }, lcStaff(),
                       "StaffController.toggleActive()", records_.saveUser(changed));
  if (!saved || !self || stopped_) co_return;
  co_await load();
}

std::optional<User> StaffController::memberAt(int row) const {
  if (row < 0 || row >= count()) return std::nullopt;
  return users_[static_cast<size_t>(row)];
}

void StaffController::openCreate() {
  if (!allowed(QStringLiteral("staff.create"))) return;
  form_->openFor(std::nullopt);
  emit formRequested();
}

void StaffController::openEdit(int row) {
  std::optional<User> member = memberAt(row);
  if (!member || !userMayChange(*member, "staff.update")) return;
  form_->openFor(std::move(member));
  emit formRequested();
}

void StaffController::requestDelete(int row) {
  if (std::optional<User> member = memberAt(row)) confirmDelete(std::move(*member));
}

void StaffController::requestToggleActive(int row) {
  if (std::optional<User> member = memberAt(row)) toggleActive(std::move(*member));
}

}  // namespace sorvanta
