// CustomerPicker: the state of the counter's customer picker. It lists the
// 100 newest customers, searches every customer by name, e-mail or phone
// at each keystroke (the text as typed; an empty text lists the newest
// again), and hands the tapped customer to the cart. The customer already
// in the cart is marked.
//
// Queries are not queued: each keystroke starts its own, and the list
// shows the result of the one that ends last. A failed query keeps the
// list and says nothing. Results that end after the picker closed (or was
// opened again) are dropped.
//
// Single-threaded, on the event loop.
#ifndef SORVANTA_POS_CUSTOMER_PICKER_H_
#define SORVANTA_POS_CUSTOMER_PICKER_H_

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <functional>
#include <string>
#include <vector>

#include "data/catalog_records.h"
#include "ui/customer_list_model.h"

namespace sorvanta {

class CustomerPicker : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the point-of-sale controller")
  Q_PROPERTY(bool isOpen READ isOpen NOTIFY openChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(QString selectedId READ selectedId NOTIFY openChanged)
  Q_PROPERTY(sorvanta::CustomerListModel* rows READ rows CONSTANT)

 public:
  using Latest = std::function<QCoro::Task<std::vector<Customer>>()>;
  using Search = std::function<QCoro::Task<std::vector<Customer>>(std::string text)>;
  // Called with the tapped customer.
  using Pick = std::function<void(Customer customer)>;

  CustomerPicker(Latest latest, Search search, Pick pick, QObject* parent = nullptr);

  bool isOpen() const { return open_; }
  bool loading() const { return loading_; }
  const QString& selectedId() const { return selectedId_; }
  CustomerListModel* rows() const { return rows_; }

  // Opens with an empty list, `selectedId` marked ("" for none), and loads
  // the newest customers.
  void open(const QString& selectedId);
  // The field's text changed: searches it at once.
  Q_INVOKABLE void search(const QString& text);
  // The newest customers again (after a customer was created).
  Q_INVOKABLE void reloadCustomers();
  // Hands the customer of `row` over and closes.
  Q_INVOKABLE void pick(int row);
  // Closes without a choice.
  Q_INVOKABLE void close();

  // The query of search() or reloadCustomers(), awaited (tests).
  QCoro::Task<void> runSearch(QString text);

 signals:
  void openChanged();
  void loadingChanged();

 private:
  QCoro::Task<std::vector<Customer>> query(QString text);
  void setLoading(bool loading);

  Latest latest_;
  Search search_;
  Pick pick_;
  CustomerListModel* rows_;
  QString selectedId_;
  quint64 opening_ = 0;  // bumped by every open and close
  bool open_ = false;
  bool loading_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_POS_CUSTOMER_PICKER_H_
