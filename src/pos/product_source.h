// CounterSearchSource: the products that the counter's grid shows for a
// search, in the counter's order, handed out a screenful at a time as the
// grid scrolls (ProductListModel::fetchMore).
#ifndef SORVANTA_POS_PRODUCT_SOURCE_H_
#define SORVANTA_POS_PRODUCT_SOURCE_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/product_source.h"

namespace sorvanta {

// A search of the local box "items" through its ProductSearchIndex: the
// active products of the category (none: all) whose name, SKU or barcode
// contains the text, case folded. Each next reads the box as it is then;
// a product changed in between shows as it is when its row is made. When
// the local box is no longer to be read (client mode), it ends.
class CounterSearchSource : public ProductSource {
 public:
  // text must not be empty.
  CounterSearchSource(const std::string& text, std::optional<std::string> category);
  std::vector<Item> next(size_t n) override;
  bool atEnd() const override { return cursor_.atEnd; }

 private:
  std::string needle_;
  std::optional<std::string> category_;
  ProductSearchIndex::Cursor cursor_;
};

// The products already taken from a source, then the rest of that source:
// a look-up that read the first few to count them hands on all of them.
class ResumedProductSource : public ProductSource {
 public:
  ResumedProductSource(std::vector<Item> taken, std::unique_ptr<ProductSource> rest)
      : taken_(std::move(taken)), rest_(std::move(rest)) {}
  std::vector<Item> next(size_t n) override;
  bool atEnd() const override { return at_ == taken_.size() && (!rest_ || rest_->atEnd()); }

 private:
  std::vector<Item> taken_;
  size_t at_ = 0;
  std::unique_ptr<ProductSource> rest_;
};

}  // namespace sorvanta

#endif  // SORVANTA_POS_PRODUCT_SOURCE_H_
