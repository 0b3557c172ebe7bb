// The checks of the setup wizard's three forms. Each gives the translation
// key of the message shown under its field, or "" when the text passes.
#ifndef SORVANTA_SETUP_SETUP_VALIDATION_H_
#define SORVANTA_SETUP_SETUP_VALIDATION_H_

#include <QString>

namespace sorvanta {

inline constexpr int kSetupPinLength = 4;

// Required: empty after trimming gives "setup.validation.store_name_required".
QString validateStoreName(const QString& name);
// Required: empty after trimming gives "setup.validation.owner_name_required".
QString validateOwnerName(const QString& name);
// Empty gives "setup.validation.pin_required"; any length but four
// "setup.validation.pin_length"; anything but digits
// "setup.validation.pin_digits_only".
QString validatePin(const QString& pin);
// "setup.pin_mismatch" when it differs from pin; else none (the PIN
// field carries the PIN's own rules).
QString validateConfirmPin(const QString& confirm, const QString& pin);

// The digits of text, at most four: what a PIN field keeps of a typed text.
QString pinDigits(const QString& text);

}  // namespace sorvanta

#endif  // SORVANTA_SETUP_SETUP_VALIDATION_H_
