// The data folder tree and the image files, under a temporary Documents
// folder.
#include "data/storage_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "data/await_task.h"
#include "data/record_id.h"
#include "store/store_test_support.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

QStringList& logLines() {
  static QStringList lines;
  return lines;
}

void collectLog(QtMsgType, const QMessageLogContext&, const QString& message) {
  logLines().append(message);
}

// Every path under root with the size of each file: what "no file touched"
// compares.
QStringList snapshot(const QString& root) {
  QStringList out;
  QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    out << it.filePath() + ":" + QString::number(it.fileInfo().size());
  }
  out.sort();
  return out;
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class StorageServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(documents_.isValid());
    StorageService::resetForTesting();
    StorageService::setDocumentsFolder(documents_.path());
    logLines().clear();
    previous_ = qInstallMessageHandler(collectLog);
  }
  void TearDown() override {
    qInstallMessageHandler(previous_);
    StorageService::resetForTesting();
    StorageService::setDocumentsFolder({});
    StorageService::setFileSystem(nullptr);
  }
  QString root() const { return documents_.path() + "/Sorvanta"; }

  QTemporaryDir documents_;
  QtMessageHandler previous_ = nullptr;
};

TEST_F(StorageServiceTest, InitCreatesTheTreeOnceAndKeepsItsFirstPaths) {
  awaitTask(StorageService::init());
  EXPECT_TRUE(QDir(root()).exists());
  EXPECT_TRUE(QDir(root() + "/images").exists());
  EXPECT_TRUE(QDir(root() + "/database/vorn").exists());
  EXPECT_EQ(StorageService::rootDir(), root());
  EXPECT_EQ(StorageService::imagesDir(), root() + "/images");
  EXPECT_EQ(StorageService::databaseDir(), root() + "/database/vorn");
  EXPECT_EQ(logLines(), QStringList{"StorageService.init() -> success"});

  // A second start in the same process (after a backup) keeps the folders
  // and creates nothing elsewhere.
  QTemporaryDir other;
  StorageService::setDocumentsFolder(other.path());
  awaitTask(StorageService::init());
  EXPECT_EQ(StorageService::rootDir(), root());
  EXPECT_FALSE(QDir(other.path() + "/Sorvanta").exists());
  ASSERT_EQ(logLines().size(), 2);
  EXPECT_TRUE(logLines()[1].startsWith("StorageService.init() -> error: "))
      << logLines()[1].toStdString();
}

// The permission bits of a file or folder.
unsigned modeOf(const QString& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
  return st.st_mode & 07777;
}

TEST_F(StorageServiceTest, NewFoldersAreOwnerOnlyAndEachIsSyncedInItsParent) {
  vorn::testing::FaultyFileSystem recording;
  QStringList ops;
  recording.fault = [&](std::string_view op, const std::string& path) {
    if (op == "makeDirectory" || op == "syncDirectory")
      ops << QString::fromLatin1(op.data(), static_cast<qsizetype>(op.size())) + " " +
                 QString::fromStdString(path);
  };
  StorageService::setFileSystem(&recording);
  awaitTask(StorageService::init());
  const QString docs = documents_.path();
  EXPECT_EQ(ops, (QStringList{"makeDirectory " + root(), "syncDirectory " + docs,
                              "makeDirectory " + root() + "/database", "syncDirectory " + root(),
                              "makeDirectory " + root() + "/database/vorn",
                              "syncDirectory " + root() + "/database",
                              "makeDirectory " + root() + "/images", "syncDirectory " + root()}));
  for (const QString& folder : {root(), root() + "/database", root() + "/database/vorn", root() + "/images"})
    EXPECT_EQ(modeOf(folder), 0700u) << folder.toStdString();

  // An image: its new folders, and its own entry in the owner's folder.
  ops.clear();
  const QString owner = QString::fromStdString(generateId());
  const QString saved =
      awaitTask(StorageService::saveImage("png", StorageDir::products, owner, std::nullopt));
  const QString kind = root() + "/images/products";
  EXPECT_EQ(ops, (QStringList{"makeDirectory " + kind, "syncDirectory " + root() + "/images",
                              "makeDirectory " + kind + "/" + owner, "syncDirectory " + kind,
                              "syncDirectory " + kind + "/" + owner}));
  EXPECT_EQ(modeOf(StorageService::resolvePath(saved)), 0600u);
  EXPECT_EQ(modeOf(kind + "/" + owner), 0700u);

  // A failed folder sync fails the save and leaves no file behind.
  recording.fault = [](std::string_view op, const std::string&) {
    if (op == "syncDirectory") throw vorn::testing::FaultyFileSystem::error(EIO, "sync folder");
  };
  EXPECT_THROW(awaitTask(StorageService::saveImage("png-2", StorageDir::products, owner, saved)),
               std::runtime_error);
  EXPECT_EQ(QDir(kind + "/" + owner).entryList(QDir::Files).size(), 1);
  EXPECT_TRUE(QFile::exists(StorageService::resolvePath(saved)));
}

TEST_F(StorageServiceTest, InitMakesAnExistingDataFolderOwnerOnly) {
  // A data folder as an earlier version left it: open to everyone.
  writeFile(root() + "/database/vorn/store.vorn", "box");
  writeFile(root() + "/images/store/0123456789abcdef01234567/a.png", "png");
  writeFile(documents_.path() + "/elsewhere.txt", "not ours");
  QFile::link(documents_.path() + "/elsewhere.txt", root() + "/link.txt");
  const QString folders[] = {root(), root() + "/database", root() + "/database/vorn", root() + "/images",
                             root() + "/images/store", root() + "/images/store/0123456789abcdef01234567"};
  const QString files[] = {root() + "/database/vorn/store.vorn",
                           root() + "/images/store/0123456789abcdef01234567/a.png"};
  for (const QString& f : folders) ::chmod(QFile::encodeName(f).constData(), 0755);
  for (const QString& f : files) ::chmod(QFile::encodeName(f).constData(), 0664);
  ::chmod(QFile::encodeName(documents_.path() + "/elsewhere.txt").constData(), 0644);

  awaitTask(StorageService::init());
  for (const QString& f : folders) EXPECT_EQ(modeOf(f), 0700u) << f.toStdString();
  for (const QString& f : files) EXPECT_EQ(modeOf(f), 0600u) << f.toStdString();
  // A link is not followed: what it points at outside is left alone.
  EXPECT_EQ(modeOf(documents_.path() + "/elsewhere.txt"), 0644u);
  EXPECT_EQ(logLines(), QStringList{"StorageService.init() -> success"});
}

TEST_F(StorageServiceTest, InitFailureIsLoggedAndSwallowed) {
  writeFile(documents_.path() + "/plainfile", "x");
  StorageService::setDocumentsFolder(documents_.path() + "/plainfile");
  awaitTask(StorageService::init());
  ASSERT_EQ(logLines().size(), 1);
  EXPECT_TRUE(logLines()[0].startsWith("StorageService.init() -> error: "));
}

TEST_F(StorageServiceTest, FoldersAreUnsetBeforeInit) {
  EXPECT_THROW(StorageService::rootDir(), std::logic_error);
  EXPECT_THROW(StorageService::imageDir(StorageDir::products), std::logic_error);
}

TEST_F(StorageServiceTest, SavingTwiceLeavesOneImage) {
  awaitTask(StorageService::init());
  const QString owner = QString::fromStdString(generateId());
  const QString first =
      awaitTask(StorageService::saveImage("png-1", StorageDir::products, owner, std::nullopt));
  const QString second =
      awaitTask(StorageService::saveImage("png-2", StorageDir::products, owner, first));
  for (const QString& p : {first, second}) {
    EXPECT_TRUE(p.startsWith("images/products/" + owner + "/")) << p.toStdString();
    EXPECT_TRUE(p.endsWith(".png"));
    EXPECT_FALSE(p.contains('\\'));
    EXPECT_FALSE(p.contains(root()));
  }
  EXPECT_NE(first, second);
  const QStringList files = QDir(root() + "/images/products/" + owner).entryList(QDir::Files);
  ASSERT_EQ(files.size(), 1);
  QFile saved(StorageService::resolvePath(second));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), "png-2");
}

TEST_F(StorageServiceTest, DeleteImageUsesTheLastSegmentUnderTheOwnersFolder) {
  awaitTask(StorageService::init());
  const QString owner = QString::fromStdString(generateId());
  const QString saved =
      awaitTask(StorageService::saveImage("png", StorageDir::store, owner, std::nullopt));
  const QString name = saved.section('/', -1);
  // A path written on another PC: only the file name counts.
  const QString foreign =
      "C:\\Users\\ana\\Documents\\Sorvanta\\images\\store\\" + owner + "\\" + name;
  EXPECT_FALSE(awaitTask(StorageService::deleteImage(StorageDir::store, owner, std::nullopt)));
  EXPECT_TRUE(awaitTask(StorageService::deleteImage(StorageDir::store, owner, foreign)));
  EXPECT_FALSE(QFile::exists(StorageService::resolvePath(saved)));
  EXPECT_FALSE(awaitTask(StorageService::deleteImage(StorageDir::store, owner, foreign)));
}

TEST_F(StorageServiceTest, ResolvePath) {
  awaitTask(StorageService::init());
  EXPECT_EQ(StorageService::resolvePath("C:\\photos\\a.png"), "C:\\photos\\a.png");
  EXPECT_EQ(StorageService::resolvePath("/home/u/a.png"), "/home/u/a.png");
  EXPECT_EQ(StorageService::resolvePath("images/store/x/y.png"), root() + "/images/store/x/y.png");
}

TEST_F(StorageServiceTest, UnsafeIdsAndPathsAreRefusedWithNoFileTouched) {
  awaitTask(StorageService::init());
  const QString owner = QString::fromStdString(generateId());
  const QString kept =
      awaitTask(StorageService::saveImage("png", StorageDir::products, owner, std::nullopt));
  // A file outside the images folder with the name an attacker would aim at.
  writeFile(root() + "/database/vorn/items.vorn", "box");
  writeFile(documents_.path() + "/victim.png", "victim");
  const QStringList before = snapshot(documents_.path());

  const QString badOwners[] = {"..",
                               "../../database",
                               "/tmp/x",
                               owner.toUpper(),
                               owner.left(23),
                               owner + "0",
                               "",
                               owner.left(22) + "/.",
                               "ffffffffffffffffffffff.."};
  for (const QString& id : badOwners) {
    SCOPED_TRACE(id.toStdString());
    EXPECT_THROW(awaitTask(StorageService::saveImage("x", StorageDir::products, id, kept)),
                 std::invalid_argument);
    EXPECT_THROW(awaitTask(StorageService::deleteImage(StorageDir::products, id, kept)),
                 std::invalid_argument);
    EXPECT_THROW(StorageService::ownerFolder(StorageDir::products, id), std::invalid_argument);
  }
  const QString badStored[] = {"..", "images/products/" + owner + "/..", "x\\.", "images/"};
  for (const QString& stored : badStored) {
    SCOPED_TRACE(stored.toStdString());
    EXPECT_THROW(awaitTask(StorageService::deleteImage(StorageDir::products, owner, stored)),
                 std::invalid_argument);
  }
  // Absolute or climbing stored paths reach no further than the owner's
  // folder: only their last segment is looked for there.
  const QString outside[] = {documents_.path() + "/victim.png", "../../../../victim.png",
                             "C:\\..\\victim.png", root() + "/database/vorn/items.vorn"};
  for (const QString& stored : outside) {
    SCOPED_TRACE(stored.toStdString());
    EXPECT_FALSE(awaitTask(StorageService::deleteImage(StorageDir::products, owner, stored)));
  }
  EXPECT_EQ(snapshot(documents_.path()), before);
}

TEST_F(StorageServiceTest, RecordIdsOnly) {
  EXPECT_TRUE(StorageService::isRecordId("0123456789abcdef01234567"));
  EXPECT_FALSE(StorageService::isRecordId("0123456789ABCDEF01234567"));
  EXPECT_FALSE(StorageService::isRecordId("0123456789abcdef0123456g"));
  EXPECT_FALSE(StorageService::isRecordId("0123456789abcdef0123456"));
}

}  // namespace
}  // namespace sorvanta
