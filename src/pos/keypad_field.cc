#include "pos/keypad_field.h"

namespace sorvanta {

bool KeypadField::press(const QString& key) {
  if (key.size() != 1) return false;
  const QChar c = key.front();
  if (c != QLatin1Char('.') && c != QLatin1Char(',') &&
      (c < QLatin1Char('0') || c > QLatin1Char('9'))) {
    return false;
  }
  const KeypadState next = keypadPress(state, c, decimals, kMaxLength);
  if (next.text == state.text && next.replaceOnNextKey == state.replaceOnNextKey) return false;
  state = next;
  return true;
}

bool KeypadField::backspace() { return set(keypadBackspace(state.text)); }

bool KeypadField::clear() { return set(QString()); }

bool KeypadField::set(const QString& text) {
  if (text == state.text) return false;
  state.text = text;
  return true;
}

}  // namespace sorvanta
