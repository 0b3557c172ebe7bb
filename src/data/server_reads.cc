#include "data/server_reads.h"

#include <map>
#include <utility>

namespace sorvanta {
namespace {

using Name = std::pair<std::string, std::string>;

std::map<Name, ServerRead, std::less<>>& registeredReads() {
  static std::map<Name, ServerRead, std::less<>> reads;
  return reads;
}

}  // namespace

void setServerRead(std::string box, std::string action, ServerRead read) {
  if (action == "query") throw std::invalid_argument("setServerRead: \"query\" is the query route");
  registeredReads()[{std::move(box), std::move(action)}] = std::move(read);
}

const ServerRead* findServerRead(std::string_view box, std::string_view action) {
  const auto& reads = registeredReads();
  const auto at = reads.find(Name(box, action));
  return at != reads.end() ? &at->second : nullptr;
}

}  // namespace sorvanta
