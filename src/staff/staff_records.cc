#include "staff/staff_records.h"

#include "data/setup_repositories.h"

namespace sorvanta {

StaffRecords dataStaffRecords() {
  StaffRecords records;
  records.fetchUsers = [] { return fetchUsers(); };
  records.saveUser = [](User user) { return saveUser(std::move(user)); };
  records.deleteUser = [](std::string id) { return deleteUser(std::move(id)); };
  records.isPinAvailable = [](std::string hash, std::optional<std::string> id) {
    return isPinAvailable(std::move(hash), std::move(id));
  };
  return records;
}

}  // namespace sorvanta
