// Server reads: reads that a client PC has the LAN server make over the
// server's own boxes, for answers far smaller than the records they read
// (a report's figures over a year of sales). A read is named by a box and
// an action: the client sends a JSON object to POST
// /api/<box>?action=<action> (RemoteStore::serverRead), and the server
// answers with the map that the read registered under that name gives.
// The features register their reads when the application is put together,
// on every PC, before any request can come; a name that nothing registered
// is an unknown action to the server. Event loop thread only.
#ifndef SORVANTA_DATA_SERVER_READS_H_
#define SORVANTA_DATA_SERVER_READS_H_

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/local_query.h"
#include "store/value.h"

namespace sorvanta {

// Reads `body` and answers from the boxes that `opener` gives (the
// server's). Must complete before it returns and write nothing. Throws
// ServerReadRefused for a body it does not take; any other error is the
// server's failure.
using ServerRead = std::function<vorn::Map(const vorn::Map& body, const BoxOpener& opener)>;

// A body that a server read does not take; what() says why.
class ServerReadRefused : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Registers `read` under the box and the action, in place of one
// registered before. "query" names the query route and is not taken.
void setServerRead(std::string box, std::string action, ServerRead read);
// The read registered under the names, or null.
const ServerRead* findServerRead(std::string_view box, std::string_view action);

}  // namespace sorvanta

#endif  // SORVANTA_DATA_SERVER_READS_H_
