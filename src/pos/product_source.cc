#include "pos/product_source.h"

#include <algorithm>

#include "data/offline_db.h"
#include "data/value_order.h"

namespace sorvanta {

CounterSearchSource::CounterSearchSource(const std::string& text,
                                         std::optional<std::string> category)
    : needle_(lowerText(text)), category_(std::move(category)) {}

std::vector<Item> CounterSearchSource::next(size_t n) {
  if (cursor_.atEnd) return {};
  const std::shared_ptr<vorn::Box> items = OfflineDB::localBox("items");
  if (!items) {
    cursor_.atEnd = true;
    return {};
  }
  return ProductSearchIndex::of(*items).next(needle_, category_, cursor_, n);
}

std::vector<Item> ResumedProductSource::next(size_t n) {
  std::vector<Item> out;
  while (out.size() < n && at_ < taken_.size()) out.push_back(std::move(taken_[at_++]));
  if (out.size() < n && rest_) {
    std::vector<Item> more = rest_->next(n - out.size());
    for (Item& item : more) out.push_back(std::move(item));
  }
  return out;
}

}  // namespace sorvanta
