// Records that a read of many records passed over because they do not read
// as their box's record kind (RecordTypeError): a damaged or foreign
// record costs itself only, never the list, the page or the figure it
// belongs to. What is passed over is never silent: each record is counted
// once per process by its box, and a box whose count grows is logged
// ("<n> records of box "<box>" could not be read", under "sorvanta.data")
// and told to the listener: OfflineDB::init makes it the notice shown at
// the owner's next sign-in (DamageNotices::addSkipped).
//
// Event loop thread only.
#ifndef SORVANTA_DATA_UNREADABLE_RECORDS_H_
#define SORVANTA_DATA_UNREADABLE_RECORDS_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/value.h"
#include "store/value_view.h"

namespace sorvanta {

class UnreadableRecords {
 public:
  UnreadableRecords() = delete;

  // How many distinct records of box were passed over so far (at most
  // 100,000 are told apart).
  static size_t count(std::string_view box);
  // Called with the box and its new count whenever that count grows.
  // Replaces the listener before; an empty function removes it.
  using Listener = std::function<void(const std::string& box, size_t count)>;
  static void setListener(Listener listener);
  // Forgets every count (the data folder was replaced).
  static void clear();

  // Notes records of box passed over by one read, each by its identity
  // (Skipped below), with the reason of the last one.
  static void note(const std::string& box, const std::vector<std::string>& records,
                   const std::string& reason);
};

// The records one read passes over, reported together when the read ends.
class SkippedRecords {
 public:
  explicit SkippedRecords(std::string box) : box_(std::move(box)) {}
  SkippedRecords(const SkippedRecords&) = delete;
  SkippedRecords& operator=(const SkippedRecords&) = delete;
  // Reports what was added (report()); a failure to report is dropped.
  ~SkippedRecords();

  // A record passed over for `reason`: its "id" when that is a text, else
  // a digest of its content.
  void add(const vorn::Map& record, const std::exception& reason);
  void add(const vorn::ValueView& record, const std::exception& reason);
  bool empty() const { return records_.empty(); }
  // Notes what was added with UnreadableRecords and forgets it.
  void report();

 private:
  std::string box_;
  std::vector<std::string> records_;
  std::string reason_;
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_UNREADABLE_RECORDS_H_
