#include "store/storage_opener.h"

#include "store/file_system.h"
#include "store/vorn_error.h"

namespace vorn {

std::unique_ptr<FileBoxStorage> StorageOpener::open(const std::string& name,
                                                    const std::optional<std::string>& folder,
                                                    bool recoverCorruption,
                                                    std::shared_ptr<const BoxCipher> cipher,
                                                    const std::optional<std::string>& folderSuffix) {
  if (!folder) throw VornError("You need to initialize Vorn or provide a path to store the box.");
  std::string dir = *folder;
  if (!dir.empty() && dir.back() == kSeparator) dir.pop_back();
  if (folderSuffix) dir += *folderSuffix;
  if (!fs_.exists(dir)) fs_.createDirectories(dir);
  std::shared_ptr<GroupJournal> journal = journals_ ? journals_->forFolder(dir) : nullptr;

  std::unique_ptr<FileLock> lock = fs_.lock(dir + kSeparator + name + ".lock");
  try {
    const std::string path = findBoxFile(name, dir);
    FileBoxStorage::Options options;
    options.recoverCorruption = recoverCorruption;
    options.syncWrites = syncWrites_;
    options.cipher = std::move(cipher);
    options.log = log_;
    options.damage = damage_;
    auto storage =
        std::make_unique<FileBoxStorage>(fs_, path, std::move(lock), std::move(options));
    storage->open();
    storage->setJournal(std::move(journal));
    return storage;
  } catch (...) {
    // The storage, when made, released the lock as it went.
    if (lock) lock->releaseAndDelete();
    throw;
  }
}

std::string StorageOpener::findBoxFile(const std::string& name, const std::string& folder) {
  const std::string boxPath = folder + kSeparator + name + ".vorn";
  const std::string compactedPath = folder + kSeparator + name + ".vornc";
  if (fs_.exists(boxPath)) {
    if (fs_.exists(compactedPath)) fs_.remove(compactedPath);
    return boxPath;
  }
  if (fs_.exists(compactedPath)) {
    writeLog(log_, "Restoring compacted file.");
    fs_.rename(compactedPath, boxPath);
  } else {
    fs_.create(boxPath);
  }
  if (syncWrites_) fs_.syncDirectory(folder);
  return boxPath;
}

}  // namespace vorn
