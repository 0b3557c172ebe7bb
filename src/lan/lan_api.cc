#include "lan/lan_api.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <stdexcept>

#include "data/box_gate.h"
#include "data/json_codec.h"
#include "data/offline_db.h"
#include "data/query.h"
#include "data/query_bounds.h"
#include "data/record_error.h"
#include "data/record_kinds.h"
#include "lan/box_replies.h"
#include "lan/lan_key.h"
#include "store/utf8.h"

namespace sorvanta {
namespace {

constexpr size_t kMaxKeyBytes = 255;

HttpResponse notFound() { return jsonResponse(404, R"({"error":"not found"})"); }

LanApi::Screening respond(HttpResponse response) {
  return {.kind = LanApi::Screening::Kind::kRespond, .response = std::move(response)};
}

// A backup or a restore holds the boxes closed: the client is told to come
// back, and nothing is read or written meanwhile.
LanApi::Screening gateOpen() {
  if (BoxGate::isClosed()) return respond(jsonError(503, BoxesClosedError().what()));
  return {};
}

// The values of a box as the API serves them, in key order: every value but
// the one under the hidden key.
class ServedValues {
 public:
  explicit ServedValues(const vorn::Box& box) : box_(box), size_(box.length()) {
    if (!box.view(std::string(LanApi::kHiddenKey))) return;
    for (size_t i = 0; i < size_; ++i) {
      const vorn::BoxKey& key = box.keyAt(static_cast<int64_t>(i));
      if (key.isString() && key.asString() == LanApi::kHiddenKey) {
        hidden_ = i;
        --size_;
        break;
      }
    }
  }

  size_t size() const { return size_; }
  // The key at served position i.
  const vorn::BoxKey& keyAt(size_t i) const {
    return box_.keyAt(static_cast<int64_t>(hidden_ && i >= *hidden_ ? i + 1 : i));
  }

 private:
  const vorn::Box& box_;
  size_t size_;
  std::optional<size_t> hidden_;
};

// A JSON reply whose list is made as the peer takes it.
HttpResponse jsonListReply(BodyPieces pieces) {
  HttpResponse reply = jsonResponse(200, "");
  reply.pieces = std::move(pieces);
  return reply;
}

// The query parameter as an integer: a decimal number with an optional
// sign; absent or anything else gives the default.
int64_t integerParameter(const HttpRequest& request, std::string_view name, int64_t fallback) {
  const std::optional<std::string> text = request.queryValue(name);
  if (!text || text->empty()) return fallback;
  std::string_view digits = *text;
  if (digits.front() == '+') digits.remove_prefix(1);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() ||
      digits.front() == '+')
    return fallback;
  return value;
}

std::string what(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

LanApi::LanApi(std::string key, BoxOpener opener)
    : key_(std::move(key)), bearer_("Bearer " + key_), opener_(std::move(opener)) {
  if (key_.empty()) throw std::invalid_argument("LanApi: the LAN key must not be empty");
}

// A key the API reads or writes: UTF-8 text without control characters
// (a NUL, say, would end the key early wherever it is taken for C text).
bool LanApi::isValidKey(std::string_view key) {
  return !key.empty() && key.size() <= kMaxKeyBytes && vorn::isValidUtf8(key) &&
         std::none_of(key.begin(), key.end(), [](char c) {
           const auto u = static_cast<unsigned char>(c);
           return u < 0x20 || u == 0x7f;
         });
}

bool LanApi::isServedBox(std::string_view name) {
  const auto& names = OfflineDB::boxNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

LanApi::Route LanApi::routeOf(const HttpRequest& request) {
  const auto& s = request.segments;
  const std::string& m = request.method;
  if (std::any_of(s.begin(), s.end(), [](const std::string& x) { return x.empty(); }))
    return Route::kNone;
  if (s.size() == 1 && m == "GET") {
    if (s[0] == "ping") return Route::kPing;
    if (s[0] == "ws") return Route::kSocket;
  }
  if (s.size() == 1 && m == "POST" && s[0] == "batch") return Route::kBatch;
  if (s.size() == 2 && s[0] == "api") {
    if (m == "GET") return Route::kList;
    if (m == "POST") return Route::kQuery;
  }
  if (s.size() == 3 && s[0] == "api") {
    if (m == "GET") return Route::kGet;
    if (m == "POST") return Route::kPut;
    if (m == "DELETE") return Route::kDelete;
  }
  return Route::kNone;
}

LanApi::Screening LanApi::screen(const HttpRequest& head) const {
  const Route route = routeOf(head);
  if (route == Route::kNone) return respond(jsonError(404, "no such route"));

  if (route == Route::kSocket) {
    if (!lanKeysEqual(head.queryValue("token").value_or(""), key_))
      return respond(jsonResponse(403, R"({"error":"Unauthorized"})"));
    if (!head.upgradeToWebSocket) return respond(jsonError(400, "web-socket upgrade expected"));
    return {.kind = Screening::Kind::kUpgrade};
  }

  if (!lanKeysEqual(head.header("authorization").value_or(""), bearer_))
    return respond(jsonResponse(403, R"({"error":"Unauthorized"})"));
  if (route == Route::kPing) return {};
  if (route == Route::kBatch) return gateOpen();

  if (!isServedBox(head.segments[1])) return respond(notFound());
  if (route == Route::kQuery && head.queryValue("action") != "query") {
    return respond(HttpResponse{
        .status = 400, .body = R"({"error":"Unknown action"})", .contentType = "text/plain; charset=utf-8"});
  }
  if (head.segments.size() == 3) {
    const std::string& key = head.segments[2];
    if (key == kHiddenKey) return respond(notFound());
    if (!isValidKey(key)) return respond(jsonError(400, "invalid key"));
  }
  return gateOpen();
}

LanApi::Result LanApi::handle(const HttpRequest& request) {
  Screening screening = screen(request);
  if (screening.kind == Screening::Kind::kRespond) return {.response = std::move(screening.response)};
  if (screening.kind == Screening::Kind::kUpgrade)
    return {.response = jsonError(400, "web-socket upgrade expected")};
  try {
    switch (routeOf(request)) {
      case Route::kPing:
        return {.response = jsonResponse(200, R"({"status":"ok"})")};
      case Route::kList:
        return list(request.segments[1], request);
      case Route::kQuery:
        return query(request.segments[1], request);
      case Route::kGet:
        return get(request.segments[1], request.segments[2]);
      case Route::kPut:
        return put(request.segments[1], request.segments[2], request);
      case Route::kDelete:
        return remove(request.segments[1], request.segments[2]);
      case Route::kBatch:
        return batch(request);
      default:
        return {.response = jsonError(404, "no such route")};
    }
  } catch (...) {
    return {.response = jsonError(500, what(std::current_exception()))};
  }
}

LanApi::Result LanApi::list(const std::string& box, const HttpRequest& request) {
  const auto b = opener_(box);
  const ServedValues values(*b);
  const std::string action = request.queryValue("action").value_or("");
  const auto count = static_cast<int64_t>(values.size());

  if (action == "count")
    return {.response = jsonResponse(200, R"({"count":)" + std::to_string(count) + "}")};

  if (action == "paginate") {
    const int64_t page = integerParameter(request, "page", 1);
    const int64_t limit = integerParameter(request, "limit", 100);
    if (page < 1) return {.response = jsonError(500, "page must be 1 or more")};
    if (limit < 0 && page > 1) return {.response = jsonError(500, "limit must not be negative")};
    // skip = limit * (page - 1); a product beyond the 64-bit range skips
    // past every value.
    int64_t skip = 0;
    if (__builtin_mul_overflow(limit, page - 1, &skip) || skip >= count)
      return {.response = jsonResponse(200, "[]")};
    // The last position to visit: count - page * limit, clamped into 0 to
    // count; a product or difference beyond the 64-bit range is clamped
    // too (a negative limit visits nothing, a huge one reaches position 0).
    int64_t pageEnd = 0;  // page * limit
    int64_t last = 0;
    if (__builtin_mul_overflow(page, limit, &pageEnd)) {
      last = limit < 0 ? count : 0;
    } else if (int64_t rest = 0; __builtin_sub_overflow(count, pageEnd, &rest)) {
      last = pageEnd < 0 ? count : 0;
    } else {
      last = std::clamp<int64_t>(rest, 0, count);
    }
    const int64_t first = count - 1 - skip;
    if (first < last) return {.response = jsonResponse(200, "[]")};
    return {.response = jsonListReply(valuesNewestFirst(b, std::string(kHiddenKey),
                                                        values.keyAt(static_cast<size_t>(first)),
                                                        first - last + 1))};
  }

  return {.response = jsonListReply(valuesInKeyOrder(b, std::string(kHiddenKey)))};
}

LanApi::Result LanApi::query(const std::string& box, const HttpRequest& request) {
  vorn::Map body;
  try {
    body = decodeJsonMap(request.body);
  } catch (const JsonError& e) {
    return {.response = jsonError(500, std::string("the query body is not a JSON object: ") + e.what())};
  }
  std::unique_ptr<LocalQuery> query = LocalQuery::fromBody(box, opener_, body);
  try {
    checkQueryBounds(*query);
  } catch (const QueryTooLarge& e) {
    return {.response = jsonError(400, e.what())};
  }
  query->hideKey(std::string(kHiddenKey));
  std::vector<vorn::BoxKey> keys = query->selectKeys();
  return {.response =
              jsonListReply(selectedValues(opener_(box), std::move(query), std::move(keys)))};
}

LanApi::Result LanApi::get(const std::string& box, const std::string& key) {
  const std::optional<vorn::Value> v = opener_(box)->get(key);
  if (!v || v->isNull()) return {.response = notFound()};
  if (!v->isMap()) return {.response = jsonError(500, "the stored value is not a map")};
  return {.response = jsonResponse(200, encodeJson(*v))};
}

std::optional<HttpResponse> LanApi::refusalOfRecord(const std::string& box,
                                                    const vorn::Map& record) {
  if (encodeJson(record).size() > kMaxRecordBytes) {
    return jsonError(
        413, "a record holds at most " + std::to_string(kMaxRecordBytes) + " bytes of JSON");
  }
  try {
    checkRecordOfBox(box, record);
  } catch (const RecordTypeError& e) {
    return jsonError(400, std::string("not a record of box \"") + box + "\": " + e.what());
  }
  return std::nullopt;
}

LanApi::Result LanApi::put(const std::string& box, const std::string& key,
                           const HttpRequest& request) {
  vorn::Map map;
  try {
    map = decodeJsonMap(request.body);
  } catch (const JsonError& e) {
    return {.response = jsonError(500, std::string("the body is not a JSON object: ") + e.what())};
  }
  if (std::optional<HttpResponse> refusal = refusalOfRecord(box, map))
    return {.response = std::move(*refusal)};
  opener_(box)->put(key, map);
  return {.response = jsonResponse(200, R"({"ok":true})"),
          .event = LanEvent{.event = LanEventType::put, .box = box, .key = key, .data = std::move(map)}};
}

LanApi::Result LanApi::remove(const std::string& box, const std::string& key) {
  opener_(box)->deleteKey(key);
  return {.response = jsonResponse(200, R"({"ok":true})"),
          .event = LanEvent{.event = LanEventType::delete_, .box = box, .key = key}};
}

}  // namespace sorvanta
