#include "store/type_adapters.h"

#include <iostream>
#include <stdexcept>

#include "store/vorn_error.h"

namespace vorn {

const char kDynamicAdapterWarning[] =
    "Registering type adapters for dynamic type is must be avoided, otherwise all the write "
    "requests to Vorn will be handled by given adapter. Please explicitly provide adapter type "
    "on registerAdapter method to avoid this kind of issues. For example if you want to "
    "register MyTypeAdapter for MyType class you can call like this: "
    "registerAdapter<MyType>(MyTypeAdapter())";

std::string typeNameOf(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::kNull: return "Null";
    case Value::Kind::kInt: return "int";
    case Value::Kind::kDouble: return "double";
    case Value::Kind::kBool: return "bool";
    case Value::Kind::kString: return "String";
    case Value::Kind::kBytes: return "Bytes";
    case Value::Kind::kIntList: return "List<int>";
    case Value::Kind::kDoubleList: return "List<double>";
    case Value::Kind::kBoolList: return "List<bool>";
    case Value::Kind::kStringList: return "List<String>";
    case Value::Kind::kList: return "List";
    case Value::Kind::kMap: return "Map";
    case Value::Kind::kKeyList: return "KeyList";
    case Value::Kind::kDateTime: return std::string(kDateTimeType);
    case Value::Kind::kZonelessDateTime: return std::string(kZonelessDateTimeType);
    case Value::Kind::kBigInt: return std::string(kBigIntType);
    case Value::Kind::kAdapter:
      return value.asAdapter() ? value.asAdapter()->typeName() : "Null";
  }
  return "Null";
}

bool isOfType(const Value& value, std::string_view type) {
  if (type == kDynamicType || type == kObjectType) return true;
  if (typeNameOf(value) == type) return true;
  switch (value.kind()) {
    case Value::Kind::kZonelessDateTime: return type == kDateTimeType;
    case Value::Kind::kAdapter: return value.asAdapter() && value.asAdapter()->isA(type);
    default: return false;
  }
}

AdapterRegistry AdapterRegistry::withBuiltIns() {
  AdapterRegistry registry;
  registerBuiltInAdapters(registry);
  return registry;
}

void AdapterRegistry::registerAdapter(std::shared_ptr<const TypeAdapter> adapter,
                                      std::string valueType) {
  if (!adapter) throw std::invalid_argument("No adapter given.");
  const int id = adapter->typeId();
  if (id < 13 || id > 255) {
    throw VornError("Cannot register adapter with typeId " + std::to_string(id) +
                    ". Adapter type ids must lie in 13 to 255.");
  }
  if (valueType.empty()) valueType = adapter->valueType();
  if (valueType == kDynamicType || valueType == kObjectType) {
    std::cerr << kDynamicAdapterWarning << std::endl;
  }
  RegisteredAdapter entry{std::move(adapter), id, std::move(valueType)};
  for (auto& existing : adapters_) {
    if (existing.typeId == id) {
      existing = std::move(entry);
      return;
    }
  }
  adapters_.push_back(std::move(entry));
}

const TypeAdapter* AdapterRegistry::adapterForId(int typeId) const {
  for (const auto& entry : adapters_)
    if (entry.typeId == typeId) return entry.adapter.get();
  return nullptr;
}

const TypeAdapter* AdapterRegistry::adapterForValue(const Value& value) const {
  const std::string own = typeNameOf(value);
  for (const auto& entry : adapters_)
    if (entry.valueType == own) return entry.adapter.get();
  for (const auto& entry : adapters_)
    if (isOfType(value, entry.valueType)) return entry.adapter.get();
  return nullptr;
}

void registerBuiltInAdapters(AdapterRegistry& registry) {
  registry.registerAdapter(std::make_shared<DateTimeWithZoneAdapter>());
  registry.registerAdapter(std::make_shared<DateTimeAdapter>());
  registry.registerAdapter(std::make_shared<BigIntAdapter>());
}

}  // namespace vorn
