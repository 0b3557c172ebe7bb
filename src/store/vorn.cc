#include "store/vorn.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "store/box_cipher.h"
#include "store/file_system.h"
#include "store/mapping_guard.h"
#include "store/memory_box_storage.h"
#include "store/vorn_error.h"

namespace vorn {
namespace {

// A box as a key list sees it.
class KeyListView : public KeyListBox {
 public:
  explicit KeyListView(std::shared_ptr<Box> box) : box_(std::move(box)) {}
  bool isClosed() const override { return !box_->isOpen(); }
  std::optional<Value> get(const BoxKey& key) const override { return box_->get(key); }

 private:
  std::shared_ptr<Box> box_;
};

}  // namespace

class Vorn::Resolver : public KeyListResolver {
 public:
  explicit Resolver(const Vorn& engine) : engine_(engine) {}
  std::shared_ptr<KeyListBox> findOpenBox(std::string_view name) const override {
    std::shared_ptr<Box> found = engine_.findBox(lowerCaseName(name));
    if (!found) return nullptr;
    return std::make_shared<KeyListView>(std::move(found));
  }

 private:
  const Vorn& engine_;
};

Vorn::Vorn() : Vorn(Options()) {}

Vorn::Vorn(Options options)
    : options_(std::move(options)),
      forwardLog_([this](const std::string& line) { writeLog(options_.log, line); }),
      forwardDamage_([this](const DamageReport& report) {
        if (options_.damage) options_.damage(report);
      }),
      fs_(options_.fileSystem ? *options_.fileSystem : FileSystem::local()),
      registry_(AdapterRegistry::withBuiltIns()),
      journals_(std::make_unique<GroupJournals>(
          fs_, GroupJournal::Options{.syncWrites = options_.syncWrites,
                                     .checkpointBytes = options_.groupJournalBytes,
                                     .log = forwardLog_,
                                     .damage = forwardDamage_})),
      opener_(std::make_unique<StorageOpener>(fs_, forwardLog_, options_.syncWrites, journals_.get(),
                                              forwardDamage_)),
      resolver_(std::make_shared<Resolver>(*this)) {
  prepareProcessSignals();
  registry_.setKeyListResolver(resolver_);
}

Vorn::~Vorn() {
  try {
    close();
  } catch (...) {
    // The boxes are closed as far as they could be; nobody is left to tell.
  }
}

Vorn& Vorn::instance() {
  static Vorn engine;
  return engine;
}

std::string Vorn::lowerCaseName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

void Vorn::init(std::optional<std::string> folder) {
  home_ = std::move(folder);
  opener_ = std::make_unique<StorageOpener>(fs_, forwardLog_, options_.syncWrites, journals_.get(),
                                            forwardDamage_);
}

void Vorn::initInDocuments(const std::string& subPath) {
  const std::filesystem::path sub(subPath);
  if (sub.is_absolute()) {
    init(sub.string());
    return;
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    throw std::runtime_error("No home folder: the Documents folder cannot be found.");
  }
  init((std::filesystem::path(home) / "Documents" / sub).string());
}

std::shared_ptr<Box> Vorn::findBox(const std::string& lowerName) const {
  for (const auto& [name, box] : boxes_) {
    if (name == lowerName) return box;
  }
  return nullptr;
}

bool Vorn::isOpen(std::string_view name) const { return findBox(lowerCaseName(name)) != nullptr; }

std::shared_ptr<Box> Vorn::box(std::string_view name, std::string_view valueType) const {
  const std::string lower = lowerCaseName(name);
  std::shared_ptr<Box> found = findBox(lower);
  if (!found) throw VornError("Box not found. Did you forget to call Vorn.openBox()?");
  if (found->valueType() != valueType) {
    throw VornError("The box \"" + lower + "\" is already open and of type Box<" +
                    found->valueType() + ">.");
  }
  return found;
}

std::unique_ptr<BoxStorage> Vorn::makeStorage(const std::string& name, const BoxOptions& options,
                                              std::shared_ptr<const BoxCipher> cipher) {
  if (options.memoryBytes) {
    return std::make_unique<MemoryBoxStorage>(*options.memoryBytes, std::move(cipher));
  }
  return opener_->open(name, options.folder ? options.folder : home_, options.recoverCorruption,
                       std::move(cipher), options.folderSuffix);
}

std::shared_ptr<Box> Vorn::openBox(std::string_view name, const BoxOptions& options) {
  std::shared_ptr<const BoxCipher> cipher = options.cipher;
  if (options.cipherKey) cipher = std::make_shared<AesBoxCipher>(*options.cipherKey);
  const std::string lower = lowerCaseName(name);
  if (findBox(lower)) return box(lower, options.valueType);

  auto box = std::make_shared<Box>(this, lower, options.valueType,
                                   makeStorage(lower, options, std::move(cipher)), registry_,
                                   KeyOrder(options.keyOrder), options.compactionRule);
  try {
    box->load();
  } catch (...) {
    // Lets go of the file and the lock; the open's own error is what counts.
    try {
      box->close();
    } catch (...) {
    }
    throw;
  }
  boxes_.emplace_back(lower, box);
  return box;
}

void Vorn::close() {
  std::vector<std::shared_ptr<Box>> open;
  for (const auto& entry : boxes_) open.push_back(entry.second);
  std::exception_ptr first;
  for (const auto& box : open) {
    try {
      box->close();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

void Vorn::forgetBox(std::string_view name) {
  const std::string lower = lowerCaseName(name);
  std::erase_if(boxes_, [&lower](const auto& entry) { return entry.first == lower; });
}

void Vorn::registerAdapter(std::shared_ptr<const TypeAdapter> adapter, std::string valueType) {
  registry_.registerAdapter(std::move(adapter), std::move(valueType));
}

}  // namespace vorn
