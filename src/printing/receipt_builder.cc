#include "printing/receipt_builder.h"

namespace sorvanta {
namespace {

constexpr int kBandRows = 24;

}  // namespace

ReceiptBuilder::ReceiptBuilder(PaperSize paperSize)
    : paperSize_(paperSize), width_(widthFor(paperSize)) {}

int ReceiptBuilder::widthFor(PaperSize paperSize) {
  return paperSize == PaperSize::mm58 ? 32 : 48;
}

QByteArray ReceiptBuilder::encode(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (QChar c : text) out.append(static_cast<char>(c.unicode() & 0xFF));
  return out;
}

void ReceiptBuilder::init() { addBytes({0x1B, 0x40}); }

void ReceiptBuilder::addBytes(std::initializer_list<int> values) {
  for (int v : values) buffer_.append(static_cast<char>(v & 0xFF));
}

void ReceiptBuilder::appendLine(const QByteArray& encoded) {
  buffer_.append(encoded);
  buffer_.append('\n');
}

void ReceiptBuilder::textLine(const QString& text) { appendLine(encode(text)); }

void ReceiptBuilder::feed() { buffer_.append('\n'); }

void ReceiptBuilder::separator(QChar c) { textLine(QString(width_, c)); }

void ReceiptBuilder::doubleSeparator() { separator(QLatin1Char('=')); }

void ReceiptBuilder::setAlign(int n) { addBytes({0x1B, 0x61, n}); }

void ReceiptBuilder::setBold(bool on) { addBytes({0x1B, 0x45, on ? 1 : 0}); }

void ReceiptBuilder::setSize(bool big) { addBytes({0x1D, 0x21, big ? 0x11 : 0x00}); }

void ReceiptBuilder::centeredText(const QString& text) {
  setAlign(1);
  textLine(text);
  setAlign(0);
}

void ReceiptBuilder::boldCenteredText(const QString& text) {
  setAlign(1);
  setBold(true);
  textLine(text);
  setBold(false);
  setAlign(0);
}

void ReceiptBuilder::titleText(const QString& text) {
  setAlign(1);
  setSize(true);
  setBold(true);
  textLine(text);
  setBold(false);
  setSize(false);
  setAlign(0);
}

void ReceiptBuilder::sectionHeader(const QString& text) {
  setBold(true);
  textLine(text.toUpper());
  setBold(false);
}

void ReceiptBuilder::twoColumnLine(const QString& left, const QString& right, bool bold) {
  const QByteArray l = encode(left);
  const QByteArray r = encode(right);
  const qsizetype w = width_;
  if (bold) setBold(true);
  const qsizetype gap = w - l.size() - r.size();
  if (gap >= 1) {
    appendLine(l + QByteArray(gap, ' ') + r);
  } else if (r.size() <= w - 3) {
    appendLine(l.left(w - r.size() - 3) + ".. " + r);
  } else {
    // No room for even ".. " beside the right text: two lines instead.
    appendLine(l.left(w));
    const QByteArray cut = r.left(w);
    appendLine(QByteArray(w - cut.size(), ' ') + cut);
  }
  if (bold) setBold(false);
}

void ReceiptBuilder::itemLine(const QString& name, const QString& quantity,
                              const QString& amount) {
  twoColumnLine(name, quantity + QStringLiteral("  ") + amount);
}

void ReceiptBuilder::printLogo(const QString& logoFile) {
  const std::optional<LogoDots> dots = loadLogoDots(logoFile);
  if (!dots) return;
  logoRaster(*dots);
  feed();
}

void ReceiptBuilder::logoRaster(const LogoDots& dots) {
  const int w = dots.width;
  const int h = dots.height;
  addBytes({0x1B, 0x33, 0x18});
  setAlign(1);
  for (int top = 0; top < h; top += kBandRows) {
    addBytes({0x1B, 0x2A, 0x21, w & 0xFF, (w >> 8) & 0xFF});
    for (int x = 0; x < w; ++x) {
      for (int part = 0; part < 3; ++part) {
        int byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int y = top + part * 8 + bit;
          if (y < h && dots.at(x, y)) byte |= 0x80 >> bit;
        }
        buffer_.append(static_cast<char>(byte));
      }
    }
    feed();
  }
  addBytes({0x1B, 0x32});
  setAlign(0);
}

void ReceiptBuilder::cut() { addBytes({0x1D, 0x56, 0x41, 0x01}); }

void ReceiptBuilder::openCashDrawer() { addBytes({0x1B, 0x70, 0x00, 0x19, 0x19}); }

}  // namespace sorvanta
