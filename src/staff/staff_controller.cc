#include "staff/staff_controller.h"

#include <algorithm>

#include "app/core/log_name.h"
#include "app/core/session_controller.h"
#include "data/record_id.h"
#include "staff/staff_form.h"
#include "staff/staff_log.h"

namespace sorvanta {

StaffController::StaffController(SessionController* session, StaffRecords records,
                                 PageFeedback feedback, PermissionVocabulary permissions,
                                 QObject* parent)
    : ListController(lcStaff(), std::move(feedback), parent),
      session_(session),
      records_(std::move(records)),
      permissions_(std::move(permissions)),
      form_(new StaffForm(this, this)),
      rows_(new StaffListModel(this)) {
  watchForm(form_);
}

StaffController::~StaffController() = default;

bool StaffController::allowed(const QString& key) const {
  if (!session_ || !session_->currentUser()) return false;
  return session_->currentUser()->hasPermission(key.toStdString());
}

bool StaffController::userMayChange(const User& member, const char* key) const {
  if (member.role == UserRole::owner || !allowed(QString::fromUtf8(key))) {
    qCDebug(lcStaff).noquote() << className(this) + QStringLiteral(": refused") << key << "for"
                               << QString::fromStdString(member.id);
    return false;
  }
  return true;
}

QCoro::Task<void> StaffController::load() {
  std::optional<std::vector<User>> users = co_await read("load", records_.fetchUsers());
  if (!users) co_return;
  users_ = std::move(*users);
  rows_->setMembers(users_);
  emit usersChanged();
}

QCoro::Task<bool> StaffController::saveStaff(std::optional<User> edited, QString name,
                                             std::optional<QString> email,
                                             std::string pinHash, UserRole role,
                                             std::vector<std::string> permissions) {
  if (edited ? !userMayChange(*edited, "staff.update") : !allowed(QStringLiteral("staff.create"))) {
    co_return false;
  }
  if (role == UserRole::owner) co_return false;  // only the setup wizard makes an owner
  if (!session_ || !session_->currentStore()) {
    co_return co_await change("saveStaff", refused("no store in the session"));
  }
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
  co_return co_await change("saveStaff", records_.saveUser(std::move(user)),
                            edited ? "staff.updated.success" : "staff.created.success");
}

QCoro::Task<void> StaffController::confirmDelete(User member) {
  if (!userMayChange(member, "staff.delete")) co_return;
  const bool yes = co_await confirmed();
  if (yes) co_await deleteStaff(member.id);
}

QCoro::Task<void> StaffController::deleteStaff(std::string id) {
  const auto it = std::find_if(users_.begin(), users_.end(),
                               [&](const User& u) { return u.id == id; });
  // A member not in the list cannot be checked for the owner role: refused.
  if (it == users_.end() || !userMayChange(*it, "staff.delete")) co_return;
  co_await change("deleteStaff", records_.deleteUser(std::move(id)), "staff.deleted.success");
}

QCoro::Task<void> StaffController::toggleActive(User member) {
  if (!userMayChange(member, "staff.update")) co_return;
  User changed = member;
  changed.isActive = !member.isActive;
  changed.synced = false;
  changed.updatedAt = now();
  changed.photoPath = std::nullopt;
  // A failure is logged only, and the list stays as it is.
  co_await change("toggleActive", records_.saveUser(std::move(changed)), nullptr,
                  /*silentFailure=*/true);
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
