// The LAN API's routes without a network: pages of newest values, the
// hidden configuration key, and the order in which a request is checked.
#include "lan/lan_api.h"

#include <gtest/gtest.h>

#include <string>

#include "data/app_boxes.h"
#include "data/catalog_records.h"
#include "data/json_codec.h"
#include "data/sales_records.h"
#include "store/vorn.h"

namespace sorvanta {
namespace {

constexpr char kKey[] = "k3y";

vorn::BoxOptions inMemory() {
  vorn::BoxOptions options;
  options.memoryBytes = vorn::Bytes{};
  return options;
}

class LanApiTest : public ::testing::Test {
 protected:
  LanApiTest()
      : api_(kKey, [this](const std::string& name) {
          ++opened_;
          if (engine_.isOpen(name)) return engine_.box(name);
          return engine_.openBox(name, inMemory());
        }) {
    testing::useApplicationBoxes();
  }

  // A request as the transport hands it over, with the right key unless
  // `auth` says otherwise.
  HttpRequest request(const std::string& method, const std::string& target,
                      std::string body = {}, const char* auth = "Bearer k3y") {
    const std::string head = method + " " + target + " HTTP/1.1\r\nAuthorization: " + auth + "\r\n\r\n";
    HttpRequest r = parseRequestHead(head, {}).request;
    r.body = std::move(body);
    return r;
  }

  // Puts n maps with keys s00 .. s<n-1> (key order is creation order)
  // into a box of no record kind, which takes any map.
  void fillNotes(int n) {
    for (int i = 0; i < n; ++i) {
      const std::string key = (i < 10 ? "s0" : "s") + std::to_string(i);
      ASSERT_EQ(handled(request("POST", "/api/notifications/" + key,
                                R"({"n":)" + std::to_string(i) + "}"))
                    .response.status,
                200);
    }
  }

  // The API's answer to a request, a body made in pieces made whole.
  LanApi::Result handled(const HttpRequest& r) {
    LanApi::Result result = api_.handle(r);
    if (result.response.pieces) {
      result.response.body = wholeBody(result.response);
      result.response.pieces = nullptr;
    }
    return result;
  }

  // A category as the pages store it, in its JSON form.
  static std::string categoryJson(const std::string& id, const std::string& name = "Drinks") {
    return encodeJson(Category{.id = id, .storeId = "s", .name = name}.toJson());
  }

  vorn::Vorn engine_;
  int opened_ = 0;
  LanApi api_;
};

TEST_F(LanApiTest, PagesAreNewestFirst) {
  fillNotes(25);
  const struct {
    const char* query;
    const char* body;
  } cases[] = {
      {"action=paginate&page=2&limit=10",
       R"([{"n":14},{"n":13},{"n":12},{"n":11},{"n":10},{"n":9},{"n":8},{"n":7},{"n":6},{"n":5}])"},
      {"action=paginate&page=3&limit=10", R"([{"n":4},{"n":3},{"n":2},{"n":1},{"n":0}])"},
      {"action=paginate&page=4&limit=10", "[]"},
      {"action=paginate&limit=2", R"([{"n":24},{"n":23}])"},        // page 1
      {"action=paginate&page=x&limit=1", R"([{"n":24}])"},          // page 1
      {"action=paginate&page=1&limit=0", "[]"},
      {"action=paginate&page=1&limit=-5", "[]"},
      {"action=paginate&page=9223372036854775807&limit=9223372036854775807", "[]"},
      // A negative limit visits nothing, however far below zero.
      {"action=paginate&page=1&limit=-9223372036854775808", "[]"},
      {"action=paginate&limit=-9223372036854775808", "[]"},
      {"action=paginate&page=3&limit=4611686018427387904", "[]"},
      {"action=count", R"({"count":25})"},
  };
  for (const auto& c : cases) {
    const HttpResponse r =
        handled(request("GET", std::string("/api/notifications?") + c.query)).response;
    EXPECT_EQ(r.status, 200) << c.query;
    EXPECT_EQ(r.body, c.body) << c.query;
  }
  // A limit beyond the count keeps all 25, however large.
  for (const char* huge : {"9223372036854775807", "4611686018427387904"}) {
    const std::string body =
        handled(
            request("GET", std::string("/api/notifications?action=paginate&page=1&limit=") + huge))
            .response.body;
    EXPECT_EQ(decodeJson(body).asList().size(), 25u) << huge;
  }
  // A limit that is not a number is 100: every one of the 25, newest first.
  const std::string all =
      handled(request("GET", "/api/notifications?action=paginate&limit=abc")).response.body;
  EXPECT_EQ(decodeJson(all).asList().size(), 25u);
  EXPECT_EQ(all.substr(0, 9), R"([{"n":24})");
  // Any other action lists every value in key order.
  EXPECT_EQ(handled(request("GET", "/api/notifications?action=other")).response.body.substr(0, 8),
            R"([{"n":0})");
  for (const char* bad : {"action=paginate&page=0", "action=paginate&page=-1",
                          "action=paginate&page=2&limit=-1",
                          "action=paginate&page=2&limit=-9223372036854775808",
                          "action=paginate&page=-9223372036854775808&limit=-1"}) {
    const HttpResponse r =
        handled(request("GET", std::string("/api/notifications?") + bad)).response;
    EXPECT_EQ(r.status, 500) << bad;
    EXPECT_EQ(r.contentType, "application/json") << bad;
  }
}

TEST_F(LanApiTest, AQueryLimitBeyond64BitsKeepsEverything) {
  fillNotes(3);
  for (const char* limit : {"1e300", "9.3e18", "9300000000000000000"}) {
    const HttpResponse r = handled(request("POST", "/api/notifications?action=query",
                                           std::string(R"({"limit":)") + limit + "}"))
                               .response;
    EXPECT_EQ(r.status, 200) << limit;
    EXPECT_EQ(r.body, R"([{"n":0},{"n":1},{"n":2}])") << limit;
  }
}

TEST_F(LanApiTest, TheConfigurationKeyIsNeverServed) {
  auto store = engine_.openBox("store", inMemory());
  store->put("0001", vorn::Map{{"name", "Shop"}});
  store->put(std::string(LanApi::kHiddenKey), vorn::Map{{"mode", "server"}, {"lanKey", kKey}});
  store->put("zzz", vorn::Map{{"name", "Later"}});
  const struct {
    const char* method;
    const char* target;
    int status;
    const char* body;
  } cases[] = {
      {"GET", "/api/store", 200, R"([{"name":"Shop"},{"name":"Later"}])"},
      {"GET", "/api/store?action=count", 200, R"({"count":2})"},
      {"GET", "/api/store?action=paginate&page=1&limit=5", 200, R"([{"name":"Later"},{"name":"Shop"}])"},
      {"GET", "/api/store?action=paginate&page=2&limit=1", 200, R"([{"name":"Shop"}])"},
      {"GET", "/api/store/_lan_config", 404, R"({"error":"not found"})"},
      {"POST", "/api/store/_lan_config", 404, R"({"error":"not found"})"},
      {"DELETE", "/api/store/_lan_config", 404, R"({"error":"not found"})"},
      {"POST", "/api/items/_lan_config", 404, R"({"error":"not found"})"},
  };
  for (const auto& c : cases) {
    const LanApi::Result r = handled(request(c.method, c.target, R"({"mode":"client"})"));
    EXPECT_EQ(r.response.status, c.status) << c.method << " " << c.target;
    EXPECT_EQ(r.response.body, c.body) << c.method << " " << c.target;
    EXPECT_FALSE(r.event) << c.target;
  }
  // A query that every map matches (the configuration lacks "name").
  const HttpResponse q = handled(request("POST", "/api/store?action=query",
                                         R"({"conditions":[{"field":"name","isNull":false}]})"))
                             .response;
  EXPECT_EQ(q.body, R"([{"name":"Shop"},{"name":"Later"}])");
  const HttpResponse all = handled(request("POST", "/api/store?action=query", "{}")).response;
  EXPECT_EQ(all.body.find("lanKey"), std::string::npos);
  EXPECT_EQ(store->get(std::string(LanApi::kHiddenKey))->asMap().find(std::string_view("mode"))->asString(),
            "server");
}

TEST_F(LanApiTest, TheCallerIsCheckedFirstAndNothingIsOpenedForARefusedRequest) {
  const struct {
    HttpRequest request;
    int status;
  } cases[] = {
      {request("GET", "/api/settings", "", "Bearer wrong"), 403},
      {request("GET", "/api/settings", "", "bearer k3y"), 403},
      {request("GET", "/api/settings", "", "Bearer k3y2"), 403},
      {request("GET", "/ping", "", ""), 403},
      {request("GET", "/api/settings"), 404},
      {request("GET", "/api/Items"), 404},
      {request("GET", "/api/items/" + std::string(256, 'a')), 400},
      {request("POST", "/api/items/%C3%28", "{}"), 400},
      {request("GET", "/api/items/a%00b"), 400},
      {request("POST", "/api/items/a%0Ab", "{}"), 400},
      {request("DELETE", "/api/items/%7F"), 400},
      {request("POST", "/api/items?action=nope", "{}"), 400},
      {request("PUT", "/api/items/k", "{}"), 404},
      {request("GET", "/api/items/k/more"), 404},
      {request("GET", "/ws?token=wrong", ""), 403},
      {request("GET", "/ws?token=k3y", ""), 400},  // not an upgrade
  };
  for (const auto& c : cases) {
    const LanApi::Screening s = api_.screen(c.request);
    EXPECT_EQ(s.kind, LanApi::Screening::Kind::kRespond) << c.request.rawPath;
    EXPECT_EQ(s.response.status, c.status) << c.request.rawPath;
  }
  EXPECT_EQ(opened_, 0);
  EXPECT_FALSE(engine_.isOpen("settings"));

  HttpRequest upgrade = request("GET", "/ws?token=k3y", "", "");
  upgrade.upgradeToWebSocket = true;
  EXPECT_EQ(api_.screen(upgrade).kind, LanApi::Screening::Kind::kUpgrade);
  EXPECT_EQ(api_.screen(request("GET", "/ping")).kind, LanApi::Screening::Kind::kProceed);
  EXPECT_EQ(handled(request("GET", "/ping")).response.body, R"({"status":"ok"})");
}

TEST_F(LanApiTest, WritesAnswerOkAndNameTheirEvent) {
  const LanApi::Result put =
      handled(request("POST", "/api/notifications/k1", R"({"price":50.0,"n":1})"));
  EXPECT_EQ(put.response.body, R"({"ok":true})");
  ASSERT_TRUE(put.event);
  EXPECT_EQ(put.event->event, LanEventType::put);
  EXPECT_EQ(encodeJson(*put.event->data), R"({"price":50.0,"n":1})");
  EXPECT_EQ(handled(request("GET", "/api/notifications/k1")).response.body,
            R"({"price":50.0,"n":1})");

  for (const char* gone : {"k1", "never-there"}) {
    const LanApi::Result del =
        handled(request("DELETE", std::string("/api/notifications/") + gone));
    EXPECT_EQ(del.response.body, R"({"ok":true})");
    ASSERT_TRUE(del.event);
    EXPECT_EQ(del.event->event, LanEventType::delete_);
    EXPECT_EQ(del.event->key, gone);
    EXPECT_FALSE(del.event->data);
  }
  EXPECT_EQ(handled(request("GET", "/api/notifications/k1")).response.status, 404);

  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "{\"a\":";
  deep += "1" + std::string(200, '}');
  for (const std::string& body : {std::string("{oops"), std::string("[1]"), std::string("\"x\""), deep}) {
    const LanApi::Result r = handled(request("POST", "/api/notifications/k2", body));
    EXPECT_EQ(r.response.status, 500) << body.substr(0, 10);
    EXPECT_FALSE(r.event);
  }
  EXPECT_EQ(engine_.box("notifications")->length(), 0u);
}

// A sale as the counter stores it, with n lines whose names are 100
// characters long.
Sale saleOfLines(const std::string& id, int n) {
  Sale sale{.id = id,
            .saleNumber = "260316-K4Q",
            .storeId = "st",
            .shiftId = "sh",
            .userId = "u1",
            .userName = "Ana",
            .payments = {{"cash", "Cash", 12.5}},
            .subtotal = 12.5,
            .total = 12.5};
  for (int i = 0; i < n; ++i) {
    sale.items.push_back(SaleItem{.id = "5f00000000000000000" + std::to_string(10000 + i),
                                  .productId = "5f0000000000000000000abc",
                                  .itemName = std::string(100, 'x'),
                                  .price = 12.5,
                                  .quantity = 1});
  }
  return sale;
}

// What a client may store is a record that its box's pages can read, of
// at most kMaxRecordBytes of JSON; anything else is refused, by itself or
// as part of a batch, with nothing written and no event.
TEST_F(LanApiTest, OnlyRecordsThatThePagesCanReadAreStored) {
  const std::string sale = encodeJson(saleOfLines("s1", 20).toJson());
  std::string stringNumbers = sale;
  stringNumbers.replace(stringNumbers.find(R"("total":12.5)"), 12, R"("total":"12.5")");
  const std::string largestSale = encodeJson(saleOfLines("s2", 1000).toJson());
  Customer big{.id = "c1", .storeId = "st", .name = "Ana"};
  for (auto* text : {&big.email, &big.phone, &big.address, &big.city, &big.state, &big.country,
                     &big.postalCode, &big.notes}) {
    *text = std::string(150'000, 'a');
  }
  const std::string bigCustomer = encodeJson(big.toJson());
  ASSERT_GT(bigCustomer.size(), LanApi::kMaxRecordBytes);
  EXPECT_LT(sale.size(), 8'000u);
  EXPECT_LT(largestSale.size(), LanApi::kMaxRecordBytes / 3);

  const auto batchOf = [](const std::string& box, const std::string& key,
                          const std::string& value) {
    return R"({"writes":[{"box":"notifications","key":"n1","value":{}},{"box":")" + box +
           R"(","key":")" + key + R"(","value":)" + value + "}]}";
  };
  const struct {
    const char* name;
    HttpRequest request;
    int status;
    const char* mentions;  // in the refusal
  } cases[] = {
      {"a sale", request("POST", "/api/sales/s1", sale), 200, ""},
      {"a sale of 1,000 lines", request("POST", "/api/sales/s2", largestSale), 200, ""},
      {"any map where no kind is kept", request("POST", "/api/notifications/n2", R"({"x":[1]})"),
       200, ""},
      {"a sale whose numbers are texts", request("POST", "/api/sales/s3", stringNumbers), 400,
       R"(\"total\" must be a number)"},
      {"a sale in the products", request("POST", "/api/items/s3", sale), 400, "Item:"},
      {"an empty map", request("POST", "/api/customers/c0", "{}"), 400, R"(\"id\" is missing)"},
      {"a customer over the cap", request("POST", "/api/customers/c1", bigCustomer), 413,
       "at most"},
      {"a batch with a sale whose numbers are texts",
       request("POST", "/batch", batchOf("sales", "s3", stringNumbers)), 400,
       R"(\"total\" must be a number)"},
      {"a batch with a customer over the cap",
       request("POST", "/batch", batchOf("customers", "c1", bigCustomer)), 413, "at most"},
  };
  size_t stored = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LanApi::Result r = handled(c.request);
    EXPECT_EQ(r.response.status, c.status) << r.response.body.substr(0, 200);
    EXPECT_NE(r.response.body.find(c.mentions), std::string::npos)
        << r.response.body.substr(0, 200);
    if (c.status == 200) {
      ++stored;
      continue;
    }
    EXPECT_FALSE(r.event);
    EXPECT_TRUE(r.batchEvents.empty());
  }
  size_t held = 0;
  for (const char* box : {"sales", "items", "customers", "notifications"}) {
    if (engine_.isOpen(box)) held += engine_.box(box)->length();
  }
  EXPECT_EQ(held, stored);
}

TEST_F(LanApiTest, AQueryBeyondItsBoundsIsRefusedBeforeItRuns) {
  fillNotes(3);
  const auto repeat = [](const std::string& item, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
    return out;
  };
  const struct {
    std::string body;
    int status;
  } cases[] = {
      {R"({"conditions":[)" + repeat(R"({"field":"n","isGreaterThan":-1})", 16) + "]}", 200},
      {R"({"conditions":[)" + repeat(R"({"field":"n","isGreaterThan":-1})", 17) + "]}", 400},
      {R"({"contains":[{"fields":[)" + repeat(R"("n")", 8) + R"(],"query":""}]})", 200},
      {R"({"contains":[{"fields":[)" + repeat(R"("n")", 9) + R"(],"query":""}]})", 400},
      {R"({"conditions":[{"field":"n","whereIn":[)" + repeat("1", 1000) + "]}]}", 200},
      {R"({"conditions":[{"field":"n","whereIn":[)" + repeat("1", 1001) + "]}]}", 400},
  };
  for (const auto& c : cases) {
    const HttpResponse r =
        handled(request("POST", "/api/notifications?action=query", c.body)).response;
    EXPECT_EQ(r.status, c.status) << c.body.substr(0, 60);
    if (c.status == 400) {
      EXPECT_NE(r.body.find("Query too large"), std::string::npos) << r.body;
    }
  }
}

TEST_F(LanApiTest, ABatchIsStoredWholeOrRefusedWhole) {
  ASSERT_EQ(handled(request("POST", "/api/notifications/a", R"({"n":1})")).response.status, 200);
  const std::string category = categoryJson("c1");
  const std::string batch =
      R"({"writes":[{"box":"notifications","key":"a","value":{"n":2},"expected":{"n":1}},)"
      R"({"box":"categories","key":"c1","value":)" +
      category +
      R"(,"expected":null},)"
      R"({"box":"notifications","key":"zz","delete":true}]})";
  const LanApi::Result stored = handled(request("POST", "/batch", batch));
  EXPECT_EQ(stored.response.status, 200);
  EXPECT_EQ(stored.response.body, R"({"ok":true})");
  ASSERT_EQ(stored.batchEvents.size(), 3u);
  EXPECT_EQ(stored.batchEvents[0], (LanEvent{.event = LanEventType::put,
                                             .box = "notifications",
                                             .key = "a",
                                             .data = vorn::Map{{"n", 2}}}));
  EXPECT_EQ(stored.batchEvents[2],
            (LanEvent{.event = LanEventType::delete_, .box = "notifications", .key = "zz"}));
  EXPECT_EQ(handled(request("GET", "/api/categories/c1")).response.body, category);

  // The same reads are stale now: 409 with the record stored, nothing written.
  const LanApi::Result stale = handled(request("POST", "/batch", batch));
  EXPECT_EQ(stale.response.status, 409);
  EXPECT_EQ(stale.response.body,
            R"({"error":"conflict","box":"notifications","key":"a","stored":{"n":2}})");
  EXPECT_TRUE(stale.batchEvents.empty());

  const struct {
    HttpRequest request;
    int status;
  } refused[] = {
      {request("POST", "/batch", R"({"writes":[{"box":"notifications","key":"s2","value":{}}]})",
               "Bearer no"),
       403},
      {request("POST", "/batch",
               R"({"writes":[{"box":"notifications","key":"s2","value":{}},)"
               R"({"box":"store","key":"_lan_config","value":{}}]})"),
       404},
      {request("POST", "/batch",
               R"({"writes":[{"box":"notifications","key":"s2","value":{}},)"
               R"({"box":"settings","key":"k","value":{}}]})"),
       404},
      {request("POST", "/batch",
               R"({"writes":[{"box":"notifications","key":"s2","value":{},"delete":true}]})"),
       400},
      {request(
           "POST", "/batch",
           R"({"writes":[{"box":"sales","key":")" + std::string(256, 'k') + R"(","value":{}}]})"),
       400},
      {request("POST", "/batch", R"({"writes":{}})"), 400},
      {request("POST", "/batch", "{oops"), 400},
  };
  for (const auto& c : refused) {
    const LanApi::Result r = handled(c.request);
    EXPECT_EQ(r.response.status, c.status) << c.request.body.substr(0, 60);
    EXPECT_TRUE(r.batchEvents.empty());
  }
  EXPECT_EQ(engine_.box("notifications")->length(), 1u);
  EXPECT_FALSE(engine_.isOpen("settings"));
}

}  // namespace
}  // namespace sorvanta
