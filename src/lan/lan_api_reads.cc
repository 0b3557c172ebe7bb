// The server reads of the LAN API (data/server_reads.h): the body read as
// a JSON object, the registered read run over the server's boxes, its map
// the answer.
#include <string>

#include "data/json_codec.h"
#include "data/server_reads.h"
#include "lan/lan_api.h"

namespace sorvanta {

LanApi::Result LanApi::serverRead(const std::string& box, const HttpRequest& request) {
  const ServerRead* read = findServerRead(box, request.queryValue("action").value_or(""));
  if (read == nullptr) return {.response = jsonError(400, "Unknown action")};
  vorn::Map body;
  try {
    body = decodeJsonMap(request.body);
  } catch (const JsonError& e) {
    return {.response = jsonError(400, std::string("the body is not a JSON object: ") + e.what())};
  }
  try {
    return {.response = jsonResponse(200, encodeJson((*read)(body, opener_)))};
  } catch (const ServerReadRefused& e) {
    return {.response = jsonError(400, e.what())};
  }
}

}  // namespace sorvanta
