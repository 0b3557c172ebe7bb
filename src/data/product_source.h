// ProductSource: products handed out a screenful at a time as a list
// scrolls (a list model's fetchMore), so that only the rows shown are
// decoded.
#ifndef SORVANTA_DATA_PRODUCT_SOURCE_H_
#define SORVANTA_DATA_PRODUCT_SOURCE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/catalog_records.h"
#include "data/product_search_index.h"

namespace sorvanta {

class ProductSource {
 public:
  virtual ~ProductSource() = default;
  // Up to n more products, in order.
  virtual std::vector<Item> next(size_t n) = 0;
  // Whether next can give no more.
  virtual bool atEnd() const = 0;
  // How many products the source gives in all, when it knows.
  virtual std::optional<size_t> total() const { return std::nullopt; }
};

// A list known whole, in its order.
class ListProductSource : public ProductSource {
 public:
  explicit ListProductSource(std::vector<Item> items) : items_(std::move(items)) {}
  std::vector<Item> next(size_t n) override;
  bool atEnd() const override { return at_ == items_.size(); }
  std::optional<size_t> total() const override { return items_.size(); }

 private:
  std::vector<Item> items_;
  size_t at_ = 0;
};

// A search of the local box "items" through its ProductSearchIndex: every
// product (active or not) whose name, SKU or barcode contains the text,
// case folded, in key order (the order ItemRepository::search gives). The
// total is counted when the source is made. Each next reads the box as it
// is then; a product changed in between shows as it is when its row is
// made. When the local box is no longer to be read (client mode, a
// restore), it ends.
class KeyOrderSearchSource : public ProductSource {
 public:
  // text must not be empty; the local box "items" must be open.
  explicit KeyOrderSearchSource(const std::string& text);
  std::vector<Item> next(size_t n) override;
  bool atEnd() const override { return cursor_.atEnd; }
  std::optional<size_t> total() const override { return total_; }

 private:
  std::string needle_;
  ProductSearchIndex::Cursor cursor_;
  size_t total_ = 0;
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_PRODUCT_SOURCE_H_
