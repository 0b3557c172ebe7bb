// Records that several journeys start from.
#ifndef SORVANTA_TESTS_APP_JOURNEY_JOURNEY_FIXTURES_H_
#define SORVANTA_TESTS_APP_JOURNEY_JOURNEY_FIXTURES_H_

#include <QString>

#include <QCoroTask>

#include "app/core/hash_pin.h"
#include "data/clock.h"
#include "data/record_id.h"
#include "data/setup_repositories.h"

namespace sorvanta::testing {

struct StoreAndOwner {
  Store store;
  User owner;
};

// Saves a store in reais ("Padaria Central", Brazil) and its owner, PIN
// 1234, into the data folder. Precondition: the data layer is open.
inline QCoro::Task<StoreAndOwner> saveStoreAndOwner(QString ownerName = QStringLiteral("Olga Souza")) {
  StoreAndOwner made;
  Store& store = made.store;
  store.id = generateId();
  store.ownerId = generateId();
  store.name = "Padaria Central";
  store.countryCode = "BR";
  store.currencyCode = "BRL";
  store.currencySymbol = "R$";
  store.createdAt = now();
  User& owner = made.owner;
  owner.id = store.ownerId;
  owner.storeId = store.id;
  owner.name = ownerName.toStdString();
  owner.pincode = hashPin(QStringLiteral("1234"));
  owner.role = UserRole::owner;
  owner.createdAt = now();
  co_await StoreRepository::save(store);
  co_await saveUser(owner);
  co_return made;
}

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_APP_JOURNEY_JOURNEY_FIXTURES_H_
