// CustomerListModel: customers as rows, for the customers page's table and
// the counter's customer picker. It keeps the customers in the order given.
// Roles: customerId (the row's key), name, initial (customerInitial),
// email, phone and city ("" when the customer has none: the views show
// their own placeholder).
#ifndef SORVANTA_UI_CUSTOMER_LIST_MODEL_H_
#define SORVANTA_UI_CUSTOMER_LIST_MODEL_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>
#include <string>
#include <vector>

#include "app/core/row_list_model.h"
#include "data/catalog_records.h"

namespace sorvanta {

// What a customer's round avatar shows: the first character of the name
// in upper case, or "?" for an empty name.
QString customerInitial(const std::string& name);

class CustomerListModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by its controller")

 public:
  explicit CustomerListModel(QObject* parent = nullptr);

  void setCustomers(std::vector<Customer> customers);
  const std::vector<Customer>& customers() const { return customers_; }
  // The customer at `row`, or none when out of range.
  std::optional<Customer> at(int row) const;

 private:
  std::vector<Customer> customers_;
};

}  // namespace sorvanta

#endif  // SORVANTA_UI_CUSTOMER_LIST_MODEL_H_
