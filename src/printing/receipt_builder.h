// ReceiptBuilder: appends ESC/POS commands and text lines for one paper
// width to a byte buffer. The sale receipt, the test ticket and the shift
// report (receipt_layouts.h) are laid out with it; nothing here talks to a
// printer.
//
// Text goes out as one byte per UTF-16 code unit, the low 8 bits of the
// unit: U+0000 to U+00FF give their ISO 8859-1 codes ("Ação" gives
// 41 E7 E3 6F), any other unit its low byte (the euro sign gives AC), a
// character outside the basic plane two bytes, one per surrogate. No code
// page command is ever sent, so the printer's default table applies and
// every length (line width, cuts, filling) counts code units, which are the
// bytes on the line.
//
// The builder tracks no alignment, emphasis or size: each composite
// operation that switches one of them on switches it off before it ends.
#ifndef SORVANTA_PRINTING_RECEIPT_BUILDER_H_
#define SORVANTA_PRINTING_RECEIPT_BUILDER_H_

#include <QByteArray>
#include <QString>

#include <initializer_list>

#include "data/enums.h"
#include "data/sales_records.h"
#include "data/store_records.h"
#include "printing/logo_dots.h"

namespace sorvanta {

struct ReceiptContext;

class ReceiptBuilder {
 public:
  explicit ReceiptBuilder(PaperSize paperSize);

  // Characters on a line: 32 on 58 mm paper, 48 on 80 mm.
  static int widthFor(PaperSize paperSize);
  // The bytes of a text, one per UTF-16 code unit.
  static QByteArray encode(const QString& text);

  PaperSize paperSize() const { return paperSize_; }
  int width() const { return width_; }

  void init();                                    // 1B 40
  void addBytes(std::initializer_list<int> values);  // low 8 bits of each
  void textLine(const QString& text);             // text, 0A
  void feed();                                    // 0A
  void separator(QChar c = QLatin1Char('-'));     // c repeated width times
  void doubleSeparator();                         // separator('=')
  void setAlign(int n);                           // 1B 61 n: 0 left, 1 centre
  void setBold(bool on);                          // 1B 45 01 / 1B 45 00
  void setSize(bool big);                         // 1D 21 11 / 1D 21 00
  void centeredText(const QString& text);
  void boldCenteredText(const QString& text);
  void titleText(const QString& text);            // centred, big and bold
  void sectionHeader(const QString& text);        // bold, upper-cased

  // `left` and `right` on one line of exactly the width: filled with spaces
  // between them when at least one fits, otherwise `left` cut to
  // width - length(right) - 3 characters plus "..", a space and `right`.
  // When even that leaves no room (right longer than width - 3), `left`
  // goes on its own line (cut to the width) and `right`, cut to the width,
  // right-aligned on the next: no line is ever wider than the paper.
  void twoColumnLine(const QString& left, const QString& right, bool bold = false);
  // twoColumnLine(name, quantity + two spaces + amount), never bold.
  void itemLine(const QString& name, const QString& quantity, const QString& amount);

  // The logo in `logoFile` (an absolute path) as a raster and one 0A, or
  // nothing at all when the path is empty or the file is missing, unreadable
  // or not an image (logo_dots.h).
  void printLogo(const QString& logoFile);
  // The raster of a dot grid: 1B 33 18, centre, one 24-dot band per started
  // 24 rows (1B 2A 21 nL nH, three bytes per column, 0A), 1B 32, left.
  void logoRaster(const LogoDots& dots);

  void cut();             // 1D 56 41 01
  void openCashDrawer();  // 1B 70 00 19 19

  // Everything appended so far, in order.
  QByteArray bytes() const { return buffer_; }

  // The sale receipt for `printer`, read with the store and texts of
  // `context`. A reprint ends at the cut; a first print also opens the
  // cash drawer.
  static QByteArray buildSaleReceipt(const ReceiptContext& context, const Sale& sale,
                                     const Printer& printer, bool isReprint = false);

 private:
  void appendLine(const QByteArray& encoded);

  PaperSize paperSize_;
  int width_;
  QByteArray buffer_;
};

}  // namespace sorvanta

#endif  // SORVANTA_PRINTING_RECEIPT_BUILDER_H_
