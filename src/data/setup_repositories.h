// Typed access to the records that set the shop up: the store, staff,
// discount presets, payment methods, terminals and printers. Every
// operation goes through OfflineDB, so it works alike in standalone, server
// and client mode; errors of the data layer and of fromJson pass on.
#ifndef SORVANTA_DATA_SETUP_REPOSITORIES_H_
#define SORVANTA_DATA_SETUP_REPOSITORIES_H_

#include <QCoroTask>

#include <optional>
#include <string>
#include <vector>

#include "data/store_records.h"

namespace sorvanta {

class StoreRepository {
 public:
  // The store: the first record of the box "store" in key order; the LAN
  // configuration kept in the same box under "_lan_config" is no record and
  // is passed over. None when the box holds no record.
  static QCoro::Task<std::optional<Store>> get();
  static QCoro::Task<> save(Store store);
};

class DiscountRepository {
 public:
  static QCoro::Task<std::vector<Discount>> getAll();
  static QCoro::Task<> save(Discount discount);
  static QCoro::Task<> remove(std::string id);
};

class PaymentMethodRepository {
 public:
  // The stored methods only; the built-in cash method is never stored.
  static QCoro::Task<std::vector<PaymentMethod>> getAll();
  static QCoro::Task<> save(PaymentMethod method);
  static QCoro::Task<> remove(std::string id);
};

class POSDeviceRepository {
 public:
  static QCoro::Task<std::vector<POSDevice>> getAll();
  static QCoro::Task<> save(POSDevice device);
  static QCoro::Task<> remove(std::string id);
};

class PrinterRepository {
 public:
  static QCoro::Task<std::vector<Printer>> getAll();
  static QCoro::Task<> save(Printer printer);
  static QCoro::Task<> remove(std::string id);
};

// Staff.
QCoro::Task<std::vector<User>> fetchUsers();
QCoro::Task<> saveUser(User user);
QCoro::Task<> deleteUser(std::string id);
// The active user whose PIN digest is pinHash, or none; never an inactive
// user.
QCoro::Task<std::optional<User>> findActiveUserByPinHash(std::string pinHash);
// True when no active user has the PIN, or when the one who has it is the
// user being edited (userId).
QCoro::Task<bool> isPinAvailable(std::string pinHash, std::optional<std::string> userId);

}  // namespace sorvanta

#endif  // SORVANTA_DATA_SETUP_REPOSITORIES_H_
