#include "setup/country_list_model.h"

#include <QDebug>

#include "app/core/log_name.h"
#include "setup/country_list.h"
#include "setup/setup_log.h"

namespace sorvanta {

CountryListModel::CountryListModel(QObject* parent) : QAbstractListModel(parent) {}

int CountryListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant CountryListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
    return QVariant();
  }
  const CountryInfo& c = shown_.at(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case NameRole: return c.name;
    case CodeRole: return c.code;
    case PhoneCodeRole: return c.phoneCode;
    case NativeNameRole: return c.nativeName;
    case CurrencyRole: return c.currency;
    case CurrencySymbolRole: return c.currencySymbol;
    case FlagSourceRole: return countryFlagSource(c.code);
    default: return QVariant();
  }
}

QHash<int, QByteArray> CountryListModel::roleNames() const {
  return {
      {NameRole, "name"},
      {CodeRole, "code"},
      {PhoneCodeRole, "phoneCode"},
      {NativeNameRole, "nativeName"},
      {CurrencyRole, "currency"},
      {CurrencySymbolRole, "currencySymbol"},
      {FlagSourceRole, "flagSource"},
  };
}

bool CountryListModel::load() {
  QList<CountryInfo> countries;
  try {
    countries = loadCountries();
  } catch (const CountryListError& e) {
    qCWarning(lcSetup).noquote() << operationName(this, "load") << "-> error:" << e.what();
    return false;
  }
  all_ = countries;
  show(std::move(countries));
  if (loading_) {
    loading_ = false;
    emit loadingChanged();
  }
  return true;
}

void CountryListModel::search(const QString& text) {
  if (text.isEmpty()) {
    show(all_);
    return;
  }
  try {
    show(searchCountries(text));
  } catch (const CountryListError& e) {
    qCWarning(lcSetup).noquote() << operationName(this, "search") << "-> error:" << e.what();
  }
}

int CountryListModel::indexOfCode(const QString& code) const {
  for (qsizetype i = 0; i < shown_.size(); ++i) {
    if (shown_[i].code == code) return static_cast<int>(i);
  }
  return -1;
}

CountryInfo CountryListModel::get(int row) const {
  if (row < 0 || row >= shown_.size()) return CountryInfo();
  return shown_[row];
}

void CountryListModel::show(QList<CountryInfo> rows) {
  const bool countChanges = rows.size() != shown_.size();
  beginResetModel();
  shown_ = std::move(rows);
  endResetModel();
  if (countChanges) emit countChanged();
}

}  // namespace sorvanta
