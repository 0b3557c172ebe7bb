// ProductSource: the products that the counter's grid shows, in the
// counter's order, handed out a screenful at a time as the grid scrolls
// (ProductListModel::fetchMore), so that only the rows shown are decoded.
#ifndef SORVANTA_POS_PRODUCT_SOURCE_H_
#define SORVANTA_POS_PRODUCT_SOURCE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/catalog_records.h"
#include "pos/counter_search_index.h"

namespace sorvanta {

class ProductSource {
 public:
  virtual ~ProductSource() = default;
  // Up to n more products, in order.
  virtual std::vector<Item> next(size_t n) = 0;
  // Whether next can give no more.
  virtual bool atEnd() const = 0;
};

// A list known whole, in its order.
class ListProductSource : public ProductSource {
 public:
  explicit ListProductSource(std::vector<Item> items) : items_(std::move(items)) {}
  std::vector<Item> next(size_t n) override;
  bool atEnd() const override { return at_ == items_.size(); }

 private:
  std::vector<Item> items_;
  size_t at_ = 0;
};

// A search of the local box "items" through its CounterSearchIndex: the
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
  CounterSearchIndex::Cursor cursor_;
};

}  // namespace sorvanta

#endif  // SORVANTA_POS_PRODUCT_SOURCE_H_
