#include "data/product_source.h"

#include <algorithm>
#include <stdexcept>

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

KeyOrderSearchSource::KeyOrderSearchSource(const std::string& text) : needle_(lowerText(text)) {
  const std::shared_ptr<vorn::Box> items = OfflineDB::localBox("items");
  if (!items) throw std::runtime_error("KeyOrderSearchSource: the box \"items\" is not open here");
  total_ = ProductSearchIndex::of(*items).countHolding(needle_);
}

std::vector<Item> KeyOrderSearchSource::next(size_t n) {
  if (cursor_.atEnd) return {};
  const std::shared_ptr<vorn::Box> items = OfflineDB::localBox("items");
  if (!items) {
    cursor_.atEnd = true;
    return {};
  }
  return ProductSearchIndex::of(*items).nextInKeyOrder(needle_, cursor_, n);
}

}  // namespace sorvanta
