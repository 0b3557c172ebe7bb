#include "settings/store_form.h"

#include <cmath>

#include "app/core/ui_text.h"
#include "data/real_text.h"

namespace sorvanta {
namespace {

QString optionalText(const std::optional<std::string>& text) {
  return text ? QString::fromStdString(*text) : QString();
}

std::optional<std::string> presentText(const QString& field) {
  const QString trimmed = field.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed.toStdString();
}

}  // namespace

StoreFormValues storeFormValues(const Store& store) {
  StoreFormValues form;
  form.name = QString::fromStdString(store.name);
  form.phone = optionalText(store.phone);
  form.email = optionalText(store.email);
  form.address = optionalText(store.address);
  form.taxRate = QString::fromStdString(formatReal(store.taxRate));
  form.taxName = QString::fromStdString(store.taxName);
  form.headerLine = optionalText(store.headerLine);
  form.footerLine = optionalText(store.footerLine);
  form.taxType = store.taxType;
  return form;
}

double readTaxRate(const QString& text) {
  bool ok = false;
  const double rate = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(rate) ? rate : 0;
}

Store storeFromForm(const Store& store, const StoreFormValues& form,
                    const std::optional<CountryCurrency>& country, Instant at) {
  Store saved = store;
  const QString name = form.name.trimmed();
  if (!name.isEmpty()) saved.name = name.toStdString();
  saved.phone = presentText(form.phone);
  saved.email = presentText(form.email);
  saved.address = presentText(form.address);
  saved.headerLine = presentText(form.headerLine);
  saved.footerLine = presentText(form.footerLine);
  saved.taxRate = readTaxRate(form.taxRate);
  saved.taxName = form.taxName.trimmed().toStdString();
  saved.taxType = form.taxType;
  if (country) {
    saved.countryCode = country->code.toStdString();
    saved.currencyCode = country->currency.toStdString();
    saved.currencySymbol = country->currencySymbol.toStdString();
  }
  saved.synced = false;
  saved.updatedAt = at;
  return saved;
}

QString currencyText(const QString& symbol, const QString& code) {
  return symbol + QStringLiteral(" (") + code + QLatin1Char(')');
}

QString receiptHeaderHint(const QString& countryCode) {
  if (countryCode == QLatin1String("MZ")) return QStringLiteral("Ex: NUIT: 123456789");
  return uiText(QStringLiteral("settings.receipt_header_line_hint"));
}

}  // namespace sorvanta
