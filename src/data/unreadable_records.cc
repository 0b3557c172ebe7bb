#include "data/unreadable_records.h"

#include <QLoggingCategory>
#include <QString>

#include <map>
#include <set>
#include <utility>

#include "data/json_codec.h"

namespace sorvanta {
namespace {

Q_LOGGING_CATEGORY(lcData, "sorvanta.data")

// The most records of one box told apart; more are not counted.
constexpr size_t kKeptPerBox = 100'000;

std::map<std::string, std::set<std::string>, std::less<>>& seenByBox() {
  static std::map<std::string, std::set<std::string>, std::less<>> seen;
  return seen;
}

UnreadableRecords::Listener& listener() {
  static UnreadableRecords::Listener l;
  return l;
}

std::string digestOf(const vorn::Map& record) {
  std::string json;
  try {
    json = encodeJson(record);
  } catch (const std::exception&) {
    json = "?";
  }
  std::string digest = "#";
  digest += std::to_string(std::hash<std::string>()(json));
  return digest;
}

}  // namespace

size_t UnreadableRecords::count(std::string_view box) {
  const auto it = seenByBox().find(box);
  return it == seenByBox().end() ? 0 : it->second.size();
}

void UnreadableRecords::setListener(Listener l) { listener() = std::move(l); }

void UnreadableRecords::clear() { seenByBox().clear(); }

void UnreadableRecords::note(const std::string& box, const std::vector<std::string>& records,
                             const std::string& reason) {
  std::set<std::string>& seen = seenByBox()[box];
  const size_t before = seen.size();
  for (const std::string& record : records) {
    if (seen.size() >= kKeptPerBox) break;
    seen.insert(record);
  }
  if (seen.size() == before) return;
  qCWarning(lcData).noquote() << QString::number(seen.size()) << "records of box"
                              << ("\"" + QString::fromStdString(box) + "\"")
                              << "could not be read; the last:" << QString::fromStdString(reason);
  if (listener()) listener()(box, seen.size());
}

SkippedRecords::~SkippedRecords() {
  try {
    report();
  } catch (...) {
    // Out of memory while reporting: the records stay passed over.
  }
}

void SkippedRecords::add(const vorn::Map& record, const std::exception& reason) {
  const vorn::Value* id = record.find(std::string_view("id"));
  records_.push_back(id != nullptr && id->isString() ? id->asString() : digestOf(record));
  reason_ = reason.what();
}

void SkippedRecords::add(const vorn::ValueView& record, const std::exception& reason) {
  std::string identity;
  try {
    const std::optional<vorn::ValueView> id = record.isMap() ? record.find("id") : std::nullopt;
    if (id && id->isString()) {
      identity = std::string(id->text());
    } else {
      const vorn::Value value = record.decode();
      identity = value.isMap() ? digestOf(value.asMap()) : "#?";
    }
  } catch (const std::exception&) {
    identity = "#?";
  }
  records_.push_back(std::move(identity));
  reason_ = reason.what();
}

void SkippedRecords::report() {
  if (records_.empty()) return;
  std::vector<std::string> records = std::move(records_);
  records_.clear();
  UnreadableRecords::note(box_, records, reason_);
}

}  // namespace sorvanta
