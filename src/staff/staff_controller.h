// StaffController: the staff page's list of members and the operations on
// them. Registered by the main layout's shell controller and removed with
// "/home"; it follows no LAN change events (the page reloads when shown).
//
// Every operation checks the signed-in user's keys where it runs, not only
// in the page: creating needs "staff.create", editing and (de)activating
// "staff.update", deleting "staff.delete". The owner is listed but never
// changed here, and no member is made an owner. A refused operation changes
// nothing. The form of the staff dialog is held here (form()).
#ifndef SORVANTA_STAFF_STAFF_CONTROLLER_H_
#define SORVANTA_STAFF_STAFF_CONTROLLER_H_

#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <optional>
#include <string>
#include <vector>

#include "app/core/list_controller.h"
#include "app/core/permission_vocabulary.h"
#include "data/store_records.h"
#include "staff/staff_form.h"
#include "staff/staff_list_model.h"
#include "staff/staff_records.h"

namespace sorvanta {

class SessionController;
class StaffForm;

class StaffController : public sorvanta::ListController {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the main layout")
  Q_PROPERTY(int count READ count NOTIFY usersChanged)
  // One row per member, in list order (see StaffListModel).
  Q_PROPERTY(sorvanta::StaffListModel* rows READ rows CONSTANT)
  Q_PROPERTY(sorvanta::StaffForm* form READ form CONSTANT)

 public:
  // `session` is read for the signed-in user and the store; `records`
  // reach the stored members (dataStaffRecords() in the application);
  // `permissions`: the keys the staff dialog offers.
  StaffController(SessionController* session, StaffRecords records, PageFeedback feedback,
                  PermissionVocabulary permissions, QObject* parent = nullptr);
  ~StaffController() override;

  int count() const { return static_cast<int>(users_.size()); }
  const std::vector<User>& users() const { return users_; }
  StaffListModel* rows() const { return rows_; }
  StaffForm* form() const { return form_; }
  SessionController* session() const { return session_; }
  const StaffRecords& records() const { return records_; }
  const PermissionVocabulary& permissions() const { return permissions_; }

  // Whether the signed-in user holds `key` (false when nobody is).
  Q_INVOKABLE bool allowed(const QString& key) const;

  // Replaces the list with every stored member. A failure keeps the list
  // and is not reported.
  QCoro::Task<void> load() override;

  // Saves a new member (`edited` none) or the edited one, reloads, and
  // reports "staff.created.success" / "staff.updated.success"; any failure
  // reports "common.error_occurred". Returns whether the member was saved.
  QCoro::Task<bool> saveStaff(std::optional<User> edited, QString name,
                              std::optional<QString> email, std::string pinHash,
                              UserRole role, std::vector<std::string> permissions);

  // Asks "common.delete_confirm_message"; deletes only on confirmation.
  QCoro::Task<void> confirmDelete(User member);
  QCoro::Task<void> deleteStaff(std::string id);
  // Saves the member with isActive inverted and reloads; a failure is not
  // reported and the list is not reloaded.
  QCoro::Task<void> toggleActive(User member);

  // The page's row actions, by row index.
  Q_INVOKABLE void openCreate();
  Q_INVOKABLE void openEdit(int row);
  Q_INVOKABLE void requestDelete(int row);
  Q_INVOKABLE void requestToggleActive(int row);

 signals:
  void usersChanged();

 private:
  bool userMayChange(const User& member, const char* key) const;
  std::optional<User> memberAt(int row) const;

  SessionController* session_;
  StaffRecords records_;
  PermissionVocabulary permissions_;
  StaffForm* form_;
  StaffListModel* rows_;
  std::vector<User> users_;
};

}  // namespace sorvanta

#endif  // SORVANTA_STAFF_STAFF_CONTROLLER_H_
