// How a local query reaches the records it may select without reading
// every record of its box: through the field indexes (field_index.h) of the
// fields that the pages look records up by.
#ifndef SORVANTA_DATA_QUERY_PLAN_H_
#define SORVANTA_DATA_QUERY_PLAN_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "data/field_index.h"
#include "data/query.h"
#include "store/box.h"

namespace sorvanta {

struct IndexedField {
  std::string_view field;
  FieldGrouping grouping;
};

// The fields of a box that local queries look up through a field index:
// those that the pages ask for equality, a search or a range by (sales by
// time, user, shift, customer, status, sale number, refunded sale number
// and cashier name; products by barcode, SKU and category; movements by
// product; customers by phone; staff by PIN; shifts by user; cash
// movements by shift). Empty for other boxes.
std::span<const IndexedField> indexedFields(std::string_view box);

using FrameNodes = std::vector<const vorn::FrameList::Node*>;

// Records in key order: a list of a field index (valid until the box is
// next written to) or one made for the look-up.
class Candidates {
 public:
  explicit Candidates(std::span<const vorn::FrameList::Node* const> held) : held_(held) {}
  explicit Candidates(FrameNodes made) : made_(std::move(made)), own_(true) {}
  std::span<const vorn::FrameList::Node* const> nodes() const {
    return own_ ? std::span<const vorn::FrameList::Node* const>(made_) : held_;
  }

 private:
  std::span<const vorn::FrameList::Node* const> held_;
  FrameNodes made_;
  bool own_ = false;
};

// The records of box, in key order, that can pass query, when the field
// index of one of its conditions or searches gives fewer than `fewerThan`
// of them: the group of an equality condition on an indexed field (not
// overruled by isNull), the groups that can hold the text of a non-empty
// search over indexed fields only, or the dates that text bounds on a
// field of times take in; the index giving fewest wins.
// None when no index helps. An index not made yet is made (from every
// record) only with makeIndexes, else left out. A record that the query
// selects is always among them; others may be too.
std::optional<Candidates> indexedCandidates(const Query& query, vorn::Box& box,
                                            size_t fewerThan, bool makeIndexes = true);

}  // namespace sorvanta

#endif  // SORVANTA_DATA_QUERY_PLAN_H_
