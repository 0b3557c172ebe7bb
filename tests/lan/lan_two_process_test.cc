// A LAN server in its own process and clients in this one, on 127.0.0.1:
// writes land in the server's box files and reach every client as events,
// queries give what they give locally, errors read as documented, bad input
// changes nothing, and a client finds its server again after a restart.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/time.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/catalog_records.h"
#include "data/json_codec.h"
#include "data/local_query.h"
#include "data/offline_db.h"
#include "data/remote_query.h"
#include "lan/lan_client.h"
#include "lan/lan_test_support.h"
#include "store/vorn.h"

namespace sorvanta::testing {
namespace {

using vorn::List;
using vorn::Map;

class LanTwoProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    ASSERT_TRUE(documents_.isValid());
    server_ = std::make_unique<ServerProcess>(documents_.path(), freeLoopbackPort());
    ASSERT_TRUE(server_->start());
  }

  int port() const { return server_->port(); }

  // The value under key in the server's box file, read after the server is
  // gone: nullptr when absent.
  std::optional<Map> storedValue(const std::string& box, const std::string& key) {
    server_->kill();
    vorn::Vorn engine;
    engine.init(server_->databaseDir().toStdString());
    const std::optional<vorn::Value> v = engine.openBox(box)->get(key);
    if (!v) return std::nullopt;
    return v->asMap();
  }

  QTemporaryDir documents_;
  std::unique_ptr<ServerProcess> server_;
};

TEST_F(LanTwoProcessTest, AWriteLandsInTheBoxFileAndReachesEveryClient) {
  std::vector<std::unique_ptr<WatchingClient>> clients;
  for (int i = 0; i < 3; ++i) {
    clients.push_back(std::make_unique<WatchingClient>(port()));
    ASSERT_TRUE(clients.back()->connectAndWait());
  }
  LanClient& writer = clients[0]->client;  // the saving client hears its own write too
  // A product as the pages store it, with fields of its own beside.
  Map item =
      Item{.id = "k1", .storeId = "st", .name = "Café ☕", .price = 50.0, .stock = 3}.toJson();
  item.append("tags", List{"a", 1});
  item.append("extra", Map{{"x", nullptr}});
  awaitTask(writer.put("items", "k1", item));
  awaitTask(writer.put("notifications", "k2", Map{{"n", 2}}));
  awaitTask(writer.remove("notifications", "k2"));
  // A write of the server's own pages, through its data layer.
  EXPECT_EQ(server_->command(R"(put customers c1 {"name":"Ana"})"), "DONE\n");

  for (auto& c : clients) {
    ASSERT_TRUE(c->waitForEvents(4));
    ASSERT_EQ(c->events.size(), 4u);
    EXPECT_EQ(c->events[0], (LanEvent{.event = LanEventType::put, .box = "items", .key = "k1", .data = item}));
    EXPECT_TRUE(c->events[0].data->find(std::string_view("price"))->isDouble());
    EXPECT_EQ(c->events[2],
              (LanEvent{.event = LanEventType::delete_, .box = "notifications", .key = "k2"}));
    EXPECT_EQ(c->events[3].box, "customers");
    EXPECT_EQ(c->events[3].data, (Map{{"name", "Ana"}}));
  }
  EXPECT_EQ(awaitTask(writer.get("items", "k1")), item);

  const std::optional<Map> stored = storedValue("items", "k1");
  ASSERT_TRUE(stored);
  EXPECT_EQ(encodeJson(*stored), encodeJson(item));
  EXPECT_FALSE(storedValue("notifications", "k2"));
}

// A box of sales with integers and reals, absent and null fields, texts
// that sort differently from numbers, and times; each reads as a Sale.
std::vector<std::pair<std::string, Map>> salesFixture() {
  std::vector<std::pair<std::string, Map>> out;
  const char* users[] = {"u1", "u2", "u3"};
  const char* names[] = {"Ana", "Bruno", "Ânia"};
  const char* statuses[] = {"paid", "refunded", "partialRefunded"};
  for (int i = 0; i < 30; ++i) {
    char key[8];
    std::snprintf(key, sizeof key, "s%03d", i);
    Map m;
    m.append("id", std::string(key));
    m.append("saleNumber", "S-" + std::to_string(100 - i));
    m.append("userId", std::string(users[i % 3]));
    m.append("userName", std::string(names[i % 3]));
    m.append("status", std::string(statuses[i % 3 == 0 ? 0 : (i % 5 == 0 ? 2 : 1)]));
    if (i % 2 == 0) m.append("total", static_cast<int64_t>(i * 3 % 17));
    else m.append("total", (i * 3 % 17) + 0.5);
    if (i % 4 == 0) m.append("customerId", nullptr);
    else if (i % 4 == 1) m.append("customerId", "c" + std::to_string(i % 3));
    m.append("createdAt", "2024-03-" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1) + "T10:00:00.000");
    m.append("storeId", "st");
    m.append("shiftId", "sh");
    m.append("items", List{});
    m.append("payments", List{});
    m.append("subtotal", 0);
    m.append("discountTotal", 0);
    m.append("taxTotal", 0);
    m.append("synced", false);
    out.emplace_back(key, std::move(m));
  }
  return out;
}

TEST_F(LanTwoProcessTest, TheSameQueriesSelectTheSameMapsRemotelyAndLocally) {
  WatchingClient remote(port());
  vorn::Vorn localEngine;
  vorn::BoxOptions inMemory;
  inMemory.memoryBytes = vorn::Bytes{};
  const auto local = localEngine.openBox("sales", inMemory);
  for (const auto& [key, map] : salesFixture()) {
    awaitTask(remote.client.put("sales", key, map));
    local->put(key, map);
  }
  const BoxOpener opener = [&](const std::string&) { return local; };

  using Build = std::function<void(Query&)>;
  const struct {
    const char* name;
    Build build;
  } queries[] = {
      {"everything", [](Query&) {}},
      {"equal", [](Query& q) { q.where({.field = "userId", .isEqualTo = "u1"}); }},
      {"two conditions, newest first",
       [](Query& q) {
         q.where({.field = "userId", .isEqualTo = "u2"}).where({.field = "status", .isEqualTo = "refunded"});
         q.orderBy("createdAt").descending();
       }},
      {"integer equals real", [](Query& q) { q.where({.field = "total", .isEqualTo = 4.0}); }},
      {"range, order, window",
       [](Query& q) {
         q.where({.field = "total", .isLessThan = 12.5, .isGreaterThanOrEqualTo = 3});
         q.orderBy("total").descending().offset(2).limit(5);
       }},
      {"whereIn and whereNotIn",
       [](Query& q) {
         q.where({.field = "status", .whereIn = List{"refunded", "partialRefunded"}});
         q.where({.field = "userId", .whereNotIn = List{"u3"}});
       }},
      {"isNull true", [](Query& q) { q.where({.field = "customerId", .isNull = true}); }},
      {"isNull false wins over equality",
       [](Query& q) { q.where({.field = "customerId", .isEqualTo = "nobody", .isNull = false}); }},
      {"a time range",
       [](Query& q) {
         q.where({.field = "createdAt", .isGreaterThanOrEqualTo = "2024-03-05T10:00:00.000"});
         q.where({.field = "createdAt", .isLessThanOrEqualTo = "2024-03-12T10:00:00.000"});
         q.orderBy("createdAt").descending();
       }},
      {"text search", [](Query& q) { q.search({"saleNumber", "userName"}, "an"); }},
      {"text search, accents and numbers", [](Query& q) { q.search({"userName", "total"}, "ÂN"); }},
      {"order with absent values", [](Query& q) { q.orderBy("customerId"); }},
      {"order by texts that hold numbers", [](Query& q) { q.orderBy("saleNumber").limit(7); }},
      {"limit 0", [](Query& q) { q.limit(0); }},
  };
  for (const auto& c : queries) {
    RemoteQuery remoteQuery("sales", remote.client);
    LocalQuery localQuery("sales", opener);
    c.build(remoteQuery);
    c.build(localQuery);
    const std::vector<Map> expected = awaitTask(localQuery.get());
    EXPECT_EQ(awaitTask(remoteQuery.get()), expected) << c.name;
  }
  RemoteQuery remoteFirst("sales", remote.client);
  LocalQuery localFirst("sales", opener);
  remoteFirst.where({.field = "userId", .isEqualTo = "u3"});
  localFirst.where({.field = "userId", .isEqualTo = "u3"});
  EXPECT_EQ(awaitTask(remoteFirst.first()), awaitTask(localFirst.first()));

  // The data layer's other reads.
  std::vector<Map> all;
  for (const vorn::Value& v : local->values()) all.push_back(v.asMap());
  EXPECT_EQ(awaitTask(remote.client.getAll("sales")), all);
  EXPECT_EQ(awaitTask(remote.client.count("sales")), 30);
  const std::vector<Map> newest(all.rbegin(), all.rbegin() + 7);
  EXPECT_EQ(awaitTask(remote.client.paginate("sales", 7)), newest);
  EXPECT_EQ(awaitTask(remote.client.paginate("sales", 100)).size(), 30u);

  RemoteQuery negative("sales", remote.client);
  negative.limit(-1);
  try {
    awaitTask(negative.get());
    ADD_FAILURE() << "a negative limit must fail";
  } catch (const LanClientError& e) {
    EXPECT_EQ(e.status(), 500);
  }
}

template <typename T>
std::string failureOf(QCoro::Task<T> task) {
  try {
    awaitTask(std::move(task));
  } catch (const LanClientError& e) {
    return e.what();
  }
  return "no failure";
}

TEST_F(LanTwoProcessTest, FailuresReadAsDocumented) {
  WatchingClient wrongKey(port(), "not-the-key");
  EXPECT_EQ(failureOf(wrongKey.client.get("items", "k1")),
            R"(LanClient.get failed [403]: {"error":"Unauthorized"})");
  EXPECT_EQ(failureOf(wrongKey.client.getAll("items")),
            R"(LanClient.getAll failed [403]: {"error":"Unauthorized"})");
  EXPECT_EQ(failureOf(wrongKey.client.put("items", "k1", Map{})),
            R"(LanClient.put failed [403]: {"error":"Unauthorized"})");

  WatchingClient client(port());
  EXPECT_EQ(awaitTask(client.client.get("items", "absent")), std::nullopt);
  EXPECT_EQ(failureOf(client.client.count("settings")),
            R"(LanClient.count failed [404]: {"error":"not found"})");
  EXPECT_EQ(failureOf(client.client.remove("settings", "k")),
            R"(LanClient.delete failed [404]: {"error":"not found"})");
  EXPECT_EQ(failureOf(client.client.query("items", Map{{"conditions", 5}})).substr(0, 29),
            "LanClient.query failed [500]:");

  EXPECT_TRUE(awaitTask(client.client.ping("127.0.0.1", port(), kTestKey)));
  EXPECT_FALSE(awaitTask(client.client.ping("127.0.0.1", port(), "not-the-key")));
  EXPECT_FALSE(awaitTask(client.client.ping("127.0.0.1", freeLoopbackPort(), kTestKey)));
  EXPECT_FALSE(awaitTask(client.client.ping("not a host", port(), kTestKey)));

  // A server that accepts and never answers: the request's time-out ends it.
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  LanClient impatient;
  LanClient::Options options;
  options.requestTimeoutMs = 300;
  impatient.setOptions(options);
  impatient.configure("127.0.0.1", silent.serverPort(), kTestKey);
  EXPECT_EQ(failureOf(impatient.get("items", "k1")), "LanClient.get: no reply within 300 ms");

  // A redirect does not take the key anywhere else.
  QTcpServer elsewhere;
  ASSERT_TRUE(elsewhere.listen(QHostAddress::LocalHost, 0));
  int visits = 0;
  QObject::connect(&elsewhere, &QTcpServer::newConnection, [&] { ++visits; });
  QTcpServer redirecting;
  ASSERT_TRUE(redirecting.listen(QHostAddress::LocalHost, 0));
  QObject::connect(&redirecting, &QTcpServer::newConnection, [&] {
    QTcpSocket* socket = redirecting.nextPendingConnection();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
      socket->readAll();
      socket->write(QString("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:%1/api/items/k1\r\n"
                            "Content-Length: 5\r\n\r\nmoved")
                        .arg(elsewhere.serverPort())
                        .toUtf8());
    });
  });
  LanClient redirected;
  redirected.configure("127.0.0.1", redirecting.serverPort(), kTestKey);
  EXPECT_EQ(failureOf(redirected.get("items", "k1")), "LanClient.get failed [302]: moved");
  spin(50);
  EXPECT_EQ(visits, 0);

  server_->kill();
  const std::string refused = failureOf(client.client.put("items", "k1", Map{}));
  EXPECT_EQ(refused.substr(0, 15), "LanClient.put: ") << refused;
}

TEST_F(LanTwoProcessTest, BadInputChangesNothingAndTheServerStaysUp) {
  WatchingClient watcher(port());
  ASSERT_TRUE(watcher.connectAndWait());
  const std::string key = kTestKey;
  const std::string auth = "Authorization: Bearer " + key + "\r\n";
  auto post = [&](const std::string& target, const std::string& body, const std::string& headers) {
    return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  auto get = [&](const std::string& method, const std::string& target, const std::string& headers) {
    return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
  };
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "[";
  deep += std::string(300, ']');
  const std::string upgrade =
      "Connection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";

  const struct {
    const char* name;
    std::string request;
    int status;
    std::string body;  // the whole body, or its start when it ends with "..."
    bool closes;
  } cases[] = {
      {"no key", get("GET", "/api/items", ""), 403, R"({"error":"Unauthorized"})", true},
      {"bearer in lower case", get("GET", "/api/items", "Authorization: bearer " + key + "\r\n"), 403,
       R"({"error":"Unauthorized"})", true},
      {"another key of the same length",
       get("GET", "/api/items", "Authorization: Bearer " + std::string(key.size(), 'x') + "\r\n"), 403,
       R"({"error":"Unauthorized"})", true},
      {"a refused write's body is not read", post("/api/items/k9", std::string(100000, 'x'), ""), 403,
       R"({"error":"Unauthorized"})", true},
      {"unknown box", get("GET", "/api/settings", auth), 404, R"({"error":"not found"})", true},
      {"unknown box written", post("/api/settings/k", "{}", auth), 404, R"({"error":"not found"})", true},
      {"the configuration key read", get("GET", "/api/store/_lan_config", auth), 404,
       R"({"error":"not found"})", true},
      {"the configuration key written", post("/api/store/_lan_config", R"({"mode":"client"})", auth), 404,
       R"({"error":"not found"})", true},
      {"the configuration key deleted", get("DELETE", "/api/store/_lan_config", auth), 404,
       R"({"error":"not found"})", true},
      {"key over 255 bytes", post("/api/items/" + std::string(256, 'k'), "{}", auth), 400,
       R"({"error":"invalid key"})", true},
      {"key not UTF-8", post("/api/items/%FF%FE", "{}", auth), 400, R"({"error":"invalid key"})", true},
      {"malformed JSON", post("/api/items/k9", "{\"a\":", auth), 500, R"({"error":"the body is not a JSON object: ...)",
       false},
      {"not an object", post("/api/items/k9", "[1,2]", auth), 500, R"({"error":"the body is not a JSON object: ...)",
       false},
      {"nested too deeply", post("/api/items/k9", "{\"a\":" + deep + "}", auth), 500,
       R"({"error":"the body is not a JSON object: ...)", false},
      {"query body of the wrong shape", post("/api/items?action=query", R"({"conditions":[5]})", auth), 500,
       R"({"error":...)", false},
      {"unknown action", post("/api/items?action=drop", "{}", auth), 400, R"({"error":"Unknown action"})",
       true},
      {"wrong method", get("PUT", "/api/items/k9", auth), 404, R"({"error":"no such route"})", true},
      {"body over the cap",
       "POST /api/items/k9 HTTP/1.1\r\n" + auth + "Content-Length: 5000000\r\n\r\n" + std::string(1000, 'x'),
       413, R"({"error":"request body too large"})", true},
      {"chunked body", get("POST", "/api/items/k9", auth + "Transfer-Encoding: chunked\r\n"), 501,
       R"({"error":"bodies must carry a Content-Length"})", true},
      {"page 0", get("GET", "/api/items?action=paginate&page=0", auth), 500,
       R"({"error":"page must be 1 or more"})", false},
      {"negative limit", get("GET", "/api/items?action=paginate&page=2&limit=-3", auth), 500,
       R"({"error":"limit must not be negative"})", false},
      {"socket with a wrong token", get("GET", "/ws?token=nope", upgrade), 403, R"({"error":"Unauthorized"})",
       true},
      {"socket token not upgraded", get("GET", "/ws?token=" + key, ""), 400, R"({"error":"...)", true},
      {"socket upgrade without a handshake key",
       get("GET", "/ws?token=" + key, "Connection: Upgrade\r\nUpgrade: websocket\r\n"), 400,
       R"({"error":"malformed web-socket handshake"})", true},
      {"not HTTP", "HELLO\r\n\r\n", 400, R"({"error":"malformed request line"})", true},
      {"head too large", get("GET", "/ping", auth + "X-Fill: " + std::string(20000, 'a') + "\r\n"), 431,
       R"({"error":"request head too large"})", true},
  };

  size_t sentinel = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto files = folderSnapshot(server_->databaseDir());
    const RawReply reply = rawExchange(port(), c.request, true);
    EXPECT_EQ(reply.status, c.status);
    if (c.body.size() > 3 && c.body.substr(c.body.size() - 3) == "...") {
      EXPECT_EQ(reply.body.substr(0, c.body.size() - 3), c.body.substr(0, c.body.size() - 3)) << reply.body;
    } else {
      EXPECT_EQ(reply.body, c.body);
    }
    // A refused request ends its connection; a failure of an authorised
    // one does not.
    EXPECT_EQ(reply.closed, c.closes);
    EXPECT_EQ(folderSnapshot(server_->databaseDir()), files) << "something was written";
    EXPECT_EQ(rawExchange(port(), get("GET", "/ping", auth)).status, 200) << "the server went down";
    // No event came: the next one the watcher hears is the sentinel's.
    const std::string sentinelKey = "n" + std::to_string(sentinel++);
    awaitTask(watcher.client.put("notifications", sentinelKey, Map{}));
    ASSERT_TRUE(watcher.waitForEvents(sentinel));
    EXPECT_EQ(watcher.events.back().key, sentinelKey);
    EXPECT_EQ(watcher.events.size(), sentinel);
  }
  EXPECT_EQ(awaitTask(watcher.client.count("items")), 0);

  // The request log names method, path and status, and never the key.
  const std::string log = server_->logText();
  EXPECT_NE(log.find("LanServer: GET /api/settings -> 404"), std::string::npos) << log.substr(0, 2000);
  EXPECT_NE(log.find("LanServer: GET /ws -> 101"), std::string::npos);
  EXPECT_EQ(log.find(key), std::string::npos);
  EXPECT_EQ(log.find("token"), std::string::npos);
}

// One request on a new blocking connection to 127.0.0.1:port, its reply
// read whole, then the connection closed: the reply's status, 0 for none.
int statusOnFreshConnection(int port, const std::string& request) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const timeval timeout{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<uint16_t>(port));
  server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int status = 0;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0 &&
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
          static_cast<ssize_t>(request.size())) {
    std::string in;
    char chunk[4096];
    while (true) {
      const size_t end = in.find("\r\n\r\n");
      if (end != std::string::npos) {
        const size_t at = in.find("Content-Length: ");
        const size_t length = at == std::string::npos ? 0 : std::stoul(in.substr(at + 16));
        if (in.size() >= end + 4 + length) {
          status = std::stoi(in.substr(9, 3));
          break;
        }
      }
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      in.append(chunk, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return status;
}

// A client that opens a new connection for every request and closes it as
// soon as the reply is read is never turned away, however fast it goes:
// the connections it closed no longer count against its address.
TEST_F(LanTwoProcessTest, BackToBackRequestsOnFreshConnectionsAreAllAnswered) {
  const std::string auth = "Authorization: Bearer " + std::string(kTestKey) + "\r\n";
  const std::string requests[] = {
      "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n" + auth + "\r\n",
      "GET /api/items?action=count HTTP/1.1\r\nHost: 127.0.0.1\r\n" + auth +
          "Connection: close\r\n\r\n",
  };
  std::map<int, int> statuses;
  for (int i = 0; i < 3000; ++i) {
    ++statuses[statusOnFreshConnection(port(), requests[i % 2])];
    // The server's request log is read on, so that it never waits for it.
    if (i % 100 == 99) {
      spin(1);
      server_->logText();
    }
  }
  EXPECT_EQ(statuses, (std::map<int, int>{{200, 3000}}));
}

TEST_F(LanTwoProcessTest, AClientFindsItsServerAgainAndTellsThePagesToReload) {
  WatchingClient watcher(port());
  std::vector<LanConnectionStatus> statuses;
  QObject::connect(&watcher.client, &LanClient::statusChanged,
                   [&](LanConnectionStatus s) { statuses.push_back(s); });
  ASSERT_TRUE(watcher.connectAndWait());

  server_->kill();
  ASSERT_TRUE(waitUntil([&] { return watcher.client.status() == LanConnectionStatus::reconnecting; }));
  spin(500);  // a few attempts fail meanwhile
  EXPECT_EQ(watcher.client.status(), LanConnectionStatus::reconnecting);
  EXPECT_TRUE(watcher.events.empty());

  ServerProcess again(documents_.path(), port());
  ASSERT_TRUE(again.start());
  ASSERT_TRUE(waitUntil([&] { return watcher.client.status() == LanConnectionStatus::connected; }));
  EXPECT_EQ(statuses, (std::vector<LanConnectionStatus>{LanConnectionStatus::connected,
                                                        LanConnectionStatus::reconnecting,
                                                        LanConnectionStatus::connected}));
  // Every box is reported changed: the pages reload what they missed.
  ASSERT_TRUE(watcher.waitForEvents(OfflineDB::boxNames().size()));
  for (size_t i = 0; i < OfflineDB::boxNames().size(); ++i) {
    EXPECT_EQ(watcher.events[i], (LanEvent{.event = LanEventType::put, .box = OfflineDB::boxNames()[i]}));
  }
  awaitTask(watcher.client.put("notifications", "after", Map{}));
  ASSERT_TRUE(watcher.waitForEvents(OfflineDB::boxNames().size() + 1));
  EXPECT_EQ(watcher.events.back().key, "after");

  // After disconnect, the end of the server starts no new attempt.
  watcher.client.disconnect();
  EXPECT_EQ(watcher.client.status(), LanConnectionStatus::disconnected);
  again.kill();
  spin(600);
  EXPECT_EQ(watcher.client.status(), LanConnectionStatus::disconnected);
}

TEST_F(LanTwoProcessTest, AServerWithoutAKeyMakesOneStoresItAndKeepsIt) {
  server_->kill();
  QTemporaryDir fresh;
  const int freshPort = freeLoopbackPort();
  {
    ServerProcess keyless(fresh.path(), freshPort, "");
    ASSERT_TRUE(keyless.start());
    EXPECT_EQ(rawExchange(freshPort, "GET /ping HTTP/1.1\r\nAuthorization: Bearer \r\n\r\n").status, 403);
  }
  std::string stored;
  {
    vorn::Vorn engine;
    engine.init((fresh.path() + "/Sorvanta/database/vorn").toStdString());
    const std::optional<vorn::Value> config = engine.openBox("store")->get("_lan_config");
    ASSERT_TRUE(config.has_value());
    stored = config->asMap().find(std::string_view("lanKey"))->asString();
  }
  EXPECT_EQ(stored.size(), 64u);
  EXPECT_EQ(stored.find_first_not_of("0123456789abcdef"), std::string::npos);

  ServerProcess restarted(fresh.path(), freshPort, "");
  ASSERT_TRUE(restarted.start());
  WatchingClient client(freshPort, stored);
  EXPECT_TRUE(awaitTask(client.client.ping("127.0.0.1", freshPort, stored)));
  EXPECT_EQ(restarted.logText().find(stored), std::string::npos);
}

}  // namespace
}  // namespace sorvanta::testing
