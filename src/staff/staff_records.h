// The record operations the staff page works with, as the data layer
// provides them (box "users"). Every operation runs on the UI thread's
// event loop; a failing one throws and the staff controller reports it.
#ifndef SORVANTA_STAFF_STAFF_RECORDS_H_
#define SORVANTA_STAFF_STAFF_RECORDS_H_

#include <QCoroTask>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/store_records.h"

namespace sorvanta {

struct StaffRecords {
  // Every user of the box, in key order (the order of creation).
  std::function<QCoro::Task<std::vector<User>>()> fetchUsers;
  // Stores the user under its id, replacing a user with the same id.
  std::function<QCoro::Task<void>(User user)> saveUser;
  std::function<QCoro::Task<void>(std::string id)> deleteUser;
  // True when no active user holds `pinHash`, or when the active user
  // found is `userId` itself.
  std::function<QCoro::Task<bool>(std::string pinHash, std::optional<std::string> userId)>
      isPinAvailable;
};

// The operations over the data layer's typed record access, so they work
// alike in standalone, server and client mode.
StaffRecords dataStaffRecords();

}  // namespace sorvanta

#endif  // SORVANTA_STAFF_STAFF_RECORDS_H_
