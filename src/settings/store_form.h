// The store settings form as plain values: what the General tab's fields
// show of a store, and the store record a save writes from them. No Qt
// objects, no I/O: the rules of a save live here so that they are checked
// on their own.
#ifndef SORVANTA_SETTINGS_STORE_FORM_H_
#define SORVANTA_SETTINGS_STORE_FORM_H_

#include <QString>

#include <optional>

#include "data/clock.h"
#include "data/enums.h"
#include "data/store_records.h"

namespace sorvanta {

// The texts of the form's fields and its tax type.
struct StoreFormValues {
  QString name{};
  QString phone{};
  QString email{};
  QString address{};
  QString taxRate{};
  QString taxName{};
  QString headerLine{};
  QString footerLine{};
  TaxType taxType = TaxType::exclusive;
};

// What the settings use of a country of the country list: its code and
// its currency (both "" when the list has none).
struct CountryCurrency {
  QString code{};
  QString currency{};
  QString currencySymbol{};
};

// The fields as a store fills them: its texts ("" for an absent one) and
// its tax rate in the shortest form that keeps a decimal point ("16.0",
// "7.25").
StoreFormValues storeFormValues(const Store& store);

// The tax rate field read as a percentage, "." before the decimals; a text
// that is no finite number ("", "1.2.3", "inf") reads 0.
double readTaxRate(const QString& text);

// The store a save writes: `store` with the form's values.
//   - name: the trimmed name; a blank one keeps the store's name;
//   - phone, e-mail, address, header and footer: trimmed; blank is absent;
//   - tax rate by readTaxRate, tax name trimmed, the form's tax type;
//   - country and currency: the selected country's when there is one (its
//     code, currency and symbol), else the store's own;
//   - not synced, updated at `at`; every other field kept.
Store storeFromForm(const Store& store, const StoreFormValues& form,
                    const std::optional<CountryCurrency>& country, Instant at);

// The read-only currency text: "R$ (BRL)".
QString currencyText(const QString& symbol, const QString& code);

// The receipt header's hint: a tax number example of Mozambique for a
// store of that country ("MZ"), in every language; else the translated
// example of "settings.receipt_header_line_hint".
QString receiptHeaderHint(const QString& countryCode);

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_STORE_FORM_H_
