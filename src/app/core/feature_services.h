// FeatureServices: what one feature takes from another, by type. A feature
// declares the struct of functions it needs in its own folder
// (PosLinks, ShiftServices) and asks for it while it makes its Feature; the
// composition root, the only place that includes both features, provides
// it (src/app/feature_links.cc). A service asked for and never provided
// fails the start loudly, naming the feature and the type.
//
//   const PosLinks& links = app.services->need<PosLinks>("pos");
//
// Filled once before the features are made, then only read.
#ifndef SORVANTA_APP_CORE_FEATURE_SERVICES_H_
#define SORVANTA_APP_CORE_FEATURE_SERVICES_H_

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace sorvanta {

class FeatureServices {
 public:
  // Provides `service` under its type, replacing one given before.
  template <class S>
  void provide(S service) {
    services_[std::type_index(typeid(S))] = std::make_shared<S>(std::move(service));
  }

  template <class S>
  bool has() const {
    return services_.count(std::type_index(typeid(S))) != 0;
  }

  // The service of type S. Throws std::logic_error when none was provided.
  template <class S>
  const S& need(const char* feature) const {
    const auto it = services_.find(std::type_index(typeid(S)));
    if (it == services_.end()) missing(feature, typeid(S).name());
    return *static_cast<const S*>(it->second.get());
  }

 private:
  [[noreturn]] static void missing(const char* feature, const char* type) {
    throw std::logic_error(std::string("the feature \"") + feature +
                           "\" needs a service that the root does not provide (" + type +
                           "); provide it in src/app/feature_links.cc");
  }

  std::unordered_map<std::type_index, std::shared_ptr<const void>> services_;
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_FEATURE_SERVICES_H_
