#include "pos/customer_picker.h"

#include <QPointer>

#include "pos/pos_log.h"

namespace sorvanta {

CustomerPicker::CustomerPicker(Latest latest, Search search, Pick pick, QObject* parent)
    : QObject(parent),
      latest_(std::move(latest)),
      search_(std::move(search)),
      pick_(std::move(pick)),
      rows_(new CustomerListModel(this)) {}

void CustomerPicker::setLoading(bool loading) {
  if (loading_ == loading) return;
  loading_ = loading;
  emit loadingChanged();
}

void CustomerPicker::open(const QString& selectedId) {
  ++opening_;
  selectedId_ = selectedId;
  open_ = true;
  rows_->setCustomers({});
  emit openChanged();
  reloadCustomers();
}

void CustomerPicker::close() {
  if (!open_) return;
  ++opening_;
  open_ = false;
  setLoading(false);
  emit openChanged();
}

void CustomerPicker::search(const QString& text) { runSearch(text); }

void CustomerPicker::reloadCustomers() { runSearch(QString()); }

QCoro::Task<std::vector<Customer>> CustomerPicker::query(QString text) {
  // Copies: the picker may go while the query waits.
  if (text.isEmpty()) {
    const Latest latest = latest_;
    co_return co_await latest();
  }
  const Search search = search_;
  co_return co_await search(text.toStdString());
}

QCoro::Task<void> CustomerPicker::runSearch(QString text) {
  if (!open_) co_return;
  QPointer<CustomerPicker> self(this);
  const quint64 opening = opening_;
  setLoading(true);
  std::optional<std::vector<Customer>> found;
  try {
    found = co_await query(std::move(text));
  } catch (const std::exception& e) {
    qCDebug(lcPos).noquote() << "CustomerPicker.search() -> error:" << e.what();
  }
  if (!self || opening != opening_) co_return;
  if (found) rows_->setCustomers(std::move(*found));
  setLoading(false);
}

void CustomerPicker::pick(int row) {
  std::optional<Customer> customer = rows_->at(row);
  if (!open_ || !customer) return;
  close();
  if (pick_) pick_(std::move(*customer));
}

}  // namespace sorvanta
