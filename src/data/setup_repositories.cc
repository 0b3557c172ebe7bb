#include "data/setup_repositories.h"

#include "data/box_names.h"
#include "data/record_access.h"

namespace sorvanta {

using namespace record_access;

QCoro::Task<std::optional<Store>> StoreRepository::get() {
  std::vector<vorn::Map> maps = co_await OfflineDB::getAll(boxes::kStore);
  // The box also holds this PC's LAN configuration ("_lan_config"), which
  // is no record: a PC that has a configuration and no store yet (a former
  // client) has none.
  for (const vorn::Map& map : maps) {
    if (map.contains("id")) co_return Store::fromJson(map);
  }
  co_return std::nullopt;
}
QCoro::Task<> StoreRepository::save(Store store) {
  return record_access::save(boxes::kStore, std::move(store));
}

QCoro::Task<std::vector<Discount>> DiscountRepository::getAll() {
  return record_access::getAll<Discount>(boxes::kDiscounts);
}
QCoro::Task<> DiscountRepository::save(Discount discount) {
  return record_access::save(boxes::kDiscounts, std::move(discount));
}
QCoro::Task<> DiscountRepository::remove(std::string id) {
  return OfflineDB::remove(boxes::kDiscounts, std::move(id));
}

QCoro::Task<std::vector<PaymentMethod>> PaymentMethodRepository::getAll() {
  return record_access::getAll<PaymentMethod>(boxes::kPaymentMethods);
}
QCoro::Task<> PaymentMethodRepository::save(PaymentMethod method) {
  return record_access::save(boxes::kPaymentMethods, std::move(method));
}
QCoro::Task<> PaymentMethodRepository::remove(std::string id) {
  return OfflineDB::remove(boxes::kPaymentMethods, std::move(id));
}

QCoro::Task<std::vector<POSDevice>> POSDeviceRepository::getAll() {
  return record_access::getAll<POSDevice>(boxes::kPosDevices);
}
QCoro::Task<> POSDeviceRepository::save(POSDevice device) {
  return record_access::save(boxes::kPosDevices, std::move(device));
}
QCoro::Task<> POSDeviceRepository::remove(std::string id) {
  return OfflineDB::remove(boxes::kPosDevices, std::move(id));
}

QCoro::Task<std::vector<Printer>> PrinterRepository::getAll() {
  return record_access::getAll<Printer>(boxes::kPrinters);
}
QCoro::Task<> PrinterRepository::save(Printer printer) {
  return record_access::save(boxes::kPrinters, std::move(printer));
}
QCoro::Task<> PrinterRepository::remove(std::string id) {
  return OfflineDB::remove(boxes::kPrinters, std::move(id));
}

QCoro::Task<std::vector<User>> fetchUsers() { return record_access::getAll<User>(boxes::kUsers); }
QCoro::Task<> saveUser(User user) { return record_access::save(boxes::kUsers, std::move(user)); }
QCoro::Task<> deleteUser(std::string id) { return OfflineDB::remove(boxes::kUsers, std::move(id)); }

QCoro::Task<std::optional<User>> findActiveUserByPinHash(std::string pinHash) {
  auto q = OfflineDB::collection(boxes::kUsers);
  q->where({.field = "pincode", .isEqualTo = std::move(pinHash)})
      .where({.field = "isActive", .isEqualTo = true});
  return first<User>(std::move(q));
}

QCoro::Task<bool> isPinAvailable(std::string pinHash, std::optional<std::string> userId) {
  const std::optional<User> holder = co_await findActiveUserByPinHash(std::move(pinHash));
  co_return !holder || (userId && holder->id == *userId);
}

}  // namespace sorvanta
