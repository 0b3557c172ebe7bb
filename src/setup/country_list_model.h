// CountryListModel: the rows that the country picker shows. It holds the whole
// list once loaded and the rows that match the current search text; QML reads
// the rows through the roles below and forwards the search text.
//
// Starts loading (no rows). load() fills it; a list that cannot be read keeps
// it loading, so the picker keeps its progress indicator.
#ifndef SORVANTA_SETUP_COUNTRY_LIST_MODEL_H_
#define SORVANTA_SETUP_COUNTRY_LIST_MODEL_H_

#include <QAbstractListModel>
#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>

#include "setup/country_info.h"

namespace sorvanta {

class CountryListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role {
    NameRole = Qt::UserRole + 1,
    CodeRole,
    PhoneCodeRole,
    NativeNameRole,
    CurrencyRole,
    CurrencySymbolRole,
    FlagSourceRole,  // "qrc:/..." URL of the flag image, "" when none ships
  };
  Q_ENUM(Role)

  explicit CountryListModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  bool loading() const { return loading_; }
  int count() const { return static_cast<int>(shown_.size()); }

  // Reads the list (loadCountries) and shows all of it. Returns false, and
  // changes nothing, when the list cannot be read or parsed.
  Q_INVOKABLE bool load();

  // Shows the entries that match text (searchCountries); an empty text shows
  // the whole loaded list at once. A search that fails leaves the rows as
  // they are.
  Q_INVOKABLE void search(const QString& text);

  // Row of the entry with that code among the shown rows, or -1.
  Q_INVOKABLE int indexOfCode(const QString& code) const;

  // The entry at a shown row; an empty CountryInfo when row is out of range.
  Q_INVOKABLE sorvanta::CountryInfo get(int row) const;

 signals:
  void loadingChanged();
  void countChanged();

 private:
  void show(QList<CountryInfo> rows);

  bool loading_ = true;
  QList<CountryInfo> all_;
  QList<CountryInfo> shown_;
};

}  // namespace sorvanta

#endif  // SORVANTA_SETUP_COUNTRY_LIST_MODEL_H_
