// Fuzzes the key snapshot beside a box file: the input is taken as the
// snapshot of a box written at start-up, made to name that box file and,
// when its sizes add up, with its checksums made right, so that the checks
// of its entries (order, keys, frames within the file, the fence, the keys
// that are no record ids) and the key index standing on it are reached.
// Whatever the bytes, taking the snapshot up and reading the keys fail only
// with the store's errors, and the keys it gives agree with themselves:
// strictly ascending, each at the position its rank gives, found by its
// key, and every frame within the box file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "store/crc32.h"
#include "store/file_system.h"
#include "store/key_index.h"
#include "store/key_order.h"
#include "store/key_snapshot.h"
#include "store/type_adapters.h"
#include "store/vorn.h"

namespace {

using namespace vorn;

const AdapterRegistry& registry() {
  static const AdapterRegistry r = AdapterRegistry::withBuiltIns();
  return r;
}

void require(bool ok) {
  if (!ok) __builtin_trap();
}

struct Fixture {
  std::string folder;
  std::string boxPath;
  std::unique_ptr<File> box;
  std::unique_ptr<FileMapping> map;
  uint64_t device = 0, inode = 0;
  int64_t size = 0;
  uint32_t window = 0;
};

// A box of record ids, other texts and integers, some written twice, one
// deleted; closed, so that its snapshot is written too.
Fixture& fixture() {
  static Fixture* f = [] {
    auto* made = new Fixture;
    char pattern[] = "/tmp/fuzz-key-snapshot-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    made->folder = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(fixture().folder, ignored);
    });
    {
      Vorn engine;
      engine.init(made->folder);
      auto box = engine.openBox("records");
      for (int i = 0; i < 600; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "%08x%016x", 0x60000000 + i / 3, i);
        box->put(BoxKey(std::string(id)), Value(static_cast<int64_t>(i)));
      }
      box->put(BoxKey(std::string("_lan_config")), Value("c"));
      box->put(BoxKey(std::string("caf\xc3\xa9")), Value(true));
      box->put(7, Value("seven"));
      box->put(7, Value("again"));
      box->deleteKey(BoxKey(std::string("_lan_config")));
      engine.close();
    }
    made->boxPath = made->folder + "/records.vorn";
    made->box = FileSystem::local().open(made->boxPath);
    made->size = made->box->size();
    made->map = made->box->map(static_cast<size_t>(made->size), true);
    const FileIdentity identity = made->box->identity();
    made->device = identity.device;
    made->inode = identity.inode;
    const int64_t from = made->size > 4096 ? made->size - 4096 : 0;
    made->window = crc32(made->map->data() + from, static_cast<size_t>(made->size - from));
    return made;
  }();
  return *f;
}

uint64_t load(const std::vector<uint8_t>& b, size_t at, int width) {
  uint64_t v = 0;
  for (int i = 0; i < width; ++i) v |= uint64_t{b[at + static_cast<size_t>(i)]} << (8 * i);
  return v;
}

void store(std::vector<uint8_t>& b, size_t at, uint64_t v, int width) {
  for (int i = 0; i < width; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Makes the snapshot name the fixture's box file and, for the current
// format, its checksums fit what it holds when its sizes add up.
void fit(std::vector<uint8_t>& keys, const Fixture& f, bool keepCovered) {
  if (keys.size() < 60) return;
  store(keys, 8, f.device, 8);
  store(keys, 16, f.inode, 8);
  if (!keepCovered) store(keys, 24, static_cast<uint64_t>(f.size), 8);
  store(keys, 32, f.window, 4);
  if (std::string(keys.begin(), keys.begin() + 8) != "VORNKEY2") {
    store(keys, keys.size() - 4, crc32(keys.data(), keys.size() - 4), 4);
    return;
  }
  if (keys.size() < 80) return;
  store(keys, 72, crc32(keys.data(), 72), 4);
  const uint64_t count = load(keys, 48, 8), keyBytes = load(keys, 56, 8);
  const uint64_t others = load(keys, 64, 4), fence = load(keys, 68, 4);
  if (count > keys.size() || keyBytes > keys.size()) return;
  const uint64_t region = count * 16 + keyBytes;
  const uint64_t pieces = (region + 4095) / 4096;
  if (76 + region + 4 * others + fence + 4 * pieces + 4 != keys.size()) return;
  size_t at = static_cast<size_t>(76 + region + 4 * others + fence);
  for (uint64_t piece = 0; piece < region; piece += 4096, at += 4) {
    const size_t n = static_cast<size_t>(region - piece < 4096 ? region - piece : 4096);
    store(keys, at, crc32(keys.data() + 76 + piece, n), 4);
  }
  const size_t tail = static_cast<size_t>(76 + region);
  store(keys, at, crc32(keys.data() + tail, at - tail), 4);
}

void readAll(KeyIndex& index, const Fixture& f) {
  const FrameList& frames = index.frames();
  std::vector<BoxKey> keys;
  for (auto it = frames.begin(); it != frames.end(); ++it) {
    const StoredFrame& frame = *it;
    require(frame.offset >= 0 && frame.length && frame.offset + *frame.length <= f.size);
    if (!keys.empty()) require(compareBoxKeys(keys.back(), frame.key) < 0);
    keys.push_back(frame.key);
    if (frame.sound()) {
      try {
        frame.value.view(registry()).decode();
      } catch (const std::exception&) {
      }
    }
  }
  require(keys.size() == frames.length());
  for (size_t i = 0; i < keys.size(); i += 1 + keys.size() / 16) {
    require(index.frameAt(static_cast<int64_t>(i)).key == keys[i]);
    require(index.lowerBound(keys[i]) == static_cast<int64_t>(i));
    const StoredFrame* found = index.find(keys[i]);
    require(found != nullptr && found->key == keys[i]);
  }
  for (const BoxKey& key : index.nonRecordIdKeys()) require(index.find(key) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fixture& f = fixture();
  std::vector<uint8_t> keys(data, data + size);
  // The first byte picks whether the length described stays as given (a
  // snapshot of less than the file: the rest is walked).
  const bool keepCovered = size > 0 && (data[0] & 1) != 0 && size > 80;
  fit(keys, f, keepCovered);
  const std::string path = f.folder + "/records.keys";
  {
    std::unique_ptr<File> file = FileSystem::local().open(path);
    file->truncate(0);
    writeFullyAt(*file, keys.data(), keys.size(), 0, path);
  }
  std::optional<KeySnapshot> snapshot = KeySnapshot::read(FileSystem::local(), f.boxPath, *f.box);
  if (!snapshot) return 0;
  KeyIndex index(KeyOrder(), &registry());
  if (!snapshot->loadInto(index, f.map->data())) {
    require(index.length() == 0);
    return 0;
  }
  try {
    readAll(index, f);
  } catch (const VornError&) {
    require(index.baseBroken());
  }
  return 0;
}
