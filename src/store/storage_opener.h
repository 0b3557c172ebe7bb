// StorageOpener: finds or creates the file of a box in its folder and opens
// a FileBoxStorage over it.
//
// In folder F, the box "name" (already lower-cased) uses F/name.vorn, its
// lock file F/name.lock and, while a compaction is being finished,
// F/name.vornc. The box's lock is taken before either box file is looked at,
// so a second process can never touch the files of a box that is open.
#ifndef SORVANTA_STORE_STORAGE_OPENER_H_
#define SORVANTA_STORE_STORAGE_OPENER_H_

#include <memory>
#include <optional>
#include <string>

#include "store/damage_report.h"
#include "store/file_box_storage.h"
#include "store/group_journal.h"
#include "store/log_sink.h"

namespace vorn {

class FileSystem;

class StorageOpener {
 public:
  // The separator put between a folder and a file name.
  static constexpr char kSeparator = '/';

  // fs must outlive the opener and every storage it opens; so must
  // journals, through which storages take part in group writes (null: they
  // take no part).
  StorageOpener(FileSystem& fs, LogSink log, bool syncWrites, GroupJournals* journals = nullptr,
                DamageSink damage = {})
      : fs_(fs),
        log_(std::move(log)),
        damage_(std::move(damage)),
        syncWrites_(syncWrites),
        journals_(journals) {}

  // Opens box `name` stored under `folder`. Without a folder it throws
  // VornError and creates nothing. The folder path loses one trailing
  // separator, gets folderSuffix appended verbatim, and is created when
  // missing. Any group journal of the folder is replayed before anything
  // else, so a box is never read while a committed group write to it is
  // half applied. Next the box's lock is taken (std::system_error with
  // EWOULDBLOCK when someone else holds it), findBoxFile picks the file and
  // it is opened; should a later step fail, the lock is dropped and its
  // file removed.
  std::unique_ptr<FileBoxStorage> open(const std::string& name,
                                       const std::optional<std::string>& folder,
                                       bool recoverCorruption,
                                       std::shared_ptr<const BoxCipher> cipher,
                                       const std::optional<std::string>& folderSuffix);

  // The path of the box file of name in folder, after settling which file
  // that is: with both name.vorn and name.vornc present, the unfinished
  // name.vornc is deleted; with only name.vornc, it is renamed to name.vorn
  // ("Restoring compacted file." is logged); with neither, an empty
  // name.vorn is created. Precondition: the box's lock is held.
  std::string findBoxFile(const std::string& name, const std::string& folder);

 private:
  FileSystem& fs_;
  LogSink log_;
  DamageSink damage_;
  bool syncWrites_;
  GroupJournals* journals_;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_STORAGE_OPENER_H_
