// OfflineDB under a temporary Documents folder: start, the boxes it is given,
// reads and writes, newest-first reads, change events and client mode.
#include "data/offline_db.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "data/damage_notices.h"
#include "data/json_codec.h"
#include "data/local_query.h"
#include "data/record_id.h"
#include "data/remote_query.h"
#include "data/temp_data_folder.h"
#include "data/value_order.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using testing::LogCapture;
using vorn::Map;
using vorn::Value;

class OfflineDBTest : public testing::TempDataFolder {};

std::string field(const Map& m, const char* key) {
  const Value* v = m.find(std::string_view(key));
  return v ? valueText(*v) : "-";
}

std::string keysOf(const std::vector<Map>& maps) {
  std::string out;
  for (const auto& m : maps) out += (out.empty() ? "" : ",") + field(m, "k");
  return out;
}

TEST_F(OfflineDBTest, InitPreparesTheFolderAndOpensEveryBox) {
  LogCapture log;
  awaitTask(OfflineDB::init());
  EXPECT_TRUE(QDir(root() + "/images").exists());
  ASSERT_EQ(OfflineDB::boxNames(), testing::applicationBoxes());
  for (const auto& name : OfflineDB::boxNames()) {
    EXPECT_TRUE(vorn::Vorn::instance().isOpen(name)) << name;
    EXPECT_TRUE(QFile::exists(databaseDir() + "/" + QString::fromStdString(name) + ".vorn"))
        << name;
  }
  EXPECT_EQ(log.lines(),
            (QStringList{"StorageService.init() -> success", "OfflineDB.init() -> success"}));
  EXPECT_EQ(awaitTask(OfflineDB::count("notifications")), 0);
}

// Damage the box store finds reaches the store's log and waits for the
// owner in the data folder's "damage_notices.json", which the next start
// reads back; once seen, the file goes.
TEST_F(OfflineDBTest, DamageFoundByTheStoreWaitsForTheOwnerAcrossStarts) {
  awaitTask(OfflineDB::init());
  auto customers = OfflineDB::box("customers");
  for (int i = 0; i < 4; ++i) customers->put("c" + std::to_string(i), Map{{"name", "C"}});
  const int64_t third = customers->frameOf("c2")->offset;
  vorn::Vorn::instance().close();
  {
    QFile file(databaseDir() + "/customers.vorn");
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(third + 2));
    ASSERT_EQ(file.write("\x7f", 1), 1);
  }
  QFile::remove(databaseDir() + "/customers.keys");
  LogCapture log;
  EXPECT_EQ(awaitTask(OfflineDB::count("customers")), 3);
  const std::vector<DamageNotice> pending = DamageNotices::pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].kind, DamageNotice::Kind::setAside);
  EXPECT_EQ(pending[0].box, "customers");
  EXPECT_EQ(pending[0].records, 1);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(pending[0].where)));
  EXPECT_TRUE(log.lines().contains(
      QString::fromStdString("Box \"customers\": 1 damaged record(s) set aside in " + pending[0].where + ".")))
      << log.lines().join("\n").toStdString();

  // A start before the owner has seen it: the notice is read back from the
  // data folder (here into a process that has forgotten it).
  const QString kept = root() + "/damage_notices.json";
  ASSERT_TRUE(QFile::exists(kept));
  ASSERT_TRUE(QFile::copy(kept, kept + ".copy"));
  DamageNotices::seen(1);
  EXPECT_FALSE(QFile::exists(kept));
  ASSERT_TRUE(QFile::rename(kept + ".copy", kept));
  DamageNotices::keepIn(kept);
  EXPECT_EQ(DamageNotices::pending(), pending);
  // Reported twice (a reader meeting the same records again), kept once.
  DamageNotices::add(pending[0]);
  EXPECT_EQ(DamageNotices::pending(), pending);
  DamageNotices::seen(1);
  EXPECT_TRUE(DamageNotices::pending().empty());
  EXPECT_FALSE(QFile::exists(kept));
}

TEST_F(OfflineDBTest, ABoxThatFailedToOpenIsOpenedOnFirstUse) {
  // Another holder keeps "printers" locked while the data layer starts.
  QDir().mkpath(databaseDir());
  {
    vorn::Vorn other;
    other.init(databaseDir().toStdString());
    other.openBox("printers")->put("p1", Map{{"k", "p1"}});
    LogCapture log;
    awaitTask(OfflineDB::init());
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(log.lines()[1].startsWith("OfflineDB.init() -> error: "));
    EXPECT_FALSE(vorn::Vorn::instance().isOpen("printers"));
    EXPECT_TRUE(vorn::Vorn::instance().isOpen("discounts"));
    EXPECT_ANY_THROW(awaitTask(OfflineDB::count("printers")));
  }
  EXPECT_EQ(awaitTask(OfflineDB::count("printers")), 1);
  EXPECT_TRUE(vorn::Vorn::instance().isOpen("printers"));
}

TEST_F(OfflineDBTest, ReadsAndWrites) {
  awaitTask(OfflineDB::init());
  awaitTask(OfflineDB::put("items", "b", Map{{"k", "b"}, {"n", 1}}));
  awaitTask(OfflineDB::put("items", "a", Map{{"k", "a"}}));
  awaitTask(OfflineDB::put("items", "b", Map{{"k", "b"}, {"n", 2}}));
  EXPECT_EQ(keysOf(awaitTask(OfflineDB::getAll("items"))), "a,b");
  EXPECT_EQ(awaitTask(OfflineDB::count("items")), 2);
  auto b = awaitTask(OfflineDB::get("items", "b"));
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(field(*b, "n"), "2");
  EXPECT_FALSE(awaitTask(OfflineDB::get("items", "zz")).has_value());
  awaitTask(OfflineDB::remove("items", "a"));
  awaitTask(OfflineDB::remove("items", "never-there"));
  EXPECT_EQ(keysOf(awaitTask(OfflineDB::getAll("items"))), "b");
}

TEST_F(OfflineDBTest, LatestReadsNewestFirst) {
  awaitTask(OfflineDB::init());
  auto box = OfflineDB::box("sales");
  std::vector<std::pair<vorn::BoxKey, Value>> entries;
  for (int i = 0; i < 250; ++i) {
    char key[8];
    std::snprintf(key, sizeof key, "k%03d", i);
    entries.emplace_back(key, Map{{"k", i}});
  }
  box->putAll(std::move(entries));
  const struct {
    int64_t n;
    size_t size;
    const char* first;
    const char* last;
  } cases[] = {{100, 100, "249", "150"}, {0, 0, "", ""},         {-5, 0, "", ""},
               {1, 1, "249", "249"},     {250, 250, "249", "0"}, {1000, 250, "249", "0"}};
  for (const auto& c : cases) {
    const auto maps = awaitTask(OfflineDB::latest("sales", c.n));
    ASSERT_EQ(maps.size(), c.size) << c.n;
    if (c.size == 0) continue;
    EXPECT_EQ(field(maps.front(), "k"), c.first) << c.n;
    EXPECT_EQ(field(maps.back(), "k"), c.last) << c.n;
  }
  EXPECT_TRUE(awaitTask(OfflineDB::latest("customers", 100)).empty());
}

TEST_F(OfflineDBTest, TheStoreRecordComesBeforeTheLanConfiguration) {
  awaitTask(OfflineDB::init());
  const std::string storeId = generateId();
  LanService::saveConfig(LanConfig{.mode = LanMode::server});
  awaitTask(OfflineDB::put("store", storeId, Map{{"k", "store"}, {"id", storeId}}));
  const auto all = awaitTask(OfflineDB::getAll("store"));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(field(all[0], "id"), storeId);
  EXPECT_EQ(field(all[1], "mode"), "server");
  // An identifier of a store made in 2055 would begin with "a" and sort
  // after "_lan_config"; every identifier made before then begins with a
  // digit.
  EXPECT_LT(vorn::compareUtf16Order(storeId, "_lan_config"), 0);
  EXPECT_LT(vorn::compareUtf16Order("9fffffff0000000000000000", "_lan_config"), 0);
}

TEST_F(OfflineDBTest, LocalWritesAreToldAfterTheyAreStored) {
  awaitTask(OfflineDB::init());
  std::vector<LanEvent> events;
  std::vector<int64_t> countsSeen;
  OfflineDB::setChangeListener([&](const LanEvent& e) {
    events.push_back(e);
    countsSeen.push_back(static_cast<int64_t>(OfflineDB::box(e.box)->length()));
  });
  awaitTask(OfflineDB::put("customers", "c1", Map{{"k", "c1"}}));
  awaitTask(OfflineDB::remove("customers", "c1"));
  awaitTask(OfflineDB::remove("customers", "absent"));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(
      events[0],
      (LanEvent{
          .event = LanEventType::put, .box = "customers", .key = "c1", .data = Map{{"k", "c1"}}}));
  EXPECT_EQ(events[1], (LanEvent{.event = LanEventType::delete_, .box = "customers", .key = "c1"}));
  EXPECT_EQ(events[2].key, "absent");
  EXPECT_EQ(countsSeen, (std::vector<int64_t>{1, 0, 0}));

  // A listener that fails never fails the write.
  OfflineDB::setChangeListener([](const LanEvent&) { throw std::runtime_error("socket gone"); });
  awaitTask(OfflineDB::put("customers", "c2", Map{{"k", "c2"}}));
  EXPECT_EQ(awaitTask(OfflineDB::count("customers")), 1);
}

TEST_F(OfflineDBTest, CollectionRunsOnTheBox) {
  awaitTask(OfflineDB::init());
  // Enough maps that the scan reads ahead of the one it tests, and maps
  // without the field or with another layout among them.
  std::vector<std::pair<vorn::BoxKey, Value>> entries;
  for (int i = 0; i < 300; ++i) {
    char k[8];
    std::snprintf(k, sizeof k, "k%03d", i);
    if (i % 50 == 7) {
      entries.emplace_back(k, Map{{"k", k}});
    } else if (i % 50 == 9) {
      entries.emplace_back(k, Map{{"even", i % 2 == 0}, {"x", 1}, {"k", k}});
    } else {
      entries.emplace_back(k, Map{{"k", k}, {"even", i % 2 == 0}});
    }
  }
  OfflineDB::box("items")->putAll(std::move(entries));
  auto q = OfflineDB::collection("items");
  EXPECT_NE(dynamic_cast<LocalQuery*>(q.get()), nullptr);
  q->where({.field = "even", .isEqualTo = false}).search({"k"}, "9");
  const auto odd = awaitTask(q->get());
  // k009, k019, ... k299 and k090..k099's odd ones: every odd key with a 9;
  // none of k007, k057, ... (no field) is among them.
  size_t expected = 0;
  for (int i = 1; i < 300; i += 2) {
    if (i % 50 != 7 && std::to_string(i).find('9') != std::string::npos) ++expected;
  }
  EXPECT_EQ(odd.size(), expected);
  EXPECT_EQ(field(odd.front(), "k"), "k009");
  EXPECT_EQ(field(odd.back(), "k"), "k299");

  auto top = OfflineDB::collection("items");
  top->where({.field = "even", .isEqualTo = true}).orderBy("k").descending().limit(2);
  EXPECT_EQ(keysOf(awaitTask(top->get())), "k298,k296");
}

// A LAN server stand-in: records what the data layer sends.
class FakeRemote : public RemoteStore {
 public:
  std::vector<std::string> calls;
  vorn::Map lastBody;

  QCoro::Task<std::vector<Map>> getAll(std::string box) override {
    calls.push_back("getAll " + box);
    co_return std::vector<Map>{Map{{"k", "remote"}}};
  }
  QCoro::Task<std::optional<Map>> get(std::string box, std::string key) override {
    calls.push_back("get " + box + " " + key);
    co_return std::nullopt;
  }
  QCoro::Task<> put(std::string box, std::string key, Map) override {
    calls.push_back("put " + box + " " + key);
    co_return;
  }
  QCoro::Task<> remove(std::string box, std::string key) override {
    calls.push_back("delete " + box + " " + key);
    co_return;
  }
  QCoro::Task<int64_t> count(std::string box) override {
    calls.push_back("count " + box);
    co_return 42;
  }
  QCoro::Task<std::vector<Map>> paginate(std::string box, int64_t limit) override {
    calls.push_back("paginate " + box + " " + std::to_string(limit));
    co_return std::vector<Map>{};
  }
  QCoro::Task<std::vector<Map>> query(std::string box, Map body) override {
    calls.push_back("query " + box);
    lastBody = std::move(body);
    co_return std::vector<Map>{};
  }
  QCoro::Task<> write(std::vector<RecordWrite> writes) override {
    calls.push_back("write " + std::to_string(writes.size()));
    lastWrites = std::move(writes);
    co_return;
  }
  std::vector<RecordWrite> lastWrites;
};

TEST_F(OfflineDBTest, ClientModeSendsEveryOperationToTheServer) {
  awaitTask(OfflineDB::init());
  int events = 0;
  OfflineDB::setChangeListener([&](const LanEvent&) { ++events; });
  LanService::setConfig(LanConfig{.mode = LanMode::client, .serverIp = "127.0.0.1"});

  // Without a LAN client nothing may fall back to the local store.
  EXPECT_THROW(awaitTask(OfflineDB::put("items", "x", Map{{"k", "x"}})), std::logic_error);

  FakeRemote remote;
  OfflineDB::setRemote(&remote);
  awaitTask(OfflineDB::put("items", "x", Map{{"k", "x"}}));
  awaitTask(OfflineDB::remove("items", "x"));
  EXPECT_EQ(keysOf(awaitTask(OfflineDB::getAll("items"))), "remote");
  EXPECT_FALSE(awaitTask(OfflineDB::get("items", "x")).has_value());
  EXPECT_EQ(awaitTask(OfflineDB::count("items")), 42);
  awaitTask(OfflineDB::latest("sales", 100));
  auto q = OfflineDB::collection("sales");
  EXPECT_NE(dynamic_cast<RemoteQuery*>(q.get()), nullptr);
  awaitTask(q->where({.field = "userId", .isEqualTo = "u"}).first());
  EXPECT_EQ(remote.calls, (std::vector<std::string>{"put items x", "delete items x", "getAll items",
                                                    "get items x", "count items",
                                                    "paginate sales 100", "query sales"}));
  EXPECT_EQ(remote.lastBody, (LocalQuery("sales", nullptr)
                                  .where({.field = "userId", .isEqualTo = "u"})
                                  .limit(1)
                                  .toBody()));
  EXPECT_EQ(events, 0);
  EXPECT_EQ(OfflineDB::box("items")->length(), 0u);

  // The mode is read at each call.
  LanService::setConfig(LanConfig{.mode = LanMode::standalone});
  awaitTask(OfflineDB::put("items", "y", Map{{"k", "y"}}));
  EXPECT_EQ(OfflineDB::box("items")->length(), 1u);
  EXPECT_EQ(events, 1);
}

TEST_F(OfflineDBTest, ABatchIsStoredWholeOrNotAtAllAndInClientModeIsOneRequest) {
  awaitTask(OfflineDB::init());
  std::vector<std::string> told;
  OfflineDB::setChangeListener([&](const LanEvent& e) { told.push_back(e.box + "/" + e.key.value_or("")); });
  awaitTask(OfflineDB::putAll("items", {{"a", Map{{"k", "a"}}}, {"b", Map{{"k", "b"}}}}));
  EXPECT_EQ(keysOf(awaitTask(OfflineDB::getAll("items"))), "a,b");
  EXPECT_EQ(told, (std::vector<std::string>{"items/a", "items/b"}));
  told.clear();

  // A key the box file cannot hold refuses the whole batch.
  const std::string tooLong(300, 'k');
  EXPECT_ANY_THROW(awaitTask(OfflineDB::write({RecordWrite::put("sales", "s", Map{{"k", "s"}}),
                                               RecordWrite::put("items", tooLong, Map{})})));
  EXPECT_EQ(awaitTask(OfflineDB::count("sales")), 0);
  EXPECT_TRUE(told.empty());

  // Conditions: the record as it was read, or none for an absent key.
  const Map a = *awaitTask(OfflineDB::get("items", "a"));
  Map lowered = a;
  lowered.set("stock", 1);
  awaitTask(OfflineDB::write({RecordWrite::put("items", "a", lowered).ifStored(a),
                              RecordWrite::put("sales", "s1", Map{{"k", "s1"}}).ifStored(std::nullopt),
                              RecordWrite::remove("items", "b")}));
  EXPECT_EQ(told, (std::vector<std::string>{"items/a", "sales/s1", "items/b"}));
  EXPECT_EQ(keysOf(awaitTask(OfflineDB::getAll("items"))), "a");
  told.clear();
  // The same reads again are stale now: nothing of the batch is written.
  for (const RecordWrite& stale : {RecordWrite::put("items", "a", lowered).ifStored(a),
                                   RecordWrite::put("sales", "s1", Map{}).ifStored(std::nullopt),
                                   RecordWrite::remove("items", "zz").ifStored(Map{{"k", "zz"}})}) {
    try {
      awaitTask(OfflineDB::write({RecordWrite::put("sales", "s2", Map{{"k", "s2"}}), stale}));
      ADD_FAILURE() << stale.key;
    } catch (const WriteConflict& conflict) {
      EXPECT_EQ(conflict.key(), stale.key);
      const std::optional<Map> now = awaitTask(OfflineDB::get(stale.box, stale.key));
      EXPECT_EQ(conflict.stored(), now);
    }
  }
  EXPECT_EQ(awaitTask(OfflineDB::count("sales")), 1);
  EXPECT_TRUE(told.empty());

  // A record read over the LAN came as JSON, where a list of texts has no
  // kind of its own: it is still the record stored, and nothing else is.
  awaitTask(OfflineDB::put("users", "u1", Map{{"permissions", vorn::StringList{"a", "b"}}, {"n", 1.0}}));
  const Map overTheLan = decodeJsonMap(encodeJson(*awaitTask(OfflineDB::get("users", "u1"))));
  Map otherNumber = overTheLan;
  otherNumber.set("n", 1);
  EXPECT_THROW(awaitTask(OfflineDB::write({RecordWrite::put("users", "u1", Map{}).ifStored(otherNumber)})),
               WriteConflict);
  awaitTask(OfflineDB::write({RecordWrite::put("users", "u1", Map{{"k", "u1"}}).ifStored(overTheLan)}));
  EXPECT_EQ(awaitTask(OfflineDB::get("users", "u1")), (Map{{"k", "u1"}}));
  told.clear();

  LanService::setConfig(LanConfig{.mode = LanMode::client, .serverIp = "127.0.0.1"});
  FakeRemote remote;
  OfflineDB::setRemote(&remote);
  awaitTask(OfflineDB::putAll("items", {{"x", Map{{"k", "x"}}}, {"y", Map{{"k", "y"}}}}));
  EXPECT_EQ(remote.calls, (std::vector<std::string>{"write 2"}));
  EXPECT_EQ(remote.lastWrites[1], RecordWrite::put("items", "y", Map{{"k", "y"}}));
  EXPECT_TRUE(told.empty());
}

}  // namespace
}  // namespace sorvanta
