// The closed sets of values of the records, and the application's other
// sets. Every enum has a name per value (how a map form stores it and how
// pages compare it), a position (`enumIndex`, counted from 0 in declaration
// order; nothing stores it) and a text form "<Enum>.<name>", for example
// "SaleStatus.partialRefunded".
//
// A C++ keyword cannot name a value: LanEventType::delete_ is named "delete".
#ifndef SORVANTA_DATA_ENUMS_H_
#define SORVANTA_DATA_ENUMS_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sorvanta {

// EnumTraits<E>: kTypeName and kNames, one name per value in order.
template <typename E>
struct EnumTraits;

#define SORVANTA_ENUM_TRAITS(Enum, ...)                                      \
  template <>                                                                \
  struct EnumTraits<Enum> {                                                  \
    static constexpr std::string_view kTypeName = #Enum;                     \
    static constexpr auto kNames = std::to_array<std::string_view>({__VA_ARGS__}); \
  }

// Enums stored in records.
enum class SoldBy { each, fraction };
enum class UnitDisplay { kg, meter, liter, unit };
enum class InventoryType { stockIn, stockOut, adjustment };
enum class InventoryReason { sale, purchase, damage, refund, other };
enum class SaleStatus { paid, refunded, partialRefunded };
enum class ShiftStatus { open, closed };
enum class CashMovementType { cashIn, cashOut };
enum class DiscountType { fixed, percentage };
enum class PaymentType { cash, card, other };
enum class PrinterProtocol { bluetooth, ethernet, usb };
enum class PaperSize { mm58, mm80 };
enum class TaxType { exclusive, inclusive };
enum class UserRole { owner, admin, manager, cashier };

// The application's other enums; never part of a record's map form.
enum class LanMode { standalone, server, client };
enum class LanEventType { put, delete_ };
enum class LanConnectionStatus { connected, reconnecting, disconnected };
enum class StorageDir { store, users, products, categories, customers };
enum class SnackType { error, success, info };
enum class ReportPeriod { daily, weekly, monthly, custom };

SORVANTA_ENUM_TRAITS(SoldBy, "each", "fraction");
SORVANTA_ENUM_TRAITS(UnitDisplay, "kg", "meter", "liter", "unit");
SORVANTA_ENUM_TRAITS(InventoryType, "stockIn", "stockOut", "adjustment");
SORVANTA_ENUM_TRAITS(InventoryReason, "sale", "purchase", "damage", "refund", "other");
SORVANTA_ENUM_TRAITS(SaleStatus, "paid", "refunded", "partialRefunded");
SORVANTA_ENUM_TRAITS(ShiftStatus, "open", "closed");
SORVANTA_ENUM_TRAITS(CashMovementType, "cashIn", "cashOut");
SORVANTA_ENUM_TRAITS(DiscountType, "fixed", "percentage");
SORVANTA_ENUM_TRAITS(PaymentType, "cash", "card", "other");
SORVANTA_ENUM_TRAITS(PrinterProtocol, "bluetooth", "ethernet", "usb");
SORVANTA_ENUM_TRAITS(PaperSize, "mm58", "mm80");
SORVANTA_ENUM_TRAITS(TaxType, "exclusive", "inclusive");
SORVANTA_ENUM_TRAITS(UserRole, "owner", "admin", "manager", "cashier");
SORVANTA_ENUM_TRAITS(LanMode, "standalone", "server", "client");
SORVANTA_ENUM_TRAITS(LanEventType, "put", "delete");
SORVANTA_ENUM_TRAITS(LanConnectionStatus, "connected", "reconnecting", "disconnected");
SORVANTA_ENUM_TRAITS(StorageDir, "store", "users", "products", "categories", "customers");
SORVANTA_ENUM_TRAITS(SnackType, "error", "success", "info");
SORVANTA_ENUM_TRAITS(ReportPeriod, "daily", "weekly", "monthly", "custom");

#undef SORVANTA_ENUM_TRAITS

template <typename E>
constexpr size_t enumIndex(E value) {
  return static_cast<size_t>(value);
}

template <typename E>
constexpr std::string_view enumName(E value) {
  return EnumTraits<E>::kNames[enumIndex(value)];
}

// Every value of E, in order.
template <typename E>
constexpr auto enumValues() {
  std::array<E, EnumTraits<E>::kNames.size()> values{};
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<E>(i);
  return values;
}

// The value whose name equals `name` exactly (case-sensitive, no trimming).
template <typename E>
constexpr std::optional<E> enumByName(std::string_view name) {
  for (E value : enumValues<E>())
    if (enumName(value) == name) return value;
  return std::nullopt;
}

// "<Enum>.<name>", as the records' text forms show it.
template <typename E>
std::string enumToString(E value) {
  std::string out(EnumTraits<E>::kTypeName);
  out += '.';
  out += enumName(value);
  return out;
}

// The steps per unit in which a fraction product's quantity is stored: the
// shown quantity is the stored integer divided by the scale.
constexpr int unitScale(UnitDisplay unit) {
  constexpr int kScales[] = {1000, 100, 1000, 1};
  return kScales[enumIndex(unit)];
}

// The symbol shown after a quantity, one blank after it.
constexpr std::string_view unitSymbol(UnitDisplay unit) {
  constexpr std::string_view kSymbols[] = {"kg", "m", "L", "un"};
  return kSymbols[enumIndex(unit)];
}

}  // namespace sorvanta

#endif  // SORVANTA_DATA_ENUMS_H_
