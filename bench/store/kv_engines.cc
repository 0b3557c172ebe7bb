#include "kv_engines.h"

#include <leveldb/db.h>
#include <leveldb/write_batch.h>
#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>

#include "store/byte_reader.h"
#include "store/byte_writer.h"
#include "store/type_adapters.h"
#include "store/vorn.h"

namespace storebench {
namespace {

namespace fs = std::filesystem;

int64_t fileBytes(const std::string& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  return error ? 0 : static_cast<int64_t>(size);
}

// The same number the anchors give for the same bytes.
size_t bytesSum(const vorn::ValueView& view) {
  const size_t n = view.bufferSize();
  return n > 0 ? n + view.data()[n - 1] : 0;
}

class BoxKv : public KvStore {
 public:
  BoxKv(const std::string& folder, const StoreOptions& options)
      : folder_(folder), autoCompact_(std::make_shared<bool>(options.autoCompact)) {
    vorn::Vorn::Options engineOptions;
    engineOptions.syncWrites = options.synced;
    engine_ = std::make_unique<vorn::Vorn>(engineOptions);
    engine_->init(folder);
    vorn::BoxOptions boxOptions;
    boxOptions.compactionRule = [on = autoCompact_](int64_t live, int64_t deleted) {
      return *on && vorn::shouldCompact(live, deleted);
    };
    box_ = engine_->openBox("sales", boxOptions);
  }

  bool takesRecord() const override { return true; }
  void put(const std::string& key, vorn::Value record, const std::string&) override {
    const int64_t before = box_->deletedCount();
    box_->put(key, std::move(record));
    if (box_->deletedCount() < before) ++compactions_;
  }
  size_t get(const std::string& key) override {
    const std::optional<vorn::ValueView> value = box_->view(key);
    return value ? bytesSum(*value) : 0;
  }
  size_t getDecoded(const std::string& key) override {
    const std::optional<vorn::Value> value = box_->get(key);
    return value ? value->asMap().size() : 0;
  }
  size_t newest(int n) override {
    size_t sum = 0;
    const int64_t length = static_cast<int64_t>(box_->length());
    for (const vorn::ValueView& value : box_->views(length - n, length)) sum += bytesSum(value);
    return sum;
  }
  size_t readAll() override {
    size_t sum = 0;
    for (const vorn::ValueView& value : box_->views()) sum += bytesSum(value);
    return sum;
  }
  size_t readAllDecoded() override {
    size_t sum = 0;
    for (const vorn::Value& value : box_->values()) sum += value.asMap().size();
    return sum;
  }
  void compact() override { box_->compact(); }
  int64_t diskBytes() override { return fileBytes(folder_ + "/sales.vorn"); }
  int64_t compactions() override { return compactions_; }
  bool compacting() override { return box_->compacting(); }
  void setAutoCompact(bool on) override { *autoCompact_ = on; }

 private:
  std::string folder_;
  std::shared_ptr<bool> autoCompact_;
  std::unique_ptr<vorn::Vorn> engine_;
  std::shared_ptr<vorn::Box> box_;
  int64_t compactions_ = 0;
};

class SqliteKv : public KvStore {
 public:
  SqliteKv(const std::string& folder, const StoreOptions& options) : path_(folder + "/kv.db") {
    check(sqlite3_open(path_.c_str(), &db_));
    exec("PRAGMA journal_mode=WAL");
    exec(options.synced ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
    exec("CREATE TABLE IF NOT EXISTS kv(k TEXT PRIMARY KEY, v BLOB)");
    put_ = prepare("INSERT OR REPLACE INTO kv(k, v) VALUES(?1, ?2)");
    get_ = prepare("SELECT v FROM kv WHERE k = ?1");
    newest_ = prepare("SELECT v FROM kv ORDER BY k DESC LIMIT ?1");
    all_ = prepare("SELECT v FROM kv");
  }
  ~SqliteKv() override {
    for (sqlite3_stmt* s : {put_, get_, newest_, all_}) sqlite3_finalize(s);
    sqlite3_close(db_);
  }

  // Autocommit: the one statement is its own transaction.
  void put(const std::string& key, vorn::Value, const std::string& encoded) override {
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_blob(put_, 2, encoded.data(), static_cast<int>(encoded.size()), SQLITE_STATIC);
    stepDone(put_);
  }
  size_t get(const std::string& key) override {
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    size_t sum = 0;
    if (sqlite3_step(get_) == SQLITE_ROW) sum = blobSum(get_);
    sqlite3_reset(get_);
    return sum;
  }
  size_t getDecoded(const std::string& key) override {
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    size_t sum = 0;
    if (sqlite3_step(get_) == SQLITE_ROW) sum = blobDecoded(get_);
    sqlite3_reset(get_);
    return sum;
  }
  size_t newest(int n) override {
    sqlite3_bind_int(newest_, 1, n);
    return drain(newest_);
  }
  size_t readAll() override { return drain(all_); }
  size_t readAllDecoded() override {
    size_t sum = 0;
    while (sqlite3_step(all_) == SQLITE_ROW) sum += blobDecoded(all_);
    sqlite3_reset(all_);
    return sum;
  }
  // VACUUM writes the new database through the WAL; the checkpoint puts
  // it in place and empties the WAL.
  void compact() override {
    exec("VACUUM");
    exec("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  int64_t diskBytes() override { return fileBytes(path_) + fileBytes(path_ + "-wal"); }

 private:
  void check(int rc) {
    if (rc != SQLITE_OK) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
  }
  void exec(const char* sql) { check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)); }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(db_, sql, -1, &s, nullptr));
    return s;
  }
  void stepDone(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
  }
  static size_t blobDecoded(sqlite3_stmt* s) {
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(s, 0));
    return decodedSize(bytes, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
  }
  static size_t blobSum(sqlite3_stmt* s) {
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(s, 0));
    const int n = sqlite3_column_bytes(s, 0);
    return n > 0 ? static_cast<size_t>(n) + bytes[n - 1] : 0;
  }
  size_t drain(sqlite3_stmt* s) {
    size_t sum = 0;
    while (sqlite3_step(s) == SQLITE_ROW) sum += blobSum(s);
    sqlite3_reset(s);
    return sum;
  }

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* newest_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
};

class LevelDbKv : public KvStore {
 public:
  LevelDbKv(const std::string& folder, const StoreOptions& options) : folder_(folder + "/ldb") {
    leveldb::Options dbOptions;
    dbOptions.create_if_missing = true;
    leveldb::DB* db = nullptr;
    const leveldb::Status status = leveldb::DB::Open(dbOptions, folder_, &db);
    if (!status.ok()) throw std::runtime_error("leveldb: " + status.ToString());
    db_.reset(db);
    write_.sync = options.synced;
  }

  void put(const std::string& key, vorn::Value, const std::string& encoded) override {
    const leveldb::Status status = db_->Put(write_, key, encoded);
    if (!status.ok()) throw std::runtime_error("leveldb: " + status.ToString());
  }
  size_t get(const std::string& key) override {
    std::string value;
    if (!db_->Get(leveldb::ReadOptions(), key, &value).ok()) return 0;
    return value.size() + static_cast<unsigned char>(value.back());
  }
  size_t getDecoded(const std::string& key) override {
    std::string value;
    if (!db_->Get(leveldb::ReadOptions(), key, &value).ok()) return 0;
    return decodedSize(reinterpret_cast<const unsigned char*>(value.data()), value.size());
  }
  size_t newest(int n) override {
    std::unique_ptr<leveldb::Iterator> it(db_->NewIterator(leveldb::ReadOptions()));
    size_t sum = 0;
    it->SeekToLast();
    for (int i = 0; i < n && it->Valid(); ++i, it->Prev()) sum += valueSum(*it);
    return sum;
  }
  size_t readAll() override {
    std::unique_ptr<leveldb::Iterator> it(db_->NewIterator(leveldb::ReadOptions()));
    size_t sum = 0;
    for (it->SeekToFirst(); it->Valid(); it->Next()) sum += valueSum(*it);
    return sum;
  }
  size_t readAllDecoded() override {
    std::unique_ptr<leveldb::Iterator> it(db_->NewIterator(leveldb::ReadOptions()));
    size_t sum = 0;
    for (it->SeekToFirst(); it->Valid(); it->Next()) {
      const leveldb::Slice v = it->value();
      sum += decodedSize(reinterpret_cast<const unsigned char*>(v.data()), v.size());
    }
    return sum;
  }
  void compact() override { db_->CompactRange(nullptr, nullptr); }
  int64_t diskBytes() override {
    int64_t sum = 0;
    for (const auto& entry : fs::directory_iterator(folder_)) sum += fileBytes(entry.path());
    return sum;
  }

 private:
  static size_t valueSum(const leveldb::Iterator& it) {
    const leveldb::Slice v = it.value();
    return v.size() + (v.empty() ? 0 : static_cast<unsigned char>(v[v.size() - 1]));
  }

  std::string folder_;
  std::unique_ptr<leveldb::DB> db_;
  leveldb::WriteOptions write_;
};

}  // namespace

const char* engineName(Engine engine) {
  switch (engine) {
    case Engine::kBox:
      return "box";
    case Engine::kSqlite:
      return "sqlite";
    case Engine::kLevelDb:
      return "leveldb";
  }
  return "?";
}

std::unique_ptr<KvStore> openStore(Engine engine, const std::string& folder,
                                   const StoreOptions& options) {
  fs::create_directories(folder);
  switch (engine) {
    case Engine::kBox:
      return std::make_unique<BoxKv>(folder, options);
    case Engine::kSqlite:
      return std::make_unique<SqliteKv>(folder, options);
    case Engine::kLevelDb:
      return std::make_unique<LevelDbKv>(folder, options);
  }
  return nullptr;
}

const vorn::AdapterRegistry& adapters() {
  static const vorn::AdapterRegistry registry = vorn::AdapterRegistry::withBuiltIns();
  return registry;
}

size_t decodedSize(const unsigned char* bytes, size_t size) {
  vorn::ByteReader reader(bytes, size, adapters());
  return reader.read().asMap().size();
}

std::string encodeRecord(const vorn::Value& record) {
  const vorn::AdapterRegistry& registry = adapters();
  vorn::ByteWriter writer(registry);
  writer.write(record);
  return std::string(reinterpret_cast<const char*>(writer.data()), writer.size());
}

}  // namespace storebench
