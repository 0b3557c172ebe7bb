// Type adapters: values that are not one of the value encoding's own kinds
// are stored through an adapter that owns one type id (13 to 255) and
// writes and reads the payload after that id byte. The registry keeps the
// adapters in registration order; the value writer asks it for the adapter
// of a value, the value reader for the adapter of a type id.
#ifndef SORVANTA_STORE_TYPE_ADAPTERS_H_
#define SORVANTA_STORE_TYPE_ADAPTERS_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/value.h"

namespace vorn {

class ByteReader;
class ByteWriter;
class KeyListResolver;

// Type names that adapters are registered for. A value's own type is
// typeNameOf(value); it also belongs to the types isOfType() accepts.
inline constexpr std::string_view kDateTimeType = "DateTime";
inline constexpr std::string_view kZonelessDateTimeType = "ZonelessDateTime";
inline constexpr std::string_view kBigIntType = "BigInt";
// Every value belongs to these two; registering an adapter for them
// captures every value that no built-in kind takes, hence the warning.
inline constexpr std::string_view kDynamicType = "dynamic";
inline constexpr std::string_view kObjectType = "Object";

// The printed warning for an adapter registered for kDynamicType or kObjectType.
extern const char kDynamicAdapterWarning[];

std::string typeNameOf(const Value& value);
// True when value's type is type or a subtype of it (a ZonelessDateTime is
// also a DateTime; an AdapterValue answers through AdapterValue::isA).
bool isOfType(const Value& value, std::string_view type);

class TypeAdapter {
 public:
  virtual ~TypeAdapter() = default;
  // The type-id byte that this adapter's values carry (13 to 255).
  virtual int typeId() const = 0;
  // The name of the type of value it handles (see typeNameOf).
  virtual std::string valueType() const = 0;
  // Reads the payload; reader is positioned after the type-id byte.
  virtual Value read(ByteReader& reader) const = 0;
  // Appends the payload of value (without the type-id byte). value is of
  // the adapter's type (or a subtype).
  virtual void write(ByteWriter& writer, const Value& value) const = 0;
};

struct RegisteredAdapter {
  std::shared_ptr<const TypeAdapter> adapter;
  int typeId = 0;         // the adapter's typeId() at registration
  std::string valueType;  // the type it was registered for
};

class AdapterRegistry {
 public:
  // An empty registry. Use withBuiltIns() for the one the engine owns.
  AdapterRegistry() = default;

  // A registry holding the three built-in adapters in the engine's order:
  // date-time (18), date-time without zone (16), big integer (17).
  static AdapterRegistry withBuiltIns();

  // Registers adapter under its typeId() for valueType (the adapter's own
  // valueType() when empty). An adapter already under that id is replaced
  // and the id keeps its place. Ids outside 13 to 255 are refused with a
  // VornError. For kDynamicType or kObjectType the warning is printed to
  // standard error and the adapter is registered.
  void registerAdapter(std::shared_ptr<const TypeAdapter> adapter,
                       std::string valueType = {});

  // The adapter registered under typeId, or nullptr.
  const TypeAdapter* adapterForId(int typeId) const;
  // The first adapter (in registration order) registered for exactly the
  // value's own type, else the first registered for a type the value
  // belongs to; nullptr when none.
  const TypeAdapter* adapterForValue(const Value& value) const;

  const std::vector<RegisteredAdapter>& adapters() const { return adapters_; }

  // Key lists read through this registry find their boxes through
  // resolver (set by the engine; may be null). They hold it weakly: once
  // the engine drops it, their boxes count as not open.
  void setKeyListResolver(std::shared_ptr<const KeyListResolver> resolver) {
    resolver_ = std::move(resolver);
  }
  const std::shared_ptr<const KeyListResolver>& keyListResolver() const { return resolver_; }

 private:
  std::vector<RegisteredAdapter> adapters_;
  std::shared_ptr<const KeyListResolver> resolver_;
};

// Registers the built-in adapters into registry in the engine's order.
void registerBuiltInAdapters(AdapterRegistry& registry);

// Id 18: a DateTime as 8 bytes of milliseconds (as writeInt writes an
// integer) and one byte, 1 for UTC, 0 for local time.
class DateTimeWithZoneAdapter : public TypeAdapter {
 public:
  int typeId() const override { return 18; }
  std::string valueType() const override { return std::string(kDateTimeType); }
  Value read(ByteReader& reader) const override;
  void write(ByteWriter& writer, const Value& value) const override;
};

// Id 16: a ZonelessDateTime as 8 bytes of milliseconds.
class DateTimeAdapter : public TypeAdapter {
 public:
  int typeId() const override { return 16; }
  std::string valueType() const override { return std::string(kZonelessDateTimeType); }
  Value read(ByteReader& reader) const override;
  void write(ByteWriter& writer, const Value& value) const override;
};

// Id 17: a BigInt as one length byte and its decimal text (at most 255
// characters; the writer refuses longer ones with a VornError).
class BigIntAdapter : public TypeAdapter {
 public:
  int typeId() const override { return 17; }
  std::string valueType() const override { return std::string(kBigIntType); }
  Value read(ByteReader& reader) const override;
  void write(ByteWriter& writer, const Value& value) const override;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_TYPE_ADAPTERS_H_
