// What one key of the on-screen numeric keypad does to the text of the
// field it writes into. The field's text (and the caller's optional
// replace-on-next-key flag) is the keypad's only state.
#ifndef SORVANTA_UI_NUMERIC_KEYPAD_LOGIC_H_
#define SORVANTA_UI_NUMERIC_KEYPAD_LOGIC_H_

#include <QChar>
#include <QString>

namespace sorvanta {

struct KeypadState {
  QString text;
  // Set by a caller that preset the text: the next digit or point key
  // replaces the text instead of appending to it.
  bool replaceOnNextKey = false;
};

// A digit key ('0'..'9') or the point key ('.'; a keyboard's ',' is the
// same key and writes "."). The text never grows past
// `maxLength` characters, holds at most one point and at most `decimals`
// characters after it; the point on an empty text gives "0.". Leading zeros
// stay ("0" then "5" gives "05").
KeypadState keypadPress(KeypadState state, QChar key, int decimals, int maxLength);

// A tap on backspace: the last character goes; the flag is left alone.
QString keypadBackspace(const QString& text);

}  // namespace sorvanta

#endif  // SORVANTA_UI_NUMERIC_KEYPAD_LOGIC_H_
