// The batch request of the LAN API (lan_api.h): a client PC's batch of
// record writes, applied by the server as the data layer applies one on its
// own store (record_writes.h).
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "data/record_writes.h"
#include "lan/lan_api.h"

namespace sorvanta {

LanApi::Result LanApi::batch(const HttpRequest& request) {
  std::vector<RecordWrite> writes;
  try {
    writes = decodeRecordWrites(request.body);
  } catch (const std::exception& e) {
    return {.response = jsonError(400, std::string("the batch body is not a list of writes: ") + e.what())};
  }
  if (writes.size() > kMaxBatchWrites) {
    return {.response = jsonError(400, "a batch holds at most " + std::to_string(kMaxBatchWrites) + " writes")};
  }
  // Every write must be one that the single-record routes would take.
  for (const RecordWrite& w : writes) {
    if (!isServedBox(w.box) || w.key == kHiddenKey) return {.response = jsonResponse(404, R"({"error":"not found"})")};
    if (!isValidKey(w.key)) return {.response = jsonError(400, "invalid key")};
    if (w.value) {
      if (std::optional<HttpResponse> refusal = refusalOfRecord(w.box, *w.value)) {
        return {.response = std::move(*refusal)};
      }
    }
  }
  try {
    std::vector<LanEvent> events = applyRecordWrites(opener_, writes);
    return {.response = jsonResponse(200, R"({"ok":true})"), .batchEvents = std::move(events)};
  } catch (const WriteConflict& conflict) {
    return {.response = jsonResponse(409, encodeWriteConflict(conflict))};
  }
}

}  // namespace sorvanta
