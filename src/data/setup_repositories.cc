#include "data/setup_repositories.h"

#include "data/record_access.h"

namespace sorvanta {

using namespace record_access;

QCoro::Task<std::optional<Store>> StoreRepository::get() {
  std::vector<vorn::Map> maps = co_await OfflineDB::getAll("store");
  // The box also holds this PC's LAN configuration ("_lan_config"), which
  // is no record: a PC that has a configuration and no store yet (a former
  // client) has none.
  for (const vorn::Map& map : maps) {
    if (map.contains("id")) co_return Store::fromJson(map);
  }
  co_return std::nullopt;
}
QCoro::Task<> StoreRepository::save(Store store) {
  return record_access::save("store", std::move(store));
}

QCoro::Task<std::vector<Discount>> DiscountRepository::getAll() {
  return record_access::getAll<Discount>("discounts");
}
QCoro::Task<> DiscountRepository::save(Discount discount) {
  return record_access::save("discounts", std::move(discount));
}
QCoro::Task<> DiscountRepository::remove(std::string id) {
  return OfflineDB::remove("discounts", std::move(id));
}

QCoro::Task<std::vector<PaymentMethod>> PaymentMethodRepository::getAll() {
  return record_access::getAll<PaymentMethod>("payment_methods");
}
QCoro::Task<> PaymentMethodRepository::save(PaymentMethod method) {
  return record_access::save("payment_methods", std::move(method));
}
QCoro::Task<> PaymentMethodRepository::remove(std::string id) {
  return OfflineDB::remove("payment_methods", std::move(id));
}

QCoro::Task<std::vector<POSDevice>> POSDeviceRepository::getAll() {
  return record_access::getAll<POSDevice>("pos_devices");
}
QCoro::Task<> POSDeviceRepository::save(POSDevice device) {
  return record_access::save("pos_devices", std::move(device));
}
QCoro::Task<> POSDeviceRepository::remove(std::string id) {
  return OfflineDB::remove("pos_devices", std::move(id));
}

QCoro::Task<std::vector<Printer>> PrinterRepository::getAll() {
  return record_access::getAll<Printer>("printers");
}
QCoro::Task<> PrinterRepository::save(Printer printer) {
  return record_access::save("printers", std::move(printer));
}
QCoro::Task<> PrinterRepository::remove(std::string id) {
  return OfflineDB::remove("printers", std::move(id));
}

QCoro::Task<std::vector<User>> fetchUsers() { return record_access::getAll<User>("users"); }
QCoro::Task<> saveUser(User user) { return record_access::save("users", std::move(user)); }
QCoro::Task<> deleteUser(std::string id) { return OfflineDB::remove("users", std::move(id)); }

QCoro::Task<std::optional<User>> findActiveUserByPinHash(std::string pinHash) {
  auto q = OfflineDB::collection("users");
  q->where({.field = "pincode", .isEqualTo = std::move(pinHash)})
      .where({.field = "isActive", .isEqualTo = true});
  return first<User>(std::move(q));
}

QCoro::Task<bool> isPinAvailable(std::string pinHash, std::optional<std::string> userId) {
  const std::optional<User> holder = co_await findActiveUserByPinHash(std::move(pinHash));
  co_return !holder || (userId && holder->id == *userId);
}

}  // namespace sorvanta
