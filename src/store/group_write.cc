#include "store/group_write.h"

#include <cerrno>
#include <exception>
#include <stdexcept>
#include <string>
#include <system_error>

#include "store/box_storage.h"
#include "store/file_box_storage.h"
#include "store/group_journal.h"
#include "store/log_sink.h"
#include "store/vorn.h"
#include "store/vorn_error.h"

namespace vorn {

// One box's share of a group.
struct GroupWrite::Part {
  Box* box = nullptr;
  std::vector<Frame> frames;
  std::vector<BoxKey> putKeys;  // keys the group puts into this box so far
  FileBoxStorage* file = nullptr;
  Box::EncodedBatch batch;
  bool inFile = true;
};

namespace {

bool holds(const KeyOrder& order, const std::vector<BoxKey>& keys, const BoxKey& key) {
  for (const BoxKey& k : keys) {
    if (order(k, key) == 0) return true;
  }
  return false;
}

}  // namespace

void writeGroup(std::vector<GroupChange> changes) { GroupWrite::run(std::move(changes)); }

void GroupWrite::run(std::vector<GroupChange> changes) {
  std::vector<Part> parts;
  for (GroupChange& change : changes) {
    if (!change.box) throw std::invalid_argument("writeGroup: a change names no box");
    Box& box = *change.box;
    box.ensureOpen();
    Part* part = nullptr;
    for (Part& p : parts) {
      if (p.box == &box) part = &p;
    }
    if (part == nullptr) {
      box.prepareWrite();
      part = &parts.emplace_back();
      part->box = &box;
    }
    if (change.value) {
      part->putKeys.push_back(change.key);
      part->frames.push_back(Frame::live(std::move(change.key), std::move(*change.value)));
    } else if (box.index_.find(change.key) != nullptr ||
               holds(box.index_.order(), part->putKeys, change.key)) {
      part->frames.push_back(Frame::deletion(std::move(change.key)));
    }
  }
  std::erase_if(parts, [](const Part& p) { return p.frames.empty(); });
  if (parts.empty()) return;
  store(parts);
}

void GroupWrite::runBatch(Box& box, std::vector<Frame> frames) {
  box.prepareWrite();
  std::vector<Part> parts(1);
  parts.front().box = &box;
  parts.front().frames = std::move(frames);
  store(parts);
}

void GroupWrite::store(std::vector<Part>& parts) {
  // Boxes opened from bytes keep their changes in memory. Box files commit
  // through their folder's journal when they get more than one frame in
  // all: one frame is whole by its own checksum.
  GroupJournal* journal = nullptr;
  Box* unjournalled = nullptr;
  size_t fileFrames = 0;
  for (Part& part : parts) {
    part.file = dynamic_cast<FileBoxStorage*>(part.box->storage_.get());
    if (part.file == nullptr) continue;
    fileFrames += part.frames.size();
    if (part.file->journal() == nullptr) {
      unjournalled = part.box;
      continue;
    }
    if (journal != nullptr && journal != part.file->journal()) {
      throw VornError("The boxes of a group write must lie in one folder.");
    }
    journal = part.file->journal();
  }
  // A storage opened without a journal stores a batch of its own box as
  // one append, as much as it can offer.
  if (parts.size() == 1 && (fileFrames <= 1 || unjournalled != nullptr)) {
    parts.front().box->writeBatch(std::move(parts.front().frames));
    return;
  }
  if (unjournalled != nullptr) {
    throw VornError("The box \"" + unjournalled->name() + "\" cannot take part in a group write.");
  }
  const bool journalled = fileFrames >= 2;
  if (journalled) {
    if (!journal->acquire()) {
      throw std::system_error(EWOULDBLOCK, std::generic_category(),
                              "group journal of " + journal->folder() + " (held by another process)");
    }
    for (Part& part : parts) {
      if (part.file) part.file->prepareAppend();
    }
  }
  for (Part& part : parts) part.batch = part.box->encodeBatch(std::move(part.frames));

  // Every part changes memory now, and is undone when the group fails. A
  // part changes something (a put, or a deletion of a held key).
  std::vector<Part*> begun;
  for (Part& part : parts) {
    if (part.box->index_.beginWrite(std::move(part.batch.frames))) begun.push_back(&part);
  }
  try {
    if (journalled) {
      std::vector<GroupJournal::Part> record;
      for (Part* part : begun) {
        if (part->file == nullptr) continue;
        const ByteWriter& bytes = *part->box->writer_;
        record.push_back({.box = part->box->name(),
                          .storage = part->file,
                          .offset = part->file->writeOffset(),
                          .bytes = {bytes.data(), bytes.size()}});
      }
      journal->commit(record);
    } else {
      for (Part* part : begun) {
        if (part->file) part->box->storage_->appendBatch(*part->box->writer_);
      }
    }
  } catch (...) {
    for (auto it = begun.rbegin(); it != begun.rend(); ++it) (*it)->box->index_.rollbackWrite();
    throw;
  }

  // Committed: what follows cannot undo the group, and fails nothing.
  if (journalled) {
    for (Part* part : begun) {
      if (part->file) part->inFile = part->file->appendCommitted(*part->box->writer_);
    }
  }
  for (Part* part : begun) {
    try {
      part->box->finishWrite(part->batch, part->inFile);
    } catch (const std::exception& e) {
      const Vorn* engine = part->box->engine_;
      writeLog(engine ? engine->options().log : LogSink(),
               "After a stored group write to box \"" + part->box->name() + "\": " + e.what());
    }
  }
  if (journalled) journal->afterCommit();
}

}  // namespace vorn
