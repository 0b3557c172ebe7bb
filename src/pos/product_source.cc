#include "pos/product_source.h"

#include <algorithm>

#include "data/offline_db.h"
#include "data/value_order.h"

namespace sorvanta {

std::vector<Item> ListProductSource::next(size_t n) {
  const size_t end = std::min(items_.size(), at_ + n);
  std::vector<Item> out(std::make_move_iterator(items_.begin() + static_cast<std::ptrdiff_t>(at_)),
                        std::make_move_iterator(items_.begin() + static_cast<std::ptrdiff_t>(end)));
  at_ = end;
  return out;
}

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
  return CounterSearchIndex::of(*items).next(needle_, category_, cursor_, n);
}

}  // namespace sorvanta
