// The names of the boxes the records live in, one constant per box, for
// every place that opens, reads, writes or follows a box by name.
#ifndef SORVANTA_DATA_BOX_NAMES_H_
#define SORVANTA_DATA_BOX_NAMES_H_

namespace sorvanta::boxes {

inline constexpr char kStore[] = "store";                  // Store; this PC's LAN settings
inline constexpr char kUsers[] = "users";                  // User
inline constexpr char kItems[] = "items";                  // Item
inline constexpr char kCategories[] = "categories";        // Category
inline constexpr char kCustomers[] = "customers";          // Customer
inline constexpr char kInventory[] = "inventory";          // Inventory
inline constexpr char kSales[] = "sales";                  // Sale
inline constexpr char kShifts[] = "shifts";                // CashRegister
inline constexpr char kCashMovements[] = "cash_movements"; // CashMovement
inline constexpr char kDiscounts[] = "discounts";          // Discount
inline constexpr char kPaymentMethods[] = "payment_methods"; // PaymentMethod
inline constexpr char kPosDevices[] = "pos_devices";       // POSDevice
inline constexpr char kPrinters[] = "printers";            // Printer
inline constexpr char kNotifications[] = "notifications";

}  // namespace sorvanta::boxes

#endif  // SORVANTA_DATA_BOX_NAMES_H_
