#include "app/core/permission_vocabulary.h"

#include <algorithm>
#include <set>

namespace sorvanta {

PermissionVocabulary::PermissionVocabulary(std::vector<PermissionGroup> groups)
    : groups_(std::move(groups)) {
  std::stable_sort(groups_.begin(), groups_.end(),
                   [](const PermissionGroup& a, const PermissionGroup& b) {
                     return a.order < b.order;
                   });
  for (const PermissionGroup& group : groups_) {
    for (const PermissionEntry& entry : group.entries) keys_.push_back(entry.key);
  }
}

std::vector<std::string> PermissionVocabulary::defaultsFor(UserRole role) const {
  std::vector<std::string> keys;
  if (role == UserRole::owner) return keys;
  for (const PermissionGroup& group : groups_) {
    for (const PermissionEntry& entry : group.entries) {
      if (std::find(entry.grantedTo.begin(), entry.grantedTo.end(), role) !=
          entry.grantedTo.end()) {
        keys.push_back(entry.key);
      }
    }
  }
  return keys;
}

std::vector<std::string> PermissionVocabulary::problems() const {
  std::vector<std::string> found;
  std::set<std::string> keys;
  std::set<std::string> titles;
  for (const PermissionGroup& group : groups_) {
    if (group.titleKey.empty()) found.push_back("a permission group has no title");
    if (!titles.insert(group.titleKey).second) {
      found.push_back("the permission group \"" + group.titleKey + "\" is declared twice");
    }
    for (const PermissionEntry& entry : group.entries) {
      if (entry.key.empty() || entry.labelKey.empty()) {
        found.push_back("a permission of \"" + group.titleKey + "\" has no key or no label");
      } else if (!keys.insert(entry.key).second) {
        found.push_back("the permission \"" + entry.key + "\" is declared twice");
      }
    }
  }
  return found;
}

}  // namespace sorvanta
