// Shared pieces of the point-of-sale tests: a session with a shop, a
// cashier, an open shift and its terminal; a notification recorder; and a
// debounce timer fired by hand.
#ifndef SORVANTA_TESTS_POS_POS_TEST_SUPPORT_H_
#define SORVANTA_TESTS_POS_POS_TEST_SUPPORT_H_

#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/core/debounce.h"
#include "app/core/session_controller.h"
#include "data/enums.h"
#include "pos/sale_number.h"

namespace sorvanta::testing {

inline Store testStore(TaxType taxType = TaxType::exclusive, double rate = 16,
                       const char* currency = "BRL") {
  return Store{.id = "5f0000000000000000000001",
               .ownerId = "5f00000000000000000000aa",
               .name = "Mercadinho Boa Vista",
               .taxRate = rate,
               .taxType = taxType,
               .countryCode = "BR",
               .currencyCode = currency,
               .currencySymbol = "R$"};
}

// A session with the store, a cashier, her open shift and its terminal.
inline void fillSession(SessionController& session, bool withShift = true, bool withDevice = true) {
  session.setStore(testStore());
  session.setCurrentUser(User{.id = "5f00000000000000000000bb",
                              .storeId = "5f0000000000000000000001",
                              .name = "Bruna",
                              .pincode = std::string(64, '0'),
                              .role = UserRole::cashier});
  session.setCurrentShift(withShift
                              ? std::optional(CashRegister{.id = "5f00000000000000000000cc",
                                                           .storeId = "5f0000000000000000000001",
                                                           .posId = "5f00000000000000000000dd",
                                                           .posName = "Caixa 1",
                                                           .userId = "5f00000000000000000000bb",
                                                           .userName = "Bruna"})
                              : std::nullopt);
  session.setCurrentDevice(withDevice
                               ? std::optional(POSDevice{.id = "5f00000000000000000000dd",
                                                         .name = "Caixa 1",
                                                         .storeId = "5f0000000000000000000001"})
                               : std::nullopt);
}

// The outcomes a controller reported, as "kind:key".
struct Notices {
  std::vector<std::string> shown;
  std::function<void(SnackType, const QString&)> sink() {
    return [this](SnackType type, const QString& key) {
      shown.push_back(std::string(enumName(type)) + ":" + key.toStdString());
    };
  }
};

// A debounce wait that passes only when the test fires it.
class ManualTimer : public DebounceTimer {
 public:
  void restart(int ms, std::function<void()> fire) override {
    lastMs = ms;
    fire_ = std::move(fire);
  }
  void cancel() override { fire_ = nullptr; }
  bool pending() const override { return static_cast<bool>(fire_); }
  void fire() {
    auto f = std::move(fire_);
    fire_ = nullptr;
    if (f) f();
  }
  int lastMs = 0;

 private:
  std::function<void()> fire_;
};

// A random source giving `values` in order, then repeating the last.
inline RandomSource draws(std::vector<uint32_t> values) {
  auto next = std::make_shared<size_t>(0);
  return [values, next](uint32_t) { return values[std::min((*next)++, values.size() - 1)]; };
}

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_POS_POS_TEST_SUPPORT_H_
