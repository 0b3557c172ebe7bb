// KeypadField: the amount text of a counter dialog, as the on-screen keypad
// and the dialog's own rules change it. The text grows to at most
// maxLength characters with at most one "." and at most `decimals` digits
// after it (keypadPress); while replaceOnNextKey is set, the next digit or
// point replaces the whole text and clears the flag.
#ifndef SORVANTA_POS_KEYPAD_FIELD_H_
#define SORVANTA_POS_KEYPAD_FIELD_H_

#include <QString>

#include "ui/numeric_keypad_logic.h"

namespace sorvanta {

struct KeypadField {
  static constexpr int kMaxLength = 10;

  explicit KeypadField(int decimals) : decimals(decimals) {}

  const QString& text() const { return state.text; }
  bool replaceOnNextKey() const { return state.replaceOnNextKey; }

  // A key of the keypad: a digit or "." ("," is the same key); any other
  // text is ignored.
  // Returns whether the text or the flag changed.
  bool press(const QString& key);
  // Removes the last character; the flag stays. Returns whether it changed.
  bool backspace();
  // Empties the text (a long press on backspace); the flag stays.
  bool clear();
  // Sets the text as given, for the dialog's own rules (prefill, a filter
  // of typed text); the flag stays.
  bool set(const QString& text);

  int decimals;
  KeypadState state;
};

}  // namespace sorvanta

#endif  // SORVANTA_POS_KEYPAD_FIELD_H_
