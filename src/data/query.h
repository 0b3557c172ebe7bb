// Query: selects, orders and cuts the record maps of one box.
//
// A query collects conditions (where), text searches (search), an order
// (orderBy, descending) and a window (offset, limit), and runs them with
// get. Filters work before the sort; offset and limit only after it. A local
// query (local_query.h) runs in memory over the box's values; in client
// mode the same query travels to the LAN server as its body (toBody) and is
// run there, so both select the same maps.
//
// Calls chain:
//   auto q = OfflineDB::collection("sales");
//   q->where({.field = "userId", .isEqualTo = id}).orderBy("createdAt").descending();
//   auto maps = co_await q->get();
// The query object must outlive the task that get gives.
#ifndef SORVANTA_DATA_QUERY_H_
#define SORVANTA_DATA_QUERY_H_

#include <QCoroTask>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/query_filters.h"
#include "store/box_key.h"
#include "store/value.h"
#include "store/value_view.h"

namespace sorvanta {

// A query body or a stored value of the wrong kind.
class QueryTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Query {
 public:
  explicit Query(std::string box) : box_(std::move(box)) {}
  virtual ~Query() = default;
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  const std::string& box() const { return box_; }

  // Appends a condition; every condition must hold.
  Query& where(FieldFilter filter);
  // Appends a text search; every search must match.
  Query& search(std::vector<std::string> fields, std::string text);
  Query& orderBy(std::string field);
  Query& descending(bool on = true);
  // A negative limit fails get with std::out_of_range; 0 gives nothing.
  Query& limit(int64_t n);
  // Used only when above 0.
  Query& offset(int64_t n);
  // Says that the box's keys are record ids made by the clock that wrote
  // `field`, the record's creation time as a local ISO 8601 text, at about
  // the same moment. A local query may then read a range of that field from
  // the keys of nearby creation seconds only (the result is the same). Not
  // part of the query body.
  Query& keyTimeField(std::string field);

  const std::vector<FieldFilter>& conditions() const { return conditions_; }
  const std::vector<TextSearchFilter>& contains() const { return contains_; }
  const std::optional<std::string>& orderByField() const { return orderBy_; }
  bool isDescending() const { return descending_; }
  const std::optional<int64_t>& limitCount() const { return limit_; }
  int64_t offsetCount() const { return offset_; }
  const std::optional<std::string>& keyTimeFieldName() const { return keyTimeField_; }

  // Runs the query: the selected maps, as copies, in the query's order.
  virtual QCoro::Task<std::vector<vorn::Map>> get() = 0;
  // Runs the query and hands every selected map, in order, to `take`;
  // `take` must not write to the box. The typed record access reads its
  // records this way.
  virtual QCoro::Task<> visit(std::function<void(const vorn::Map&)> take);
  // Runs the query and hands every selected value, in order, to `take` as
  // it is stored, so that a reader that needs a few fields of many records
  // (a report's sums) reads them in place and decodes nothing else. The
  // view is valid during the call only; `take` must not write to the box.
  // A local query holds no decoded record at any time; a query answered
  // by the LAN server has the server's whole answer in memory and hands
  // each map over encoded.
  virtual QCoro::Task<> visitStored(std::function<void(const vorn::ValueView&)> take);
  // Sets the limit to 1 and runs get: the one map, or none.
  QCoro::Task<std::optional<vorn::Map>> first();

  // The query body, keys in this order: "conditions" (each condition with
  // all ten keys, null where not given), "contains", "orderBy" (only when
  // set), "descending", "limit" (only when set), "offset" (only above 0).
  vorn::Map toBody() const;

 private:
  std::string box_;
  std::vector<FieldFilter> conditions_;
  std::vector<TextSearchFilter> contains_;
  std::optional<std::string> orderBy_;
  bool descending_ = false;
  std::optional<int64_t> limit_;
  int64_t offset_ = 0;
  std::optional<std::string> keyTimeField_;
};

// Fills `query` from a query body sent over the LAN: its conditions and
// searches are added, its order and window set. Any element of an
// unexpected type (say a non-text "field" or a non-integer "offset") throws
// QueryTypeError rather than being guessed at; "descending" only counts
// together with "orderBy".
void readQueryBody(const vorn::Map& body, Query& query);

// One run of a query's filters, order and window over the values of a box.
// Offer every value in key order, as it is stored (encoded), then finish.
// A value is decoded only when it is selected; the conditions and searches
// read just the fields they name, each field of a value once however many
// conditions and searches name it. Offered bytes are not copied: they must
// stay alive and unchanged until finish returns.
class QueryRun {
 public:
  // Throws std::out_of_range for a negative limit.
  explicit QueryRun(const Query& query);

  // Makes the run keep a copy of the key of each value it keeps, for
  // finishKeys. Before the first offer.
  void keepKeys() { keepKeys_ = true; }
  // Throws QueryTypeError when the value is not a map. key, when given, is
  // the value's key in its box, read during the call only; a run that
  // keeps keys needs it.
  void offer(const vorn::ValueView& value, const vorn::BoxKey* key = nullptr) {
    if (matches(value)) keep(value, key);
  }
  // Whether the value passes every condition and search, without keeping
  // it; throws as offer.
  bool matches(const vorn::ValueView& value);
  // The selected maps, decoded, in the query's order and window
  // (QueryTypeError when a selected map has a key that is not a text).
  std::vector<vorn::Map> finish();
  // The selected values as offered, in the query's order and window.
  std::vector<vorn::ValueView> finishViews();
  // The keys of the selected values, in the query's order and window.
  // Precondition: every value was offered with its key.
  std::vector<vorn::BoxKey> finishKeys();

 private:
  class FieldCache;
  struct ListIndex;

  // The offered value's field, decoded once (precondition: found).
  const vorn::Value& decoded(size_t field);
  // Its text form, made once (precondition: found).
  const std::string& textForm(size_t field);
  // The text form of a comparison value of a condition, made once per run.
  const std::string& boundText(const vorn::Value& bound);
  // Whether a whereIn or whereNotIn list holds v; indexed at its first use.
  bool listHolds(const vorn::List& list, const vorn::Value& v);
  // Whether the lower-cased text form of the offered value's field holds
  // needle: ASCII text is searched in place, other text lower-cased once
  // per value however many searches name the field; each search reads the
  // text once.
  bool fieldContains(size_t field, const TextNeedle& needle);
  // Keeps a value that passed, and its key, with its value under the order
  // field, copied while its bytes are at hand: the order is then found
  // without reading the kept values again.
  void keep(const vorn::ValueView& value, const vorn::BoxKey* key);

  // A kept value's value under the order field: a text in orderTexts_, or
  // decoded in orderValues_; none when absent or null.
  struct OrderValue {
    size_t at = 0;
    uint32_t size = 0;
    bool present = false;
    bool isText = false;
  };

  const Query& query_;
  // The fields that conditions and searches read, each once, looked up in
  // one walk over a map.
  std::vector<std::string_view> fields_;
  std::vector<size_t> conditionField_;  // per condition, its place in fields_
  std::vector<bool> conditionTexts_;    // per condition, tested on text in place
  std::vector<std::vector<size_t>> searchFields_;  // per search, distinct places
  std::vector<TextNeedle> needles_;                // the lower-cased search texts
  std::vector<std::optional<vorn::ValueView>> found_;
  // The order field's place in fields_, when the query has one.
  std::optional<size_t> orderField_;
  // Per field, for the value being offered: decoded, its text form, and
  // that lower-cased.
  std::vector<std::optional<vorn::Value>> decoded_;
  std::vector<std::optional<std::string>> texts_;
  std::vector<std::optional<std::string>> lowered_;
  std::vector<bool> asciiText_;  // the field is ASCII text, searched in place
  std::unordered_map<const vorn::Value*, std::string> boundTexts_;
  std::unordered_map<const vorn::List*, std::shared_ptr<const ListIndex>> lists_;
  // The places in kept_ of the selected values, in the query's order and
  // window.
  std::vector<size_t> finishPlaces();

  std::vector<vorn::ValueView> kept_;
  bool keepKeys_ = false;
  std::vector<vorn::BoxKey> keptKeys_;  // beside kept_, when keepKeys_
  std::vector<OrderValue> order_;               // beside kept_, with an order field
  std::string orderTexts_;
  std::vector<vorn::Value> orderValues_;
};

// A copy of a stored value as a map with text keys; QueryTypeError when
// the value is not a map or holds a key that is not a text.
vorn::Map copyRecordMap(const vorn::Value& value);
vorn::Map copyRecordMap(const vorn::Map& map);
// The same, taking the map out of value instead of copying it.
vorn::Map toRecordMap(vorn::Value&& value);

}  // namespace sorvanta

#endif  // SORVANTA_DATA_QUERY_H_
