// The JSON lists that the LAN API answers with, made piece by piece as the
// peer takes them (HttpResponse::pieces): however much a box holds, the
// server keeps a piece of the reply at a time, never the whole list, and
// other requests are answered between pieces.
//
// Each piece reads the box as it is when the piece is made. A value written
// after the reply began is sent as it is then; one deleted meanwhile is
// left out; no key is sent twice, and keys are sent in the list's order. A
// box closed meanwhile (a backup) makes the next piece throw, which ends the
// reply cut short.
#ifndef SORVANTA_LAN_BOX_REPLIES_H_
#define SORVANTA_LAN_BOX_REPLIES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/local_query.h"
#include "lan/http_message.h"
#include "store/box.h"

namespace sorvanta {

// What one piece holds at most, but for a single longer value.
inline constexpr size_t kReplyPieceBytes = 64 * 1024;

// Every value of box in key order, but the one under hiddenKey.
BodyPieces valuesInKeyOrder(std::shared_ptr<vorn::Box> box, std::string hiddenKey);

// `count` keys of box from `first` down, in key order from the last
// (newest first); the hidden key is not counted, and values that are null
// are left out.
BodyPieces valuesNewestFirst(std::shared_ptr<vorn::Box> box, std::string hiddenKey,
                             vorn::BoxKey first, int64_t count);

// The values under keys, in that order, as query selected them: each is
// tested again when it is sent, and left out when it no longer passes.
BodyPieces selectedValues(std::shared_ptr<vorn::Box> box, std::unique_ptr<LocalQuery> query,
                          std::vector<vorn::BoxKey> keys);

}  // namespace sorvanta

#endif  // SORVANTA_LAN_BOX_REPLIES_H_
