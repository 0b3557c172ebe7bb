#include "setup/setup_validation.h"

namespace sorvanta {
namespace {

bool allDigits(const QString& text) {
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

}  // namespace

QString validateStoreName(const QString& name) {
  return name.trimmed().isEmpty() ? QStringLiteral("setup.validation.store_name_required")
                                  : QString();
}

QString validateOwnerName(const QString& name) {
  return name.trimmed().isEmpty() ? QStringLiteral("setup.validation.owner_name_required")
                                  : QString();
}

QString validatePin(const QString& pin) {
  if (pin.isEmpty()) return QStringLiteral("setup.validation.pin_required");
  if (pin.size() != kSetupPinLength) return QStringLiteral("setup.validation.pin_length");
  if (!allDigits(pin)) return QStringLiteral("setup.validation.pin_digits_only");
  return {};
}

QString validateConfirmPin(const QString& confirm, const QString& pin) {
  return confirm == pin ? QString() : QStringLiteral("setup.pin_mismatch");
}

QString pinDigits(const QString& text) {
  QString digits;
  for (const QChar c : text) {
    if (c >= u'0' && c <= u'9' && digits.size() < kSetupPinLength) digits.append(c);
  }
  return digits;
}

}  // namespace sorvanta
