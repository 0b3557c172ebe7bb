// The crop dialog's controller without a window: opening (and refusing) a
// picture, turns, Done writing one file, and a failed write that leaves
// the dialog usable.
#include "ui/crop_image_controller.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/qt_app.h"
#include "app/core/ui_text.h"
#include "data/await_task.h"
#include "app/core/notification_center.h"

namespace sorvanta {
namespace {

QImage quadrants(int side) {
  // Four colours, one per quarter, so a turn shows in the corners.
  QImage image(side, side, QImage::Format_RGB32);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const bool right = x >= side / 2;
      const bool bottom = y >= side / 2;
      image.setPixel(x, y, bottom ? (right ? 0xff0000ff : 0xff00ff00)
                                  : (right ? 0xffff0000 : 0xffffffff));
    }
  }
  return image;
}

class CropControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    ASSERT_TRUE(quadrants(600).save(dir_.filePath("photo.png")));
    controller_.setFolder(dir_.filePath("out"));
    QDir().mkpath(dir_.filePath("out"));
  }
  QStringList written() const { return QDir(dir_.filePath("out")).entryList(QDir::Files); }

  QTemporaryDir dir_;
  CropImageController controller_;
};

TEST_F(CropControllerTest, OpensWithTheCentredSquareAndTurnsTheFrameWithThePicture) {
  ASSERT_TRUE(quadrants(600).copy(0, 0, 600, 400).save(dir_.filePath("wide.png")));
  ASSERT_TRUE(controller_.open(QUrl::fromLocalFile(dir_.filePath("wide.png")).toString()));
  EXPECT_TRUE(controller_.hasPicture());
  EXPECT_EQ(controller_.frame(), QRectF(100, 0, 400, 400));
  controller_.moveFrame(-50, 0);
  controller_.rotateRight();
  EXPECT_EQ(controller_.turns(), 1);
  EXPECT_EQ(QSize(controller_.pictureWidth(), controller_.pictureHeight()), QSize(400, 600));
  EXPECT_EQ(controller_.frame(), QRectF(0, 50, 400, 400));
  controller_.rotateLeft();
  controller_.rotateLeft();
  EXPECT_EQ(controller_.turns(), 3);
}

TEST_F(CropControllerTest, DoneWritesOneTurnedPngAndReportsItOnce) {
  ASSERT_TRUE(controller_.open(dir_.filePath("photo.png")));
  controller_.rotateRight();
  controller_.rotateRight();
  QSignalSpy finished(&controller_, &CropImageController::finished);
  // Two presses in quick succession: the second finds the flag set.
  controller_.requestDone();
  EXPECT_TRUE(controller_.processing());
  controller_.requestDone();
  ASSERT_TRUE(finished.wait(2000));
  QCoreApplication::processEvents();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_FALSE(controller_.processing());
  ASSERT_EQ(written().size(), 1);
  const QString path = finished.first().first().toString();
  EXPECT_EQ(path, QDir(dir_.filePath("out")).filePath(written().first()));
  const QImage out = QImageReader(path).read();
  ASSERT_EQ(out.size(), QSize(400, 400));  // 600 x 600 brought down
  // Upside down: the white top-left quarter is now at the bottom right.
  EXPECT_EQ(out.pixel(390, 390), 0xffffffff);
  EXPECT_EQ(out.pixel(10, 10), 0xff0000ff);
}

TEST_F(CropControllerTest, AFailedWriteLeavesTheDialogOpenWithDoneAvailable) {
  ASSERT_TRUE(controller_.open(dir_.filePath("photo.png")));
  controller_.setFolder(dir_.filePath("missing"));
  QSignalSpy finished(&controller_, &CropImageController::finished);
  EXPECT_EQ(testing::awaitTask(controller_.done()), QString());
  EXPECT_EQ(finished.count(), 0);
  EXPECT_FALSE(controller_.processing());
  EXPECT_TRUE(controller_.hasPicture());
  // Again, once the folder is there.
  controller_.setFolder(dir_.filePath("out"));
  EXPECT_FALSE(testing::awaitTask(controller_.done()).isEmpty());
  EXPECT_EQ(finished.count(), 1);
}

TEST_F(CropControllerTest, RefusedPicturesShowTheirMessageAndSaveNothing) {
  QFile broken(dir_.filePath("broken.jpg"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("\xff\xd8\xff garbage");
  broken.close();
  NotificationCenter& center = NotificationCenter::instance();
  center.setTiming(0, 1);
  QStringList shown;
  QObject::connect(&center, &NotificationCenter::changed, &controller_, [&] {
    if (center.showing() && (shown.isEmpty() || shown.last() != center.message())) {
      shown.append(center.message());
    }
  });
  struct Case {
    QString path;
    PictureLimits limits;
    QString key;
  };
  const Case cases[] = {
      {dir_.filePath("broken.jpg"), {}, "common.image_unreadable"},
      {dir_.filePath("photo.png"), {100'000, 20'000}, "common.image_too_large"},
  };
  for (const Case& c : cases) {
    shown.clear();
    EXPECT_FALSE(controller_.open(c.path, c.limits));
    EXPECT_FALSE(controller_.hasPicture());
    EXPECT_TRUE(controller_.source().isEmpty());
    EXPECT_EQ(testing::awaitTask(controller_.done()), QString());
    const QString expected = uiText(c.key);
    EXPECT_NE(expected, c.key);  // the maps hold a text for it
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.contains(expected); }, 2000))
        << c.key.toStdString();
  }
  EXPECT_TRUE(written().isEmpty());
}

}  // namespace
}  // namespace sorvanta
