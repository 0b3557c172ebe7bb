// Record writes: a batch of puts and deletes across boxes, stored all or
// nothing, each write optionally conditional.
//
// A conditional write is applied only while the stored record is still the
// one the caller read: the same map, compared by its whole stored content
// (two writes can share an updatedAt, so a time stamp would not tell them
// apart), or no record at all when the caller found none. When a condition
// fails, nothing of the batch is written and the caller gets a
// WriteConflict that carries the record stored now. Conditions are checked
// against the boxes as they are before the batch, all at once.
//
// The typical use is read, change, write back: checkout lowers a product's
// stock only while the product is still the one it read (and reads again
// on a conflict), a shift is closed only while it is still the open shift
// that was read.
//
// applyRecordWrites runs a batch on the local box store (one group write,
// group_write.h); OfflineDB::write and the LAN server's batch request use
// it, so a batch sent by a client PC is applied the same way. The JSON form
// below is what that request carries.
#ifndef SORVANTA_DATA_RECORD_WRITES_H_
#define SORVANTA_DATA_RECORD_WRITES_H_

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/local_query.h"
#include "lan/lan_event.h"
#include "store/value.h"

namespace sorvanta {

struct RecordWrite {
  std::string box{};
  std::string key{};
  std::optional<vorn::Map> value{};  // none: the key is deleted
  // Whether the write waits for a condition, and on which record (none:
  // the key must be absent).
  bool conditional = false;
  std::optional<vorn::Map> expected{};

  static RecordWrite put(std::string box, std::string key, vorn::Map value);
  static RecordWrite remove(std::string box, std::string key);
  // This write, applied only while the stored record is `read` (none: only
  // while the key holds nothing).
  RecordWrite ifStored(std::optional<vorn::Map> read) &&;

  friend bool operator==(const RecordWrite&, const RecordWrite&) = default;
};

// A condition of a batch failed: nothing of it was written.
class WriteConflict : public std::runtime_error {
 public:
  WriteConflict(std::string box, std::string key, std::optional<vorn::Map> stored);
  const std::string& box() const { return box_; }
  const std::string& key() const { return key_; }
  // The record under the key now (none: absent).
  const std::optional<vorn::Map>& stored() const { return stored_; }

 private:
  std::string box_;
  std::string key_;
  std::optional<vorn::Map> stored_;
};

// Checks every condition of writes on the boxes that opener gives, then
// stores the batch as one group; gives the change event of each write, in
// order (a delete of an absent key included). Throws WriteConflict for the
// first failing condition, and passes on the box store's errors; either way
// nothing is written.
std::vector<LanEvent> applyRecordWrites(const BoxOpener& opener, const std::vector<RecordWrite>& writes);

// The JSON body of a batch request:
//   {"writes":[{"box":b,"key":k,"value":{...}}            a put
//              {"box":b,"key":k,"delete":true}            a delete
//              ..., "expected":{...} or null              a condition
//   ]}
std::string encodeRecordWrites(const std::vector<RecordWrite>& writes);
// Throws QueryTypeError (or JsonError) for a body of another shape.
std::vector<RecordWrite> decodeRecordWrites(std::string_view json);

// The JSON body of a conflict reply: {"error":"conflict","box":b,"key":k,
// "stored":{...} or null}, and back.
std::string encodeWriteConflict(const WriteConflict& conflict);
WriteConflict decodeWriteConflict(std::string_view json);

}  // namespace sorvanta

#endif  // SORVANTA_DATA_RECORD_WRITES_H_
