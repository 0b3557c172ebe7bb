// While a backup copies the data folder, the data layer and the LAN server
// refuse at once; a client writing all along loses nothing silently: each
// acknowledged write is in the backup (made before it) or in the live
// data (made after it), each refused one is nowhere.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "backup/backup_archive.h"
#include "backup/backup_test_support.h"
#include "data/catalog_records.h"
#include "lan/http_message.h"
#include "lan/lan_api.h"
#include "lan/lan_client.h"
#include "lan/lan_server.h"

namespace sorvanta::testing {
namespace {

namespace fs = std::filesystem;

constexpr char kKey[] = "0123456789abcdef0123456789abcdef";

using LanDuringBackupTest = BackupFixture;

TEST_F(LanDuringBackupTest, DataOperationsFailAtOnceWhileTheBoxesAreClosed) {
  BoxGate::close();
  EXPECT_THROW(awaitTask(OfflineDB::put("items", "x", vorn::Map{})), BoxesClosedError);
  EXPECT_THROW(awaitTask(OfflineDB::getAll("items")), BoxesClosedError);
  EXPECT_FALSE(vorn::Vorn::instance().isOpen("items"));  // not reopened on demand
  BoxGate::reopen();
  EXPECT_TRUE(allBoxesOpen());
  EXPECT_EQ(awaitTask(OfflineDB::count("items")), 1);
}

// Every route that reaches a box, the batch of writes included, tells the
// client to come back (503) while the boxes are closed; /ping answers.
TEST_F(LanDuringBackupTest, TheLanApiAnswers503ForEveryBoxRoute) {
  LanApi api(kKey, [](const std::string& name) { return OfflineDB::box(name); });
  const auto request = [](const std::string& method, const std::string& target, std::string body) {
    HttpRequest r =
        parseRequestHead(
            method + " " + target + " HTTP/1.1\r\nAuthorization: Bearer " + kKey + "\r\n\r\n", {})
            .request;
    r.body = std::move(body);
    return r;
  };
  const std::string batch = R"({"writes":[{"box":"items","key":"b1","delete":true}]})";
  const HttpRequest requests[] = {
      request("GET", "/api/items", ""),      request("POST", "/api/items?action=query", "{}"),
      request("GET", "/api/items/x", ""),    request("POST", "/api/items/b1", "{}"),
      request("DELETE", "/api/items/x", ""), request("POST", "/batch", batch),
  };
  BoxGate::close();
  for (const HttpRequest& r : requests) {
    SCOPED_TRACE(r.method + " " + r.rawPath);
    EXPECT_EQ(api.screen(r).response.status, 503);
    const LanApi::Result result = api.handle(r);
    EXPECT_EQ(result.response.status, 503);
    EXPECT_TRUE(result.batchEvents.empty());
    EXPECT_FALSE(result.event);
  }
  EXPECT_EQ(api.handle(request("GET", "/ping", "")).response.status, 200);
  BoxGate::reopen();
  EXPECT_EQ(api.handle(request("POST", "/batch", batch)).response.status, 200);
}

TEST_F(LanDuringBackupTest, EveryAcknowledgedWriteIsInTheBackupOrAfterIt) {
  LanServer server;
  LanServer::Options options;
  options.address = QHostAddress::LocalHost;
  options.pingIntervalMs = 0;
  server.setOptions(options);
  const int port = server.start(0, kKey);
  LanClient client;
  client.configure("127.0.0.1", port, kKey);

  // The copying waits until the client has met a refusal, so the test
  // does not depend on timing.
  std::promise<void> refusalSeen;
  std::shared_future<void> refused = refusalSeen.get_future().share();
  BackupEnvironment env = environment();
  env.writeArchive = [refused](const std::string& path, const std::string& documents,
                               const std::string& folder, const std::string& manifest) {
    refused.wait_for(std::chrono::seconds(20));
    writeBackupArchive(path, documents, folder, manifest);
  };
  savePath_ = QString::fromStdString(backupPath());
  BackupService service(env);

  std::vector<std::string> acknowledged, refusedKeys;
  bool done = false;
  auto write = [&](int i) {
    const std::string key = "lan-" + std::to_string(1000 + i);
    try {
      awaitTask(client.put(
          "items", key, Item{.id = key, .storeId = "s", .name = "n" + std::to_string(i)}.toJson()));
      acknowledged.push_back(key);
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find("503"), std::string::npos) << e.what();
      refusedKeys.push_back(key);
      if (refusedKeys.size() == 1) refusalSeen.set_value();
    }
  };

  int i = 0;
  for (; i < 3; ++i) write(i);
  auto backup = [&]() -> QCoro::Task<> {
    co_await service.createBackup();
    done = true;
  };
  QCoro::Task<> running = backup();
  while (!done && i < 10000) write(i++);
  ASSERT_TRUE(done);
  for (int k = 0; k < 3; ++k) write(i++);

  ASSERT_FALSE(refusedKeys.empty());
  const size_t before = 3;                     // the writes made before the backup started
  EXPECT_GE(acknowledged.size(), before + 3);  // and those after it

  // The backup's items, read from its box file.
  QTemporaryDir unpacked;
  for (const auto& [name, bytes] : zipEntries(backupPath()))
    if (name == "Sorvanta/database/vorn/items.vorn")
      writeFile(unpacked.filePath("items.vorn").toStdString(), bytes);
  vorn::Vorn engine;
  engine.init(unpacked.path().toStdString());
  const auto backedUp = engine.openBox("items");

  const auto live = vorn::Vorn::instance().openBox("items");
  for (size_t k = 0; k < acknowledged.size(); ++k) {
    SCOPED_TRACE(acknowledged[k]);
    EXPECT_TRUE(live->get(acknowledged[k]).has_value());  // never lost
    // Written before the backup closed the boxes: in it; after: not.
    EXPECT_EQ(backedUp->get(acknowledged[k]).has_value(), k < before);
  }
  for (const std::string& key : refusedKeys) {
    EXPECT_FALSE(live->get(key).has_value()) << key;
    EXPECT_FALSE(backedUp->get(key).has_value()) << key;
  }
  server.stop();
}

}  // namespace
}  // namespace sorvanta::testing
