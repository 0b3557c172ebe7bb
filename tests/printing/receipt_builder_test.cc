// The builder's commands, text bytes, the two-column rule and the logo
// raster, checked against bytes written out from the command table.
#include "printing/receipt_builder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "app/qt_app.h"
#include "printing/escpos_bytes.h"
#include "printing/logo_dots.h"

namespace sorvanta {
namespace {

using testing::Escpos;
using testing::hexOf;

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

TEST(ReceiptBuilderTest, CommandsAppendTheirBytes) {
  ReceiptBuilder b(PaperSize::mm58);
  b.init();
  b.setAlign(1);
  b.setBold(true);
  b.setSize(true);
  b.setSize(false);
  b.setBold(false);
  b.setAlign(0);
  b.feed();
  b.addBytes({0x1FF, 0x41});
  b.cut();
  b.openCashDrawer();
  EXPECT_EQ(hexOf(b.bytes()),
            hexOf(hex("1B40 1B6101 1B4501 1D2111 1D2100 1B4500 1B6100 0A FF41 1D564101 1B70001919")));
}

TEST(ReceiptBuilderTest, TextIsOneLowByteForEachUtf16Unit) {
  EXPECT_EQ(hexOf(ReceiptBuilder::encode(QStringLiteral("Ação"))), "41 E7 E3 6F");
  EXPECT_EQ(hexOf(ReceiptBuilder::encode(QStringLiteral("€"))), "AC");
  // U+1F600 is the surrogate pair D83D DE00.
  EXPECT_EQ(hexOf(ReceiptBuilder::encode(QString::fromUtf8("\xF0\x9F\x98\x80"))), "3D 00");
}

TEST(ReceiptBuilderTest, CompositeLinesSwitchTheirModesOffAgain) {
  ReceiptBuilder b(PaperSize::mm58);
  b.separator();
  b.doubleSeparator();
  b.centeredText(QStringLiteral("Hi"));
  b.boldCenteredText(QStringLiteral("Hi"));
  b.titleText(QStringLiteral("Hi"));
  b.sectionHeader(QStringLiteral("Cash summary"));
  Escpos e;
  e.rule('-', 32).rule('=', 32).centred(QStringLiteral("Hi"));
  e.centre().boldOn().line(QStringLiteral("Hi")).boldOff().left();
  e.title(QStringLiteral("Hi")).section(QStringLiteral("CASH SUMMARY"));
  EXPECT_EQ(hexOf(b.bytes()), hexOf(e.bytes()));
  EXPECT_EQ(ReceiptBuilder(PaperSize::mm80).width(), 48);
}

struct TwoColumnCase {
  const char* what;
  PaperSize paper;
  QString left;
  QString right;
  QStringList lines;  // expected, each without its 0A
};

TEST(ReceiptBuilderTest, TwoColumnRule) {
  const QString name40 = QStringLiteral("Extra large premium roasted coffee beans");
  ASSERT_EQ(name40.size(), 40);
  const QString right15 = QStringLiteral("x1  $123,456.78");
  ASSERT_EQ(right15.size(), 15);
  const QString right29(29, QLatin1Char('R'));
  const QString right30(30, QLatin1Char('R'));
  const QString right40 = QString(20, QLatin1Char('A')) + QString(20, QLatin1Char('B'));
  const std::vector<TwoColumnCase> cases = {
      {"receipt label and an 11-character number", PaperSize::mm58, QStringLiteral("Receipt"),
       QStringLiteral("#250105-X7Q"),
       {QStringLiteral("Receipt") + QString(14, QLatin1Char(' ')) + QStringLiteral("#250105-X7Q")}},
      {"long name cut to 32 - 15 - 3 characters", PaperSize::mm58, name40, right15,
       {name40.left(14) + QStringLiteral(".. ") + right15}},
      {"exactly the width is never printed side by side", PaperSize::mm58,
       QString(20, QLatin1Char('L')), QString(12, QLatin1Char('R')),
       {QString(17, QLatin1Char('L')) + QStringLiteral(".. ") + QString(12, QLatin1Char('R'))}},
      {"right text of width - 3 leaves only the two dots", PaperSize::mm58, QStringLiteral("Name"),
       right29, {QStringLiteral(".. ") + right29}},
      {"80 mm fills to 48", PaperSize::mm80, QStringLiteral("Subtotal"), QStringLiteral("$5.00"),
       {QStringLiteral("Subtotal") + QString(35, QLatin1Char(' ')) + QStringLiteral("$5.00")}},
      {"right text longer than width - 3 goes right-aligned below", PaperSize::mm58,
       QStringLiteral("Customer"), right30,
       {QStringLiteral("Customer"), QStringLiteral("  ") + right30}},
      {"right text wider than the paper is cut to it", PaperSize::mm58, QStringLiteral("Terminal"),
       right40, {QStringLiteral("Terminal"), right40.left(32)}},
      {"left text wider than the paper is cut too", PaperSize::mm58, name40, right40,
       {name40.left(32), right40.left(32)}},
      {"empty right text", PaperSize::mm58, QStringLiteral("Customer"), QString(),
       {QStringLiteral("Customer") + QString(24, QLatin1Char(' '))}},
  };
  for (const TwoColumnCase& c : cases) {
    SCOPED_TRACE(c.what);
    ReceiptBuilder b(c.paper);
    b.twoColumnLine(c.left, c.right);
    Escpos e;
    for (const QString& l : c.lines) {
      EXPECT_LE(l.size(), b.width());
      e.line(l);
    }
    EXPECT_EQ(hexOf(b.bytes()), hexOf(e.bytes()));
  }
}

TEST(ReceiptBuilderTest, BoldTwoColumnsAndItemLines) {
  ReceiptBuilder b(PaperSize::mm58);
  b.twoColumnLine(QStringLiteral("Change"), QStringLiteral("$1.00"), true);
  b.twoColumnLine(QStringLiteral("Customer"), QString(31, QLatin1Char('C')), true);
  b.itemLine(QStringLiteral("Coffee"), QStringLiteral("x2"), QStringLiteral("$4.50"));
  Escpos e;
  e.boldCols(QStringLiteral("Change"), QStringLiteral("$1.00"), 32);
  e.boldOn().line(QStringLiteral("Customer")).line(QStringLiteral(" ") + QString(31, QLatin1Char('C'))).boldOff();
  e.cols(QStringLiteral("Coffee"), QStringLiteral("x2  $4.50"), 32);
  EXPECT_EQ(hexOf(b.bytes()), hexOf(e.bytes()));
}

TEST(LogoDotsTest, PrintedSize) {
  const std::vector<std::pair<QSize, QSize>> cases = {
      {{300, 120}, {150, 60}}, {{120, 300}, {60, 150}}, {{150, 150}, {150, 150}},
      {{151, 10}, {150, 10}},  {{200, 200}, {150, 150}}, {{40, 20}, {40, 20}},
      // 3 * 150 / 200 = 2.25 -> 2; 5 * 150 / 200 = 3.75 -> 4; 201 * 150 / 402 = 75 exactly.
      {{200, 3}, {150, 2}},    {{5, 200}, {4, 150}},     {{402, 201}, {150, 75}},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(printedLogoSize(in), out) << in.width() << "x" << in.height();
}

class LogoFileTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::qtApp(); }
  QString save(const QImage& image, const char* name) {
    const QString path = dir_.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }
  QByteArray logoBytes(const QString& path) {
    ReceiptBuilder b(PaperSize::mm80);
    b.printLogo(path);
    return b.bytes();
  }
  QTemporaryDir dir_;
};

TEST_F(LogoFileTest, ThreeHundredByOneTwentyBecomesThreeBandsOf450Bytes) {
  QImage black(300, 120, QImage::Format_RGB32);
  black.fill(Qt::black);
  const QByteArray bytes = logoBytes(save(black, "black.png"));
  Escpos e;
  e.raw({0x1B, 0x33, 0x18}).centre();
  // 60 rows: bands at rows 0, 24 and 48; the last holds rows 48 to 59.
  for (int band = 0; band < 3; ++band) {
    e.raw({0x1B, 0x2A, 0x21, 0x96, 0x00});
    for (int x = 0; x < 150; ++x) {
      if (band < 2) e.raw({0xFF, 0xFF, 0xFF});
      else e.raw({0xFF, 0xF0, 0x00});
    }
    e.feed();
  }
  e.raw({0x1B, 0x32}).left().feed();
  EXPECT_EQ(bytes.size(), 3 + 3 + 3 * (5 + 450 + 1) + 2 + 3 + 1);
  EXPECT_EQ(hexOf(bytes), hexOf(e.bytes()));
}

TEST_F(LogoFileTest, DotsFollowAlphaAndGreyAndBitOrder) {
  // Column 0: a dot in row 0 (top bit of the first byte); column 1: a dot
  // in row 10 (bit 5 of the second byte); grey and half-transparent black
  // pixels are no dots.
  QImage img(3, 12, QImage::Format_ARGB32);
  img.fill(qRgba(255, 255, 255, 255));
  img.setPixel(0, 0, qRgba(0, 0, 0, 255));
  img.setPixel(1, 10, qRgba(20, 20, 20, 200));
  img.setPixel(2, 3, qRgba(0, 0, 0, 127));
  img.setPixel(2, 4, qRgba(128, 128, 128, 255));
  const std::optional<LogoDots> dots = logoDotsOf(img);
  ASSERT_TRUE(dots);
  ReceiptBuilder b(PaperSize::mm58);
  b.logoRaster(*dots);
  EXPECT_EQ(hexOf(b.bytes()),
            hexOf(hex("1B3318 1B6101 1B2A21 0300 800000 002000 000000 0A 1B32 1B6100")));
}

TEST_F(LogoFileTest, TransparentLogoStillWritesItsBands) {
  QImage clear(20, 30, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  const QByteArray bytes = logoBytes(save(clear, "clear.png"));
  Escpos e;
  e.raw({0x1B, 0x33, 0x18}).centre();
  for (int band = 0; band < 2; ++band) {
    e.raw({0x1B, 0x2A, 0x21, 20, 0});
    e.append(QByteArray(60, '\0')).feed();
  }
  e.raw({0x1B, 0x32}).left().feed();
  EXPECT_EQ(hexOf(bytes), hexOf(e.bytes()));
}

TEST_F(LogoFileTest, MissingOrBrokenLogoWritesNothing) {
  QFile junk(dir_.filePath(QStringLiteral("junk.png")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not an image");
  junk.close();
  EXPECT_TRUE(logoBytes(junk.fileName()).isEmpty());
  EXPECT_TRUE(logoBytes(dir_.filePath(QStringLiteral("none.png"))).isEmpty());
  EXPECT_TRUE(logoBytes(QString()).isEmpty());
  EXPECT_TRUE(logoBytes(dir_.path()).isEmpty());  // a folder
}

}  // namespace
}  // namespace sorvanta
