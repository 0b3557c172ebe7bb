// The three engines of the store benchmark behind one small interface: the
// box store, SQLite (table kv(k TEXT PRIMARY KEY, v BLOB), WAL, one
// transaction per put) and LevelDB. The anchors store the record as the box
// store encodes it (a typed map, the same bytes as a frame's value). Reads
// hand back the value bytes as stored (the box store: a view of them), and
// the decoding reads decode them into a map (the anchors with the box
// store's reader).
#ifndef SORVANTA_BENCH_STORE_KV_ENGINES_H_
#define SORVANTA_BENCH_STORE_KV_ENGINES_H_

#include <cstdint>
#include <memory>
#include <string>

#include "store/value.h"

namespace storebench {

enum class Engine { kBox, kSqlite, kLevelDb };

const char* engineName(Engine engine);

class KvStore {
 public:
  virtual ~KvStore() = default;

  // Whether put() takes the record (the box store) or its encoded form.
  virtual bool takesRecord() const { return false; }
  // Stores record under key: the box store takes record (and encodes it
  // itself), the anchors take encoded, the record's encoded form.
  virtual void put(const std::string& key, vorn::Value record, const std::string& encoded) = 0;
  // Reads the record of key as stored; gives a number that depends on its
  // contents.
  virtual size_t get(const std::string& key) = 0;
  // Reads the record of key decoded into a map.
  virtual size_t getDecoded(const std::string& key) = 0;
  // Reads the n records with the greatest keys, greatest first.
  virtual size_t newest(int n) = 0;
  // Reads every record as stored; readAllDecoded decodes each into a map.
  virtual size_t readAll() = 0;
  virtual size_t readAllDecoded() = 0;
  // Rewrites the store's files without dead records.
  virtual void compact() = 0;
  // The bytes of the store's files.
  virtual int64_t diskBytes() = 0;
  // Box store only: completed compactions so far (-1 elsewhere) and
  // whether a compaction is under way.
  virtual int64_t compactions() { return -1; }
  virtual bool compacting() { return false; }
  // Box store only: turns the start of compactions by writes on or off.
  virtual void setAutoCompact(bool) {}
};

struct StoreOptions {
  bool synced = false;
  // Box store: whether writes start compactions (the default rule).
  bool autoCompact = true;
};

// Opens (creating when missing) the store of engine in folder.
std::unique_ptr<KvStore> openStore(Engine engine, const std::string& folder,
                                   const StoreOptions& options);

// The encoded form of a record: its type-id byte and payload.
std::string encodeRecord(const vorn::Value& record);
// The number of entries of the map that bytes encode.
size_t decodedSize(const unsigned char* bytes, size_t size);

}  // namespace storebench

#endif  // SORVANTA_BENCH_STORE_KV_ENGINES_H_
