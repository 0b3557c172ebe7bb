#include "store/value.h"

#include <algorithm>

namespace vorn {

Map::Map() = default;
Map::Map(const Map&) = default;
Map::Map(Map&&) noexcept = default;
Map& Map::operator=(const Map&) = default;
Map& Map::operator=(Map&&) noexcept = default;
Map::~Map() = default;

Map::Map(std::initializer_list<MapEntry> entries) {
  for (const auto& e : entries) set(e.key, e.value);
}

size_t Map::size() const { return entries_.size(); }
bool Map::empty() const { return entries_.empty(); }

const Value* Map::find(const Value& key) const {
  for (const auto& e : entries_)
    if (e.key == key) return &e.value;
  return nullptr;
}

const Value* Map::find(std::string_view key) const {
  for (const auto& e : entries_)
    if (e.key.isString() && e.key.asString() == key) return &e.value;
  return nullptr;
}

Value* Map::find(std::string_view key) {
  for (auto& e : entries_)
    if (e.key.isString() && e.key.asString() == key) return &e.value;
  return nullptr;
}

void Map::set(Value key, Value value) {
  for (auto& e : entries_) {
    if (e.key == key) {
      e.value = std::move(value);
      return;
    }
  }
  entries_.push_back(MapEntry{std::move(key), std::move(value)});
}

void Map::append(Value key, Value value) {
  entries_.push_back(MapEntry{std::move(key), std::move(value)});
}

bool Map::erase(std::string_view key) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const MapEntry& e) {
    return e.key.isString() && e.key.asString() == key;
  });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

bool operator==(const Map& a, const Map& b) { return a.entries_ == b.entries_; }

bool operator==(const Value& a, const Value& b) {
  if (a.v_.index() != b.v_.index()) return false;
  switch (a.kind()) {
    case Value::Kind::kKeyList:
      return a.asKeyList() == b.asKeyList();
    case Value::Kind::kAdapter: {
      const auto& x = a.asAdapter();
      const auto& y = b.asAdapter();
      if (!x || !y) return x == y;
      return x->typeName() == y->typeName() && x->equals(*y);
    }
    default:
      return a.v_ == b.v_;
  }
}

}  // namespace vorn
