// Vorn: the box store's entry point. It knows the home folder of the box
// files, the open boxes (by lower-cased name, in opening order) and the
// adapter registry (with the three built-in adapters), and opens boxes by
// name. The application uses the one process-wide engine, Vorn::instance();
// tests make their own.
//
// Every call is synchronous: an open, a write or a close has done its file
// work when it returns. Not thread-safe: use it from one thread. Making an
// engine sets the process up for the store's error paths
// (prepareProcessSignals: SIGXFSZ ignored, the SIGBUS guard installed).
//
// Box names are lower-cased (ASCII letters only) for lookup and file names:
// "Items" opens items.vorn. A box file is opened with its lock file held
// (flock, exclusive, not waiting), so a second process, or a second engine
// of this one, fails to open a box that is open.
#ifndef SORVANTA_STORE_VORN_H_
#define SORVANTA_STORE_VORN_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/box.h"
#include "store/compaction_rule.h"
#include "store/group_journal.h"
#include "store/key_list.h"
#include "store/key_order.h"
#include "store/log_sink.h"
#include "store/storage_opener.h"
#include "store/type_adapters.h"
#include "store/value.h"

namespace vorn {

class BoxCipher;
class FileSystem;

// The options of Vorn::openBox.
struct BoxOptions {
  // Set: the box lives in memory only, starting from these bytes; the
  // folder options are not looked at and nothing on disk changes.
  std::optional<Bytes> memoryBytes;
  // Encrypts and decrypts the values the box stores.
  std::shared_ptr<const BoxCipher> cipher;
  // Set: 32 byte values (each 0..255) from which an AesBoxCipher is made in
  // place of `cipher`. A malformed key makes openBox throw, whether or not
  // the box was already open.
  std::optional<std::vector<int>> cipherKey;
  // How keys sort; compareBoxKeys when left empty.
  KeyComparator keyOrder;
  // Decides after every stored batch whether the file is rewritten without
  // its dead frames; shouldCompact when left empty (and then only once the
  // dead frames hold Vorn::Options::compactionFloorBytes).
  CompactionRule compactionRule;
  // On load, a damaged end of the file is copied aside and cut off, and the
  // open goes on; false makes such a file fail the open.
  bool recoverCorruption = true;
  // Appended to the folder as it is (no separator) before it is created.
  std::optional<std::string> folderSuffix;
  // The folder of the box file; none: the home folder.
  std::optional<std::string> folder;
  // The value type the box holds; "dynamic" takes any value. Fetching the
  // box later under another type fails.
  std::string valueType = std::string(kDynamicType);
};

class Vorn {
 public:
  struct Options {
    // Make every write durable (fdatasync) before it returns. Turn off only
    // for bulk work and benchmarks: a power cut can then lose writes.
    bool syncWrites = true;
    // The file system; null: FileSystem::local(). Must outlive the engine.
    FileSystem* fileSystem = nullptr;
    // Where diagnostic lines go; empty: standard error.
    LogSink log;
    // Told of every damaged box found (damage_report.h), after its log
    // line; empty: the log line alone.
    DamageSink damage;
    // A compaction that a write starts copies about this many bytes of
    // frames per write call (the write that started it included), so that
    // no write blocks its caller for long; Box::compact() copies all at once.
    size_t compactionStepBytes = size_t{4} << 20;
    // With the default compaction rule, a box file is compacted only once
    // its dead frames hold about this many bytes (0: the rule alone decides).
    size_t compactionFloorBytes = size_t{1} << 20;
    // A folder's group journal (group_journal.h) is emptied once it passes
    // this size.
    size_t groupJournalBytes = size_t{1} << 20;
  };

  Vorn();
  explicit Vorn(Options options);
  // Closes every open box, ignoring failures.
  ~Vorn();
  Vorn(const Vorn&) = delete;
  Vorn& operator=(const Vorn&) = delete;

  // The process-wide engine, made at its first use (syncing on).
  static Vorn& instance();

  // Sets the home folder of box files (none: no home folder). Open boxes
  // are not touched; later opens use the new folder.
  void init(std::optional<std::string> folder);
  // init() with subPath inside the user's Documents folder ($HOME/Documents);
  // an absolute subPath is used as it is.
  void initInDocuments(const std::string& subPath);

  // Returns the box called `name`, opening it if it is not open yet (from
  // options.memoryBytes when given, otherwise from its file in
  // options.folder or the home folder). Throws VornError when no folder is
  // known at all, or when the file fails its checksum and recovery is off;
  // std::system_error when another holder has the box's lock or the disk
  // refuses an operation; the key reader's error when a stored key cannot be
  // decoded (an undecodable value only fails the reads that reach it);
  // std::invalid_argument for a malformed cipherKey; and box()'s type error
  // when the name is already open with another value type. A failed call
  // leaves no trace, so the same name may be tried again.
  std::shared_ptr<Box> openBox(std::string_view name, const BoxOptions& options = {});

  // The box opened earlier under `name`. Throws VornError when no box of
  // that name is open, or when it is open with a value type other than
  // `valueType`; the message names the cause.
  std::shared_ptr<Box> box(std::string_view name, std::string_view valueType = kDynamicType) const;
  bool isOpen(std::string_view name) const;

  // Closes every box open at the call. All are closed even when some fail;
  // then the first failure is rethrown. The engine stays usable.
  void close();

  // Replace Options::log and Options::damage, also for the boxes open now
  // (the process-wide engine is made before its user can give them).
  void setLog(LogSink log) { options_.log = std::move(log); }
  void setDamageSink(DamageSink damage) { options_.damage = std::move(damage); }

  // Registers a type adapter (see AdapterRegistry::registerAdapter).
  void registerAdapter(std::shared_ptr<const TypeAdapter> adapter, std::string valueType = {});
  const AdapterRegistry& adapters() const { return registry_; }
  const Options& options() const { return options_; }

  // Removes name from the open boxes. Called by Box::close().
  void forgetBox(std::string_view name);

  const std::optional<std::string>& homeFolder() const { return home_; }

  // The lower-cased form of a box name (ASCII letters only).
  static std::string lowerCaseName(std::string_view name);

 private:
  class Resolver;
  std::unique_ptr<BoxStorage> makeStorage(const std::string& name, const BoxOptions& options,
                                          std::shared_ptr<const BoxCipher> cipher);
  std::shared_ptr<Box> findBox(const std::string& lowerName) const;

  Options options_;
  // Pass each line and report on to whatever options_ holds at the time.
  LogSink forwardLog_;
  DamageSink forwardDamage_;
  FileSystem& fs_;
  AdapterRegistry registry_;
  // Before opener_: storages it opens keep their journal.
  std::unique_ptr<GroupJournals> journals_;
  std::optional<std::string> home_;
  std::unique_ptr<StorageOpener> opener_;
  std::vector<std::pair<std::string, std::shared_ptr<Box>>> boxes_;
  // Finds boxes for key lists; they hold it weakly, so it goes with the engine.
  std::shared_ptr<Resolver> resolver_;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_VORN_H_
