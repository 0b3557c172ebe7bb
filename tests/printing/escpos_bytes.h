// Expected ESC/POS streams written out by hand from the command table
// (1B 40 init, 1B 61 n align, 1B 45 n bold, 1D 21 n size, 0A line feed,
// 1D 56 41 01 cut, 1B 70 00 19 19 drawer), so the layout tests compare
// against the printer's language rather than against the builder itself.
#ifndef SORVANTA_TESTS_PRINTING_ESCPOS_BYTES_H_
#define SORVANTA_TESTS_PRINTING_ESCPOS_BYTES_H_

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <string>

namespace sorvanta::testing {

class Escpos {
 public:
  Escpos& raw(std::initializer_list<int> bytes) {
    for (int b : bytes) out_.append(static_cast<char>(b));
    return *this;
  }
  Escpos& init() { return raw({0x1B, 0x40}); }
  Escpos& centre() { return raw({0x1B, 0x61, 0x01}); }
  Escpos& left() { return raw({0x1B, 0x61, 0x00}); }
  Escpos& boldOn() { return raw({0x1B, 0x45, 0x01}); }
  Escpos& boldOff() { return raw({0x1B, 0x45, 0x00}); }
  Escpos& big() { return raw({0x1D, 0x21, 0x11}); }
  Escpos& normal() { return raw({0x1D, 0x21, 0x00}); }
  Escpos& feed() { return raw({0x0A}); }
  Escpos& cut() { return raw({0x1D, 0x56, 0x41, 0x01}); }
  Escpos& drawer() { return raw({0x1B, 0x70, 0x00, 0x19, 0x19}); }
  // A text line: Latin-1 bytes (every test text is Latin-1) and 0A.
  Escpos& line(const QString& text) {
    out_.append(text.toLatin1());
    return feed();
  }
  // left, spaces, right: exactly `width` characters (gap of at least 1).
  Escpos& cols(const QString& l, const QString& r, int width) {
    return line(l + QString(width - l.size() - r.size(), QLatin1Char(' ')) + r);
  }
  Escpos& boldCols(const QString& l, const QString& r, int width) {
    boldOn();
    cols(l, r, width);
    return boldOff();
  }
  Escpos& rule(char c, int width) { return line(QString(width, QLatin1Char(c))); }
  Escpos& centred(const QString& text) {
    centre();
    line(text);
    return left();
  }
  Escpos& title(const QString& text) {
    centre().big().boldOn();
    line(text);
    return boldOff().normal().left();
  }
  Escpos& section(const QString& text) {
    boldOn();
    line(text);
    return boldOff();
  }
  Escpos& append(const QByteArray& bytes) {
    out_.append(bytes);
    return *this;
  }

  const QByteArray& bytes() const { return out_; }

 private:
  QByteArray out_;
};

// "1B 40 0A ..." for failure messages.
inline std::string hexOf(const QByteArray& bytes) {
  return bytes.toHex(' ').toUpper().toStdString();
}

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_PRINTING_ESCPOS_BYTES_H_
