// What the setup pages' QML reaches in C++ (import Sorvanta.Setup): the
// singleton SetupPages, which registers the wizard's controller when its
// page is built (so it belongs to the route "/setup") and hands it over;
// the country list model of the picker; and CountryInfo as a value type
// (countryInfo) whose fields QML reads.
#ifndef SORVANTA_SETUP_SETUP_QML_H_
#define SORVANTA_SETUP_SETUP_QML_H_

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include "setup/country_info.h"
#include "setup/country_list_model.h"

namespace sorvanta {

class SetupPages : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // The wizard's controller, registered on first need; the registry keeps it.
  Q_INVOKABLE QObject* wizard();

  // The flag image URL of a country code, or "" when none ships.
  Q_INVOKABLE QString flagSource(const QString& code) const;
};

struct CountryListModelForeign {
  Q_GADGET
  QML_FOREIGN(sorvanta::CountryListModel)
  QML_NAMED_ELEMENT(CountryListModel)
};

struct CountryInfoForeign {
  Q_GADGET
  QML_FOREIGN(sorvanta::CountryInfo)
  QML_VALUE_TYPE(countryInfo)
};

}  // namespace sorvanta

#endif  // SORVANTA_SETUP_SETUP_QML_H_
