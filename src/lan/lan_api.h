// LanApi: the routes of the LAN server's HTTP API, answered over the
// server's own boxes. It knows nothing of sockets: the transport hands it a
// request head before the body is read (screen) and the whole request
// afterwards (handle), and sends the reply it gives.
//
//   GET    /ping              {"status":"ok"}
//   GET    /ws?token=<key>    the change socket's upgrade
//   GET    /api/<box>         every value; ?action=count: {"count":n};
//                             ?action=paginate&page=p&limit=l: a page, newest first
//   POST   /api/<box>?action=query   the maps the query body selects
//   GET    /api/<box>/<key>   the map under the key
//   POST   /api/<box>/<key>   stores the body's map: {"ok":true} and a put event
//   DELETE /api/<box>/<key>   deletes the key: {"ok":true} and a delete event
//   POST   /batch             stores a batch of puts and deletes across boxes
//                             all or nothing, each optionally conditional
//                             (data/record_writes.h): {"ok":true} and an
//                             event per write; 409 with the stored record
//                             when a condition fails (nothing written)
//
// A record that a client sends to be stored, by itself or in a batch, is
// refused (nothing of the request written) with 413 when its JSON text is
// over kMaxRecordBytes, and with 400 when it does not read as a record of
// the kind its box holds (data/record_kinds.h), so that no page of any PC
// meets it. A query body beyond the size a client may ask for
// (data/query_bounds.h) is refused with 400 before it runs. While a backup or a restore holds the
// boxes closed (data/box_gate.h), every box route answers 503 and touches
// nothing; /ping still answers.
//
// Every route needs the LAN key ("Authorization: Bearer <key>", or the
// "token" of /ws), compared in constant time; a refused caller gets 403
// before anything else is looked at. Only the application's box names are
// served, and never the key "_lan_config" (which holds this PC's LAN key):
// it is not listed, counted, queried, read, written nor deleted. A request
// that is refused writes nothing and produces no event.
//
// Lists (every value, a page, the maps a query selects) are made as the
// peer reads them (box_replies.h): the reply's response carries their
// pieces, not its body. The box store completes a write before put
// returns, so every other request is answered at once. Used from the event loop thread only.
#ifndef SORVANTA_LAN_LAN_API_H_
#define SORVANTA_LAN_LAN_API_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/local_query.h"
#include "lan/http_message.h"
#include "lan/lan_event.h"

namespace sorvanta {

class LanApi {
 public:
  // The key that no request reaches.
  static constexpr std::string_view kHiddenKey = "_lan_config";

  // key must not be empty (std::invalid_argument). opener gives the open
  // box of a served name, opening it when needed.
  LanApi(std::string key, BoxOpener opener);

  struct Screening {
    enum class Kind { kProceed, kUpgrade, kRespond };
    Kind kind = Kind::kProceed;
    HttpResponse response{};  // kRespond
  };
  // Looks at a request before its body is read. kRespond: the request ends
  // with that reply (no route, refused caller, unknown box, bad key, unknown
  // action, or /ws without an upgrade). kUpgrade: /ws with the right token;
  // the transport performs the web-socket upgrade. kProceed: read the body
  // and call handle.
  Screening screen(const HttpRequest& head) const;

  struct Result {
    HttpResponse response{};
    std::optional<LanEvent> event{};  // to broadcast, after a write
    std::vector<LanEvent> batchEvents{};  // after a batch, in order
  };
  // Answers a whole request that screen let proceed (it screens again).
  // Failures become replies: 400 for a query beyond its bounds, 500 with
  // {"error": ...} for a body that is not the expected JSON, an engine
  // error or a bad page; nothing is written then. Never throws.
  Result handle(const HttpRequest& request);

  // Whether name is one of the application's boxes, exactly.
  static bool isServedBox(std::string_view name);
  // Whether a request may name key: 1 to 255 bytes of UTF-8, no control
  // characters.
  static bool isValidKey(std::string_view key);

  // The most writes one batch request may carry.
  static constexpr size_t kMaxBatchWrites = 10'000;
  // The longest JSON text of one record (as encodeJson writes it) that a
  // client may store. The pages write far less: a sale of 20 lines is about
  // 6 KB, one of 1,000 lines with names of 100 characters about 300 KB; a
  // product whose description holds the 32,767 characters a workbook cell
  // can is at most about 100 KB; a customer imported with each of its nine
  // texts at that length in three-byte characters about 900 KB.
  static constexpr size_t kMaxRecordBytes = 1024 * 1024;

  // The reply that refuses `record` as a write to `box` (413, 400), or none
  // when it may be stored.
  static std::optional<HttpResponse> refusalOfRecord(const std::string& box,
                                                     const vorn::Map& record);

 private:
  enum class Route { kNone, kPing, kSocket, kList, kQuery, kGet, kPut, kDelete, kBatch };
  static Route routeOf(const HttpRequest& request);

  Result list(const std::string& box, const HttpRequest& request);
  Result query(const std::string& box, const HttpRequest& request);
  Result get(const std::string& box, const std::string& key);
  Result put(const std::string& box, const std::string& key, const HttpRequest& request);
  Result remove(const std::string& box, const std::string& key);
  // lan_api_batch.cc
  Result batch(const HttpRequest& request);

  std::string key_;
  std::string bearer_;  // "Bearer " + key
  BoxOpener opener_;
};

}  // namespace sorvanta

#endif  // SORVANTA_LAN_LAN_API_H_
