// The permission keys a user can be granted, as the features declare them
// (Feature::permissions): groups of {key, label key, the roles whose
// default list holds it}, each group with the place the staff dialog gives
// it. The vocabulary is their union in group order; "select all" gives
// allKeys(), a new member of a role starts with defaultsFor(role).
//
// Made once, then only read.
#ifndef SORVANTA_APP_CORE_PERMISSION_VOCABULARY_H_
#define SORVANTA_APP_CORE_PERMISSION_VOCABULARY_H_

#include <string>
#include <vector>

#include "data/enums.h"

namespace sorvanta {

struct PermissionEntry {
  std::string key;       // "items.view"
  std::string labelKey;  // translation key, "permission.item_view"
  // The roles whose default list holds the key; the owner needs none (the
  // owner passes every check).
  std::vector<UserRole> grantedTo;
};

struct PermissionGroup {
  int order = 0;         // the staff dialog shows the groups by order
  std::string titleKey;  // translation key, "permission.group_items"
  std::vector<PermissionEntry> entries;
};

class PermissionVocabulary {
 public:
  PermissionVocabulary() = default;
  // The groups by order; groups of equal order keep the order given.
  explicit PermissionVocabulary(std::vector<PermissionGroup> groups);

  const std::vector<PermissionGroup>& groups() const { return groups_; }
  // Every key, in group order.
  const std::vector<std::string>& allKeys() const { return keys_; }
  // The role's default keys in group order (a copy the caller may change);
  // none for the owner.
  std::vector<std::string> defaultsFor(UserRole role) const;

  // What makes the vocabulary unusable: a key, a label or a group title
  // that is empty, or a key or group title declared twice. Empty when
  // sound.
  std::vector<std::string> problems() const;

 private:
  std::vector<PermissionGroup> groups_;
  std::vector<std::string> keys_;
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_PERMISSION_VOCABULARY_H_
