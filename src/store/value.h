// The box store's value model: one typed value, as a box stores it under a
// key and as every item of a list or map holds it. Records of the shop are
// maps with text keys; the other kinds belong to the store's general model.
//
// Maps keep insertion order and integers stay apart from doubles, so a map
// read back from a box (or from JSON, see data/json_codec.h) is the map that
// was written.
#ifndef SORVANTA_STORE_VALUE_H_
#define SORVANTA_STORE_VALUE_H_

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vorn {

class Value;
struct MapEntry;
class KeyList;

using Bytes = std::vector<uint8_t>;
using IntList = std::vector<int64_t>;
using DoubleList = std::vector<double>;
using BoolList = std::vector<bool>;
using StringList = std::vector<std::string>;
using List = std::vector<Value>;

// An insertion-ordered map from value to value. Setting a key that is
// present keeps its place. Lookups are linear: records hold a few dozen keys.
class Map {
 public:
  // Special members are defined where MapEntry is complete (value.cc).
  Map();
  Map(std::initializer_list<MapEntry> entries);
  Map(const Map&);
  Map(Map&&) noexcept;
  Map& operator=(const Map&);
  Map& operator=(Map&&) noexcept;
  ~Map();

  size_t size() const;
  bool empty() const;
  const std::vector<MapEntry>& entries() const { return entries_; }
  std::vector<MapEntry>& entries() { return entries_; }

  // The value under key, or nullptr.
  const Value* find(const Value& key) const;
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  const Value* find(const char* key) const { return find(std::string_view(key)); }
  Value* find(const char* key) { return find(std::string_view(key)); }
  bool contains(std::string_view key) const { return find(key) != nullptr; }

  // Replaces the value of a present key in place, else appends the entry.
  void set(Value key, Value value);
  // Appends without looking for the key; the caller knows it is new.
  void append(Value key, Value value);
  bool erase(std::string_view key);

  friend bool operator==(const Map& a, const Map& b);

 private:
  std::vector<MapEntry> entries_;
};

// An instant with microsecond precision, shown in UTC or in local time.
struct DateTime {
  int64_t microsSinceEpoch = 0;
  bool isUtc = false;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// A date-time that is always local time and never carries the UTC flag.
struct ZonelessDateTime {
  int64_t microsSinceEpoch = 0;
  friend bool operator==(const ZonelessDateTime&, const ZonelessDateTime&) = default;
};

// An integer of any size, kept as its decimal text ("-" and digits).
struct BigInt {
  std::string decimal;
  friend bool operator==(const BigInt&, const BigInt&) = default;
};

// A value of a type that a caller-registered adapter writes. typeName() is
// the exact type; isA() also answers for the types it belongs to.
class AdapterValue {
 public:
  virtual ~AdapterValue() = default;
  virtual std::string typeName() const = 0;
  virtual bool isA(std::string_view type) const { return type == typeName(); }
  virtual bool equals(const AdapterValue& other) const = 0;
};

// A value kept on the heap with value semantics (a copy copies it), so that
// a large and rarely used kind does not widen every Value.
template <typename T>
class Boxed {
 public:
  explicit Boxed(T v) : p_(std::make_unique<T>(std::move(v))) {}
  Boxed(const Boxed& other) : p_(std::make_unique<T>(*other.p_)) {}
  Boxed(Boxed&&) noexcept = default;
  Boxed& operator=(const Boxed& other) {
    p_ = std::make_unique<T>(*other.p_);
    return *this;
  }
  Boxed& operator=(Boxed&&) noexcept = default;
  const T& get() const { return *p_; }
  friend bool operator==(const Boxed& a, const Boxed& b) { return *a.p_ == *b.p_; }

 private:
  std::unique_ptr<T> p_;
};

class Value {
 public:
  // The kinds, in the order of the variant below.
  enum class Kind {
    kNull,
    kInt,
    kDouble,
    kBool,
    kString,
    kBytes,
    kIntList,
    kDoubleList,
    kBoolList,
    kStringList,
    kList,
    kMap,
    kKeyList,
    kDateTime,
    kZonelessDateTime,
    kBigInt,
    kAdapter,
  };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(int v) : v_(int64_t{v}) {}
  Value(int64_t v) : v_(v) {}
  Value(uint32_t v) : v_(int64_t{v}) {}
  Value(double v) : v_(v) {}
  Value(bool v) : v_(v) {}
  Value(const char* v) : v_(std::string(v)) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(std::string_view v) : v_(std::string(v)) {}
  Value(Bytes v) : v_(std::move(v)) {}
  Value(IntList v) : v_(std::move(v)) {}
  Value(DoubleList v) : v_(std::move(v)) {}
  Value(BoolList v) : v_(Boxed<BoolList>(std::move(v))) {}
  Value(StringList v) : v_(std::move(v)) {}
  Value(List v) : v_(std::move(v)) {}
  Value(Map v) : v_(std::move(v)) {}
  Value(std::shared_ptr<KeyList> v) : v_(std::move(v)) {}
  Value(DateTime v) : v_(v) {}
  Value(ZonelessDateTime v) : v_(v) {}
  Value(BigInt v) : v_(std::move(v)) {}
  Value(std::shared_ptr<const AdapterValue> v) : v_(std::move(v)) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isNull() const { return kind() == Kind::kNull; }
  bool isInt() const { return kind() == Kind::kInt; }
  bool isDouble() const { return kind() == Kind::kDouble; }
  bool isBool() const { return kind() == Kind::kBool; }
  bool isString() const { return kind() == Kind::kString; }
  bool isList() const { return kind() == Kind::kList; }
  bool isMap() const { return kind() == Kind::kMap; }

  // Typed access; the caller has checked the kind (a wrong kind throws
  // std::bad_variant_access).
  int64_t asInt() const { return std::get<int64_t>(v_); }
  double asDouble() const { return std::get<double>(v_); }
  bool asBool() const { return std::get<bool>(v_); }
  const std::string& asString() const { return std::get<std::string>(v_); }
  const Bytes& asBytes() const { return std::get<Bytes>(v_); }
  const IntList& asIntList() const { return std::get<IntList>(v_); }
  const DoubleList& asDoubleList() const { return std::get<DoubleList>(v_); }
  const BoolList& asBoolList() const { return std::get<Boxed<BoolList>>(v_).get(); }
  const StringList& asStringList() const { return std::get<StringList>(v_); }
  const List& asList() const { return std::get<List>(v_); }
  List& asList() { return std::get<List>(v_); }
  const Map& asMap() const { return std::get<Map>(v_); }
  Map& asMap() { return std::get<Map>(v_); }
  const std::shared_ptr<KeyList>& asKeyList() const {
    return std::get<std::shared_ptr<KeyList>>(v_);
  }
  const DateTime& asDateTime() const { return std::get<DateTime>(v_); }
  const ZonelessDateTime& asZonelessDateTime() const {
    return std::get<ZonelessDateTime>(v_);
  }
  const BigInt& asBigInt() const { return std::get<BigInt>(v_); }
  const std::shared_ptr<const AdapterValue>& asAdapter() const {
    return std::get<std::shared_ptr<const AdapterValue>>(v_);
  }

  // Makes this value a T built in place from args, and gives the T. T is
  // one of the held types above (a list of bools is set by assignment).
  template <typename T, typename... Args>
  T& emplace(Args&&... args) {
    return v_.template emplace<T>(std::forward<Args>(args)...);
  }

  // Deep equality: same kind and equal contents (maps in the same order).
  friend bool operator==(const Value& a, const Value& b);

 private:
  // A list of bools (40 bytes in place) is boxed: a Value takes 40 bytes.
  std::variant<std::monostate, int64_t, double, bool, std::string, Bytes,
               IntList, DoubleList, Boxed<BoolList>, StringList, List, Map,
               std::shared_ptr<KeyList>, DateTime, ZonelessDateTime, BigInt,
               std::shared_ptr<const AdapterValue>>
      v_;
};

struct MapEntry {
  Value key;
  Value value;
  friend bool operator==(const MapEntry&, const MapEntry&) = default;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_VALUE_H_
