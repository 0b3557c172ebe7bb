#include "ui/numeric_keypad_logic.h"

#include <algorithm>

namespace sorvanta {

KeypadState keypadPress(KeypadState state, QChar key, int decimals, int maxLength) {
  if (state.replaceOnNextKey) {
    state.replaceOnNextKey = false;
    state.text.clear();
  }
  QString& text = state.text;
  if (text.size() >= maxLength) return state;
  const bool isPoint = key == QLatin1Char('.') || key == QLatin1Char(',');
  if (!isPoint && !key.isDigit()) return state;
  const qsizetype point =
      std::max(text.lastIndexOf(QLatin1Char('.')), text.lastIndexOf(QLatin1Char(',')));
  if (isPoint && point >= 0) return state;
  if (isPoint && text.isEmpty()) {
    text = QStringLiteral("0.");
    return state;
  }
  if (point >= 0 && text.size() - point - 1 >= decimals) return state;
  text.append(isPoint ? QLatin1Char('.') : key);
  return state;
}

QString keypadBackspace(const QString& text) { return text.left(text.size() - 1); }

}  // namespace sorvanta
