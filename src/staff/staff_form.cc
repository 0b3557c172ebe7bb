#include "staff/staff_log.h"
#include "staff/staff_form.h"

#include <QDebug>
#include <QPointer>
#include <QVariantMap>

#include <algorithm>
#include <exception>

#include "app/core/ui_text.h"
#include "app/core/hash_pin.h"
#include "app/core/log_name.h"
#include "staff/permissions.h"
#include "staff/staff_controller.h"
#include "app/core/notification_center.h"

namespace sorvanta {

StaffForm::StaffForm(StaffController* controller, QObject* parent)
    : FormState(parent), controller_(controller) {}

void StaffForm::openFor(std::optional<User> member) {
  pending_ = std::move(member);
  openForm();
}

void StaffForm::prepare() {
  member_ = std::move(pending_);
  pending_.reset();
  name_ = member_ ? QString::fromStdString(member_->name) : QString();
  email_ = member_ && member_->email ? QString::fromStdString(*member_->email) : QString();
  pin_.clear();
  nameError_.clear();
  pinError_.clear();
  role_ = member_ ? member_->role : UserRole::cashier;
  permissions_ = member_ ? member_->permissions
                         : controller_->permissions().defaultsFor(UserRole::cashier);
  saving_ = false;
  permissionsExpanded_ = true;
  emit changed();
}

void StaffForm::release() {
  name_.clear();
  email_.clear();
  pin_.clear();
  nameError_.clear();
  pinError_.clear();
  member_.reset();
  saving_ = false;
  emit changed();
}

QStringList StaffForm::permissionList() const {
  QStringList list;
  for (const std::string& key : permissions_) list.append(QString::fromStdString(key));
  return list;
}

QVariantList StaffForm::groups() const {
  QVariantList list;
  for (const PermissionGroup& group : controller_->permissions().groups()) {
    QVariantList entries;
    for (const PermissionEntry& entry : group.entries) {
      entries.append(QVariantMap{{QStringLiteral("key"), QString::fromStdString(entry.key)},
                                 {QStringLiteral("labelKey"), QString::fromStdString(entry.labelKey)}});
    }
    list.append(QVariantMap{{QStringLiteral("titleKey"), QString::fromStdString(group.titleKey)},
                            {QStringLiteral("entries"), entries}});
  }
  return list;
}

QVariantList StaffForm::roleChoices() const {
  return {static_cast<int>(UserRole::cashier), static_cast<int>(UserRole::manager),
          static_cast<int>(UserRole::admin)};
}

void StaffForm::setName(const QString& name) {
  if (name == name_) return;
  name_ = name;
  nameError_.clear();
  emit changed();
}

void StaffForm::setEmail(const QString& email) {
  if (email == email_) return;
  email_ = email;
  emit changed();
}

void StaffForm::setPin(const QString& pin) {
  QString digits;
  for (QChar c : pin) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < kPinLength) digits += c;
  }
  if (digits == pin_) return;
  pin_ = digits;
  pinError_.clear();
  emit changed();
}

void StaffForm::setPermissionsExpanded(bool expanded) {
  if (expanded == permissionsExpanded_) return;
  permissionsExpanded_ = expanded;
  emit changed();
}

void StaffForm::onRoleSelected(int role) {
  if (role < static_cast<int>(UserRole::admin) || role > static_cast<int>(UserRole::cashier)) return;
  role_ = static_cast<UserRole>(role);
  permissions_ = controller_->permissions().defaultsFor(role_);
  emit changed();
}

void StaffForm::setPermission(const QString& key, bool checked) {
  const std::string k = key.toStdString();
  const auto it = std::find(permissions_.begin(), permissions_.end(), k);
  if (checked && it == permissions_.end()) {
    permissions_.push_back(k);
  } else if (!checked && it != permissions_.end()) {
    permissions_.erase(it);
  } else {
    return;
  }
  emit changed();
}

bool StaffForm::hasPermission(const QString& key) const {
  return std::find(permissions_.begin(), permissions_.end(), key.toStdString()) !=
         permissions_.end();
}

void StaffForm::selectAll() {
  permissions_ = controller_->permissions().allKeys();
  emit changed();
}

void StaffForm::deselectAll() {
  permissions_.clear();
  emit changed();
}

bool StaffForm::validate() {
  nameError_ = name_.trimmed().isEmpty() ? uiText(QStringLiteral("staff.validation.name_required"))
                                         : QString();
  if (pin_.isEmpty()) {
    pinError_ = editing() ? QString() : uiText(QStringLiteral("staff.validation.pin_required"));
  } else if (pin_.size() != kPinLength) {
    pinError_ = uiText(QStringLiteral("staff.validation.pin_length"));
  } else {
    pinError_.clear();
  }
  emit changed();
  return nameError_.isEmpty() && pinError_.isEmpty();
}

QCoro::Task<bool> StaffForm::submit() {
  if (!isOpen() || saving_) co_return false;
  if (!validate()) {
    emit invalid();
    co_return false;
  }
  const Opening opening = this->opening();
  saving_ = true;
  emit changed();

  std::string digest;
  if (!pin_.isEmpty()) {
    digest = hashPin(pin_);
    bool available = false;
    try {
      std::optional<std::string> ownId;
      if (member_) ownId = member_->id;
      available = co_await controller_->records().isPinAvailable(digest, ownId);
    } catch (const std::exception& e) {
      qCDebug(lcStaff).noquote() << operationName(StaffForm::staticMetaObject, "submit")
                                 << "-> PIN check failed:" << e.what();
      if (opening.stillOpen()) {
        saving_ = false;
        emit changed();
      }
      co_return false;
    }
    if (!opening.stillOpen()) co_return false;
    if (!available) {
      saving_ = false;
      emit changed();
      showNotification(SnackType::error, uiText(QStringLiteral("staff.validation.pin_exists")));
      co_return false;
    }
  } else {
    digest = member_->pincode;  // editing: an empty PIN keeps the stored one
  }

  const QString email = email_.trimmed();
  const bool saved = co_await controller_->saveStaff(
      member_, name_.trimmed(), email.isEmpty() ? std::nullopt : std::optional<QString>(email),
      std::move(digest), role_, permissions_);
  if (!opening.stillOpen()) co_return saved;
  saving_ = false;
  emit changed();
  closeForm();
  co_return saved;
}

void StaffForm::requestSubmit() { submit(); }

}  // namespace sorvanta
