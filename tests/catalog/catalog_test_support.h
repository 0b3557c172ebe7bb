// Shared parts of the catalogue tests: a session with a store and a
// signed-in owner, and the page feedback as recorded "kind:text" lines with
// a scripted answer to confirmations (the debounce wait fired by hand is
// the counter tests' ManualTimer).
#ifndef SORVANTA_TESTS_CATALOG_CATALOG_TEST_SUPPORT_H_
#define SORVANTA_TESTS_CATALOG_CATALOG_TEST_SUPPORT_H_

#include <QString>

#include <QCoroTask>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/debounce.h"
#include "app/core/page_feedback.h"
#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "data/enums.h"
#include "pos/pos_test_support.h"  // ManualTimer

namespace sorvanta::testing {

inline void fillCatalogSession(SessionController& session, UserRole role = UserRole::owner,
                               std::vector<std::string> permissions = {}) {
  session.setStore(Store{.id = "5f0000000000000000000001",
                         .ownerId = "5f00000000000000000000aa",
                         .name = "Mercadinho Boa Vista",
                         .countryCode = "BR",
                         .currencyCode = "BRL",
                         .currencySymbol = "R$"});
  session.setCurrentUser(User{.id = "5f00000000000000000000aa",
                              .storeId = "5f0000000000000000000001",
                              .name = "Olga",
                              .pincode = std::string(64, '0'),
                              .role = role,
                              .permissions = std::move(permissions)});
}

// A message as the feedback records it: "<kind>:<text of key>".
inline std::string said(const char* kind, const char* key) {
  return std::string(kind) + ":" + uiText(QString::fromLatin1(key)).toStdString();
}
inline std::string text(const char* key) { return uiText(QString::fromLatin1(key)).toStdString(); }

// What the controllers said, and the answer the confirmation gives.
struct Feedback {
  std::vector<std::string> shown;
  std::vector<std::string> asked;  // the confirmation texts
  bool answer = true;

  PageFeedback page() {
    PageFeedback f;
    f.notify = [this](SnackType type, const QString& text) {
      shown.push_back(std::string(enumName(type)) + ":" + text.toStdString());
    };
    f.confirm = [this](QString, QString message, QString) -> QCoro::Task<std::optional<bool>> {
      asked.push_back(message.toStdString());
      co_return answer;
    };
    return f;
  }
};


}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_CATALOG_CATALOG_TEST_SUPPORT_H_
