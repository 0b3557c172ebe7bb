// The image crop dialog's geometry and picture work: quarter turns and the
// frame that follows them, the stored size (at most 400 x 400, never
// enlarged), the PNG file written, and pictures refused when they cannot be
// decoded or are too large.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ui/crop_geometry.h"
#include "ui/crop_image.h"

namespace sorvanta {
namespace {

// A picture whose every pixel tells where it is: red = x, green = y.
QImage gradient(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16));
  }
  return image;
}

TEST(CropGeometryTest, TurnedSizesAndTurnsModuloFour) {
  const QSize s(300, 200);
  EXPECT_EQ(turnedSize(s, 0), QSize(300, 200));
  EXPECT_EQ(turnedSize(s, 1), QSize(200, 300));
  EXPECT_EQ(turnedSize(s, 2), QSize(300, 200));
  EXPECT_EQ(turnedSize(s, -1), QSize(200, 300));
  EXPECT_EQ(normalisedTurns(-1), 3);
  EXPECT_EQ(normalisedTurns(5), 1);
}

TEST(CropGeometryTest, InitialFrameIsTheCentredLargestSquare) {
  EXPECT_EQ(initialCropFrame({3000, 2000}), QRectF(500, 0, 2000, 2000));
  EXPECT_EQ(initialCropFrame({200, 300}), QRectF(0, 50, 200, 200));
  EXPECT_EQ(initialCropFrame({64, 64}), QRectF(0, 0, 64, 64));
}

TEST(CropGeometryTest, FrameFollowsEachQuarterTurn) {
  // A 300 x 200 picture, frame of 50 at (10, 20).
  const QSize s(300, 200);
  const QRectF f(10, 20, 50, 50);
  struct Case {
    bool clockwise;
    QRectF expected;
  };
  // Clockwise, (x, y) lands on (200 - y, x); counter-clockwise on (y, 300 - x).
  const Case cases[] = {{true, QRectF(130, 10, 50, 50)}, {false, QRectF(20, 240, 50, 50)}};
  for (const Case& c : cases) {
    const QRectF turned = turnCropFrame(f, s, c.clockwise);
    EXPECT_EQ(turned, c.expected) << c.clockwise;
    // Turning back gives the frame it started from.
    EXPECT_EQ(turnCropFrame(turned, s.transposed(), !c.clockwise), f);
  }
  // Four turns the same way come back to the start.
  QRectF g = f;
  QSize size = s;
  for (int i = 0; i < 4; ++i) {
    g = turnCropFrame(g, size, true);
    size = size.transposed();
  }
  EXPECT_EQ(g, f);
}

TEST(CropGeometryTest, OutputAtMost400SquareAndNeverEnlarged) {
  struct Case {
    QSize crop;
    QSize expected;
  };
  const Case cases[] = {
      {{1200, 1200}, {400, 400}}, {{401, 401}, {400, 400}}, {{400, 400}, {400, 400}},
      {{300, 300}, {300, 300}},   {{1, 1}, {1, 1}},         {{401, 300}, {400, 400}},
  };
  for (const Case& c : cases) EXPECT_EQ(croppedOutputSize(c.crop), c.expected) << c.crop.width();
}

TEST(CropGeometryTest, MovingAndResizingKeepTheFrameSquareAndInside) {
  const QSize pic(300, 200);
  EXPECT_EQ(moveCropFrame({10, 10, 100, 100}, 50, 30, pic), QRectF(60, 40, 100, 100));
  EXPECT_EQ(moveCropFrame({10, 10, 100, 100}, 500, -50, pic), QRectF(200, 0, 100, 100));
  struct Case {
    CropCorner corner;
    double dx, dy;
    QRectF expected;
  };
  const QRectF f(100, 50, 100, 100);
  const Case cases[] = {
      {CropCorner::bottomRight, 20, 20, {100, 50, 120, 120}},
      {CropCorner::bottomRight, -30, -10, {100, 50, 80, 80}},   // mean of the two moves
      {CropCorner::bottomRight, 200, 200, {100, 50, 150, 150}}, // held by the bottom edge
      {CropCorner::topLeft, -20, -20, {80, 30, 120, 120}},      // grows up and left
      {CropCorner::topLeft, -200, -200, {50, 0, 150, 150}},     // held by the top edge
      {CropCorner::topRight, 10, -10, {100, 40, 110, 110}},
      {CropCorner::bottomLeft, 90, -90, {168, 50, 32, 32}},     // held at the smallest side
  };
  for (const Case& c : cases) {
    const QRectF r = resizeCropFrame(f, c.corner, c.dx, c.dy, pic, 32);
    EXPECT_EQ(r, c.expected) << static_cast<int>(c.corner) << " " << c.dx << "," << c.dy;
    EXPECT_DOUBLE_EQ(r.width(), r.height());
  }
}

TEST(CropPictureTest, QuarterTurnsGiveTheFramedPartTurned) {
  const QImage source = gradient(300, 200);
  // Frame over source pixels x 10..59, y 20..69, seen on each turned picture.
  QRectF frame(10, 20, 50, 50);
  QSize size = source.size();
  for (int turns = 0; turns < 4; ++turns) {
    const QImage out = cropPicture(source, turns, frame);
    const QImage expected =
        source.copy(10, 20, 50, 50).transformed(QTransform().rotate(90.0 * turns));
    ASSERT_EQ(out.size(), QSize(50, 50)) << turns;
    EXPECT_EQ(out.convertToFormat(QImage::Format_RGB32),
              expected.convertToFormat(QImage::Format_RGB32))
        << turns;
    frame = turnCropFrame(frame, size, true);
    size = size.transposed();
  }
  // Right twice: the part upside down relative to the file.
  const QImage upsideDown = cropPicture(source, 2, QRectF(300 - 60, 200 - 70, 50, 50));
  EXPECT_EQ(upsideDown.pixel(0, 0), source.pixel(59, 69));
  EXPECT_EQ(upsideDown.pixel(49, 49), source.pixel(10, 20));
}

TEST(CropPictureTest, LargeCropsComeDownTo400AndSmallOnesKeepTheirSize) {
  const QImage big = gradient(3000, 2000);
  EXPECT_EQ(cropPicture(big, 0, {100, 100, 1200, 1200}).size(), QSize(400, 400));
  EXPECT_EQ(cropPicture(big, 1, {100, 100, 1200, 1200}).size(), QSize(400, 400));
  EXPECT_EQ(cropPicture(big, 0, {0, 0, 300, 300}).size(), QSize(300, 300));
}

TEST(CropFileTest, WritesOnePngPerCallNamedByRecordId) {
  QTemporaryDir dir;
  const QImage picture = gradient(300, 300);
  const QString first = writeCroppedPng(picture, dir.path());
  const QString second = writeCroppedPng(picture, dir.path());
  EXPECT_NE(first, second);
  for (const QString& path : {first, second}) {
    const QFileInfo info(path);
    EXPECT_EQ(info.absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_TRUE(info.fileName().contains(QRegularExpression("^cropped_[0-9a-f]{24}\\.png$")))
        << info.fileName().toStdString();
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.read().convertToFormat(QImage::Format_RGB32), picture);
  }
}

TEST(CropFileTest, MissingFolderThrowsAndWritesNothing) {
  QTemporaryDir dir;
  const QString gone = dir.path() + "/gone";
  EXPECT_THROW(writeCroppedPng(gradient(10, 10), gone), CropWriteError);
  EXPECT_THROW(writeCroppedPng(gradient(10, 10), QString()), CropWriteError);
  EXPECT_FALSE(QDir(gone).exists());
}

TEST(CropFileTest, AnEmptyPictureEncodesToNothingAndIsNotWritten) {
  QTemporaryDir dir;
  EXPECT_EQ(writeCroppedPng(QImage(), dir.path()), QString());
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(LoadPictureTest, RefusesWhatCannotBeDecodedOrIsTooLarge) {
  QTemporaryDir dir;
  const QString good = dir.filePath("good.png");
  ASSERT_TRUE(gradient(120, 80).save(good));
  const QString text = dir.filePath("notes.png");
  {
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture at all");
  }
  const QString cut = dir.filePath("cut.png");
  {
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    QFile out(cut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.left(bytes.size() / 3));
  }
  struct Case {
    QString path;
    PictureLimits limits;
    PictureProblem expected;
  };
  const Case cases[] = {
      {good, {}, PictureProblem::none},
      {good, {120 * 80, 120}, PictureProblem::none},       // exactly at both limits
      {good, {120 * 80 - 1, 20'000}, PictureProblem::tooLarge},
      {good, {40'000'000, 119}, PictureProblem::tooLarge},
      {text, {}, PictureProblem::unreadable},
      {cut, {}, PictureProblem::unreadable},
      {dir.filePath("missing.png"), {}, PictureProblem::unreadable},
  };
  for (const Case& c : cases) {
    const LoadedPicture loaded = loadPicture(c.path, c.limits);
    EXPECT_EQ(loaded.problem, c.expected) << c.path.toStdString();
    EXPECT_EQ(loaded.image.isNull(), c.expected != PictureProblem::none) << c.path.toStdString();
  }
  EXPECT_EQ(pictureProblemKey(PictureProblem::unreadable), "common.image_unreadable");
  EXPECT_EQ(pictureProblemKey(PictureProblem::tooLarge), "common.image_too_large");
}

}  // namespace
}  // namespace sorvanta
