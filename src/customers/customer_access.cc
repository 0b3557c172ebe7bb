#include "customers/customer_access.h"

#include "data/box_names.h"
#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "data/sales_money.h"
#include "data/sales_repositories.h"

namespace sorvanta {

CustomerAccess dataCustomerAccess() {
  CustomerAccess a;
  a.latest = [] { return CustomerRepository::latest(); };
  a.search = [](std::string text) { return CustomerRepository::search(std::move(text)); };
  a.findByPhone = [](std::string phone) {
    return CustomerRepository::findByPhone(std::move(phone));
  };
  a.save = [](Customer c) { return CustomerRepository::save(std::move(c)); };
  a.remove = [](std::string id) { return CustomerRepository::remove(std::move(id)); };
  a.count = [] { return OfflineDB::count(boxes::kCustomers); };
  a.salesOf = [](std::string id) -> QCoro::Task<std::vector<Sale>> {
    std::vector<Sale> sales = co_await SaleRepository::byCustomer(std::move(id));
    std::vector<std::string> refunded;
    for (const Sale& s : sales) {
      if (s.status != SaleStatus::paid && !isRefundRecord(s)) refunded.push_back(s.saleNumber);
    }
    for (const std::string& number : refunded) {
      std::vector<Sale> records = co_await SaleRepository::refundsOf(number);
      for (Sale& r : records) sales.push_back(std::move(r));
    }
    co_return sales;
  };
  return a;
}

}  // namespace sorvanta
