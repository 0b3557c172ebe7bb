// The record operations the customers pages work with. Every operation
// runs on the event loop; a failing one throws and the controller that
// started it reports it. dataCustomerAccess() gives the data layer's, which
// work alike in standalone, server and client mode; tests pass their own.
#ifndef SORVANTA_CUSTOMERS_CUSTOMER_ACCESS_H_
#define SORVANTA_CUSTOMERS_CUSTOMER_ACCESS_H_

#include <QCoroTask>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/catalog_records.h"
#include "data/sales_records.h"

namespace sorvanta {

struct CustomerAccess {
  // The 100 newest customers, newest first.
  std::function<QCoro::Task<std::vector<Customer>>()> latest;
  // Every customer whose name, e-mail or phone contains the text as given
  // (case folded, blanks kept), in key order, without limit.
  std::function<QCoro::Task<std::vector<Customer>>(std::string text)> search;
  // The first customer (key order) whose phone is exactly the text.
  std::function<QCoro::Task<std::optional<Customer>>(std::string phone)> findByPhone;
  // Stores the customer under its id, replacing one with the same id.
  std::function<QCoro::Task<void>(Customer customer)> save;
  std::function<QCoro::Task<void>(std::string id)> remove;
  // Every stored customer (what an export writes).
  std::function<QCoro::Task<int64_t>()> count;
  // Every sale whose customerId is the id, newest first, no limit, with
  // the refund records of those of them that were refunded (which name no
  // customer themselves).
  std::function<QCoro::Task<std::vector<Sale>>(std::string customerId)> salesOf;
};

CustomerAccess dataCustomerAccess();

}  // namespace sorvanta

#endif  // SORVANTA_CUSTOMERS_CUSTOMER_ACCESS_H_
