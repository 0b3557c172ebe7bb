// StaffForm: the state of the staff dialog, for a new member or for the
// member being edited. It holds the three text fields, the role chip, the
// checked permission keys (in the order they were checked), the saving
// flag and whether the checklist is shown; the messages of the fields
// appear only after a submit has validated them, and a field's message
// goes as soon as the field changes.
//
// The PIN field takes digits only, at most four. When editing, an empty PIN
// keeps the member's stored digest; the PIN itself is never kept past the
// dialog and never logged.
#ifndef SORVANTA_STAFF_STAFF_FORM_H_
#define SORVANTA_STAFF_STAFF_FORM_H_

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <optional>
#include <string>
#include <vector>

#include "app/core/form_state.h"
#include "data/store_records.h"

namespace sorvanta {

class StaffController;

class StaffForm : public sorvanta::FormState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the staff controller")
  Q_PROPERTY(bool editing READ editing NOTIFY changed)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
  Q_PROPERTY(QString pin READ pin WRITE setPin NOTIFY changed)
  Q_PROPERTY(QString nameError READ nameError NOTIFY changed)
  Q_PROPERTY(QString pinError READ pinError NOTIFY changed)
  Q_PROPERTY(int role READ roleValue NOTIFY changed)
  Q_PROPERTY(QStringList permissions READ permissionList NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  Q_PROPERTY(bool permissionsExpanded READ permissionsExpanded WRITE setPermissionsExpanded
                 NOTIFY changed)
  // The checklist: one map per group {titleKey, entries: [{key, labelKey}]}.
  Q_PROPERTY(QVariantList groups READ groups CONSTANT)
  // The roles offered, in chip order: cashier, manager, admin (as ints).
  Q_PROPERTY(QVariantList roleChoices READ roleChoices CONSTANT)

 public:
  static constexpr int kPinLength = 4;

  explicit StaffForm(StaffController* controller, QObject* parent = nullptr);

  // Opens the form for `member`, or for a new member when none.
  void openFor(std::optional<User> member);

  bool editing() const { return member_.has_value(); }
  const std::optional<User>& member() const { return member_; }
  const QString& name() const { return name_; }
  const QString& email() const { return email_; }
  const QString& pin() const { return pin_; }
  const QString& nameError() const { return nameError_; }
  const QString& pinError() const { return pinError_; }
  UserRole role() const { return role_; }
  int roleValue() const { return static_cast<int>(role_); }
  const std::vector<std::string>& permissions() const { return permissions_; }
  QStringList permissionList() const;
  bool saving() const { return saving_; }
  bool permissionsExpanded() const { return permissionsExpanded_; }
  QVariantList groups() const;
  QVariantList roleChoices() const;

  void setName(const QString& name);
  void setEmail(const QString& email);
  // Keeps the digits only, at most four.
  void setPin(const QString& pin);
  void setPermissionsExpanded(bool expanded);

  // The role chip: the role and a copy of its default keys (keys ticked by
  // hand are dropped). The owner is not offered.
  Q_INVOKABLE void onRoleSelected(int role);
  // A tile: checking adds the key at the end, unchecking removes it.
  Q_INVOKABLE void setPermission(const QString& key, bool checked);
  Q_INVOKABLE bool hasPermission(const QString& key) const;
  Q_INVOKABLE void selectAll();
  Q_INVOKABLE void deselectAll();

  // Sets the field messages; true when every field passes.
  bool validate();

  // Validates, checks the PIN is free, saves through the controller and
  // closes. A PIN in use shows "staff.validation.pin_exists" and keeps the
  // dialog open; a failed check keeps it open silently. Returns whether
  // the controller saved.
  QCoro::Task<bool> submit();
  Q_INVOKABLE void requestSubmit();

 signals:
  void changed();
  // A submit found a field in error: the dialog moves the keyboard to the
  // first such field.
  void invalid();

 protected:
  void prepare() override;
  void release() override;

 private:
  StaffController* controller_;
  std::optional<User> member_;
  QString name_;
  QString email_;
  QString pin_;
  QString nameError_;
  QString pinError_;
  UserRole role_ = UserRole::cashier;
  std::vector<std::string> permissions_;
  bool saving_ = false;
  bool permissionsExpanded_ = true;
  std::optional<User> pending_;  // the member given to openFor()
};

}  // namespace sorvanta

#endif  // SORVANTA_STAFF_STAFF_FORM_H_
