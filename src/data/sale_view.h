// SaleView: a stored sale read in place, for readers that sum over many
// sales (the dashboard's and the reports' figures, a shift's totals): each
// field is read from the sale's stored bytes when asked, with the rules
// Sale::fromJson applies to it (a required field that is absent or of the
// wrong kind throws RecordTypeError naming it), and nothing else of the
// sale is decoded. Lines and payments are read the same way.
//
// A view is valid as long as the ValueView it reads: during the call of a
// Query::visitStored visitor (SaleRepository::visitBetween). How reports
// and the dashboard read many records: docs/reading-many-records.md.
#ifndef SORVANTA_DATA_SALE_VIEW_H_
#define SORVANTA_DATA_SALE_VIEW_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "data/enums.h"
#include "data/sales_records.h"
#include "store/value_view.h"

namespace sorvanta {

// The fields of one stored record map, read in place with FieldReader's
// rules; `record` names the record in error messages.
class StoredFields {
 public:
  // Throws RecordTypeError when value is not a map.
  StoredFields(const vorn::ValueView& value, std::string_view record);

  std::string_view text(std::string_view key) const;
  std::optional<std::string_view> optionalText(std::string_view key) const;
  // An integer or a real.
  double number(std::string_view key) const;
  double numberOr(std::string_view key, double fallback) const;
  std::optional<double> optionalNumber(std::string_view key) const;
  // An integer only.
  int64_t integer(std::string_view key) const;
  // The list of maps under key (required), for each item in order.
  template <typename Visit>
  void forEachMap(std::string_view key, std::string_view record, Visit visit) const {
    const vorn::ValueView list = listOf(key);
    list.forEachItem([&](const vorn::ValueView& item) {
      visit(StoredFields(item, record));
      return true;
    });
  }

  // The value under key, or none when absent or null.
  std::optional<vorn::ValueView> find(std::string_view key) const;
  // The whole stored map.
  const vorn::ValueView& value() const { return value_; }

 private:
  vorn::ValueView listOf(std::string_view key) const;
  [[noreturn]] void failKind(std::string_view key, std::string_view expected) const;

  vorn::ValueView value_;
  std::string_view record_;
};

class SaleLineView {
 public:
  explicit SaleLineView(StoredFields fields) : fields_(fields) {}
  std::string_view productId() const { return fields_.text("productId"); }
  std::string_view itemName() const { return fields_.text("itemName"); }
  double price() const { return fields_.number("price"); }
  int64_t quantity() const { return fields_.integer("quantity"); }
  double discountAmount() const { return fields_.number("discountAmount"); }
  double taxAmount() const { return fields_.number("taxAmount"); }
  // The amount of a weighed line (0.75 for 0.75 kg; quantity is 1 then),
  // none for a line counted in units.
  std::optional<double> fractionQty() const { return fields_.optionalNumber("fractionQty"); }

 private:
  StoredFields fields_;
};

class PaymentView {
 public:
  explicit PaymentView(StoredFields fields) : fields_(fields) {}
  std::string_view type() const { return fields_.text("type"); }
  std::string_view name() const { return fields_.text("name"); }
  double amount() const { return fields_.number("amount"); }

 private:
  StoredFields fields_;
};

class SaleView {
 public:
  // Throws RecordTypeError when sale is not a map.
  explicit SaleView(const vorn::ValueView& sale) : fields_(sale, "Sale") {}

  // Throws the RecordTypeError of the first read below, of the sale, its
  // lines or its payments, that would fail: after it, none fails. One pass
  // over the stored sale.
  void check() const;

  std::string_view id() const { return fields_.text("id"); }
  std::string_view saleNumber() const { return fields_.text("saleNumber"); }
  std::optional<std::string_view> originalSaleNumber() const {
    return fields_.optionalText("originalSaleNumber");
  }
  std::string_view shiftId() const { return fields_.text("shiftId"); }
  std::string_view userId() const { return fields_.text("userId"); }
  std::string_view userName() const { return fields_.text("userName"); }
  std::optional<std::string_view> customerId() const { return fields_.optionalText("customerId"); }
  std::optional<std::string_view> customerName() const { return fields_.optionalText("customerName"); }
  // The terminal's id and name; "" when the sale names none.
  std::string_view posId() const { return fields_.optionalText("posId").value_or(""); }
  std::string_view posName() const { return fields_.optionalText("posName").value_or(""); }
  SaleStatus status() const;
  double subtotal() const { return fields_.number("subtotal"); }
  double discountTotal() const { return fields_.number("discountTotal"); }
  double taxTotal() const { return fields_.number("taxTotal"); }
  double total() const { return fields_.number("total"); }
  // The stored text of createdAt (ISO 8601, local time).
  std::string_view createdAt() const { return fields_.text("createdAt"); }
  std::optional<std::string_view> refundShiftId() const {
    return fields_.optionalText("refundShiftId");
  }

  // The whole sale, decoded (Sale::fromJson's rules).
  Sale decode() const;

  // Calls visit(SaleLineView) for every line, in order.
  template <typename Visit>
  void forEachLine(Visit visit) const {
    fields_.forEachMap("items", "SaleItem", [&](StoredFields line) { visit(SaleLineView(line)); });
  }
  // Calls visit(PaymentView) for every payment, in order.
  template <typename Visit>
  void forEachPayment(Visit visit) const {
    fields_.forEachMap("payments", "PaymentSummary",
                       [&](StoredFields payment) { visit(PaymentView(payment)); });
  }

 private:
  StoredFields fields_;
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_SALE_VIEW_H_
