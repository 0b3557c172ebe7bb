// What the customer and product imports share once a row is read: the
// look-up of the stored record a row means, and the save of the row's
// record.
#ifndef SORVANTA_SPREADSHEETS_IMPORT_ROWS_H_
#define SORVANTA_SPREADSHEETS_IMPORT_ROWS_H_

#include <QString>

#include <QCoroTask>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/core/workbook_actions.h"
#include "spreadsheets/spreadsheets_log.h"

namespace sorvanta {

// A row's cell text, or none when the cell is empty.
inline std::optional<std::string> given(const QString& value) {
  if (value.isEmpty()) return std::nullopt;
  return value.toStdString();
}

// The records an import knows (those loaded, then those it creates), found
// by two optional text fields and then by name, each compared lower-cased:
// a customer's phone and e-mail, a product's barcode and SKU. A later
// record takes a key from an earlier one. Records are kept as added: an
// update does not change what later rows match against.
template <class R>
class MatchIndex {
 public:
  using Field = std::optional<std::string> R::*;

  MatchIndex(Field first, Field second) : first_(first), second_(second) {}

  void add(R record) {
    const size_t at = known_.size();
    index(byFirst_, record.*first_, at);
    index(bySecond_, record.*second_, at);
    byName_[key(QString::fromStdString(record.name))] = at;
    known_.push_back(std::move(record));
  }

  // Forgets a record added as new (no key of it found anything before)
  // that could not be stored: its keys find nothing from now on.
  void remove(const R& record) {
    forget(byFirst_, record.*first_, record.id);
    forget(bySecond_, record.*second_, record.id);
    forget(byName_, record.name, record.id);
  }

  // The record of the first key that finds one, the empty ones passed
  // over; null when none does. Valid until the next add.
  const R* match(const QString& first, const QString& second, const QString& name) const {
    for (const auto& [text, map] : {std::pair{&first, &byFirst_}, std::pair{&second, &bySecond_},
                                     std::pair{&name, &byName_}}) {
      if (text->isEmpty()) continue;
      if (auto it = map->find(key(*text)); it != map->end()) return &known_[it->second];
    }
    return nullptr;
  }

 private:
  using Map = std::unordered_map<std::u16string, size_t>;
  static std::u16string key(const QString& text) { return text.toLower().toStdU16String(); }
  static void index(Map& map, const std::optional<std::string>& value, size_t at) {
    if (value && !value->empty()) map[key(QString::fromStdString(*value))] = at;
  }
  void forget(Map& map, const std::optional<std::string>& value, const std::string& id) {
    if (!value || value->empty()) return;
    const auto it = map.find(key(QString::fromStdString(*value)));
    if (it != map.end() && known_[it->second].id == id) map.erase(it);
  }

  Field first_;
  Field second_;
  std::vector<R> known_;
  Map byFirst_, bySecond_, byName_;
};

// Saves a row's record. A failure counts the row as skipped, writes the
// line "<service>: row <N> error: <text>" (N as the spreadsheet numbers
// rows) and gives false; the import goes on.
template <class R>
QCoro::Task<bool> saveImportedRow(std::function<QCoro::Task<void>(R)> save, R record,
                                  const char* service, uint32_t rowNumber, ImportCounts* counts) {
  try {
    co_await save(std::move(record));
    co_return true;
  } catch (const std::exception& e) {
    ++counts->skipped;
    qCDebug(lcSpreadsheets).noquote() << QStringLiteral("%1: row %2 error: %3")
                                             .arg(QString::fromLatin1(service))
                                             .arg(rowNumber)
                                             .arg(QString::fromUtf8(e.what()));
  }
  co_return false;
}

// The records of an import's rows, stored a batch at a time: one write (one
// sync of the store) for many rows instead of one per row. A batch is
// stored when it holds `size` records and by flush(); the caller flushes
// before it ends, also when it ends on an error, so every row taken before
// is stored. When a batch's write fails, its rows are saved one at a time
// (saveImportedRow), so that only the rows that fail themselves are
// skipped, each with its own line in the log. The imported and updated
// counts grow when a row is stored; a new record that is not stored is
// handed to `notStored`.
template <class R>
class ImportBatch {
 public:
  using SaveOne = std::function<QCoro::Task<void>(R)>;
  using SaveMany = std::function<QCoro::Task<void>(std::vector<R>)>;
  using NotStored = std::function<void(const R&)>;

  // `saveMany` empty: every row is saved alone with `saveOne`.
  ImportBatch(SaveOne saveOne, SaveMany saveMany, const char* service, ImportCounts* counts,
              NotStored notStored = {}, size_t size = 200)
      : saveOne_(std::move(saveOne)),
        saveMany_(std::move(saveMany)),
        notStored_(std::move(notStored)),
        service_(service),
        counts_(counts),
        size_(saveMany_ ? size : 1) {}

  // Takes the record of the row numbered `rowNumber` (as the spreadsheet
  // numbers rows); `created`: a new record, else an update.
  QCoro::Task<void> add(R record, uint32_t rowNumber, bool created) {
    if (created) waitingNew_.insert(record.id);
    records_.push_back(std::move(record));
    rows_.push_back({rowNumber, created});
    if (records_.size() >= size_) co_await flush();
  }

  // Whether the new record of this id waits to be stored.
  bool holdsNew(const std::string& id) const { return waitingNew_.contains(id); }

  // Stores the rows taken and not yet stored. Never throws.
  QCoro::Task<void> flush() {
    if (records_.empty()) co_return;
    std::vector<R> records = std::exchange(records_, {});
    std::vector<PendingRow> rows = std::exchange(rows_, {});
    waitingNew_.clear();
    bool stored = false;
    if (saveMany_ && records.size() > 1) {
      try {
        co_await saveMany_(records);
        stored = true;
      } catch (const std::exception& e) {
        qCDebug(lcSpreadsheets).noquote()
            << QStringLiteral("%1: a batch of %2 rows failed (%3); saving them one by one")
                   .arg(QString::fromLatin1(service_))
                   .arg(records.size())
                   .arg(QString::fromUtf8(e.what()));
      }
    }
    for (size_t i = 0; i < records.size(); ++i) {
      if (!stored && !co_await saveImportedRow(saveOne_, records[i], service_, rows[i].number, counts_)) {
        if (rows[i].created && notStored_) notStored_(records[i]);
        continue;
      }
      ++(rows[i].created ? counts_->imported : counts_->updated);
    }
  }

 private:
  struct PendingRow {
    uint32_t number;
    bool created;
  };

  SaveOne saveOne_;
  SaveMany saveMany_;
  NotStored notStored_;
  const char* service_;
  ImportCounts* counts_;
  size_t size_;
  std::vector<R> records_;
  std::vector<PendingRow> rows_;
  std::unordered_set<std::string> waitingNew_;
};

}  // namespace sorvanta

#endif  // SORVANTA_SPREADSHEETS_IMPORT_ROWS_H_
