#include "data/sales_records.h"

#include "data/field_reader.h"
#include "data/json_codec.h"
#include "data/record_forms.h"

namespace sorvanta {
namespace {

template <typename R>
std::vector<R> convertAll(const std::vector<const vorn::Map*>& maps) {
  std::vector<R> out;
  out.reserve(maps.size());
  for (const vorn::Map* m : maps) out.push_back(R::fromJson(*m));
  return out;
}

}  // namespace

// ---- SaleItem ----

SaleItem SaleItem::fromJson(const vorn::Map& map) {
  FieldReader r(map, "SaleItem");
  return SaleItem{
      .id = r.text("id"),
      .productId = r.text("productId"),
      .itemName = r.text("itemName"),
      .price = r.number("price"),
      .quantity = r.integer("quantity"),
      .discountAmount = r.number("discountAmount"),
      .taxAmount = r.number("taxAmount"),
      .comment = r.optionalText("comment"),
      .fractionQty = r.optionalNumber("fractionQty"),
  };
}

vorn::Map SaleItem::toJson() const {
  return MapWriter()
      .add("id", id)
      .add("productId", productId)
      .add("itemName", itemName)
      .add("price", price)
      .add("quantity", quantity)
      .add("discountAmount", discountAmount)
      .add("taxAmount", taxAmount)
      .add("comment", comment)
      .add("fractionQty", fractionQty)
      .take();
}

std::string SaleItem::toJsonString() const { return encodeJson(toJson()); }

std::string SaleItem::toString() const {
  return TextForm("SaleItem")
      .add("id", id)
      .add("productId", productId)
      .add("itemName", itemName)
      .add("price", price)
      .add("quantity", quantity)
      .add("discountAmount", discountAmount)
      .add("taxAmount", taxAmount)
      .add("comment", comment)
      .str();
}

// ---- PaymentSummary ----

PaymentSummary PaymentSummary::fromJson(const vorn::Map& map) {
  FieldReader r(map, "PaymentSummary");
  return PaymentSummary{
      .type = r.text("type"),
      .name = r.text("name"),
      .amount = r.number("amount"),
  };
}

vorn::Map PaymentSummary::toJson() const {
  return MapWriter().add("type", type).add("name", name).add("amount", amount).take();
}

std::string PaymentSummary::toString() const {
  return TextForm("PaymentSummary").add("type", type).add("name", name).add("amount", amount).str();
}

// ---- Sale ----

Sale Sale::fromJson(const vorn::Map& map) {
  FieldReader r(map, "Sale");
  return Sale{
      .id = r.text("id"),
      .saleNumber = r.text("saleNumber"),
      .originalSaleNumber = r.optionalText("originalSaleNumber"),
      .storeId = r.text("storeId"),
      .shiftId = r.text("shiftId"),
      .userId = r.text("userId"),
      .userName = r.text("userName"),
      .posId = r.textOr("posId", ""),
      .posName = r.textOr("posName", ""),
      .customerId = r.optionalText("customerId"),
      .customerName = r.optionalText("customerName"),
      .items = convertAll<SaleItem>(r.maps("items")),
      .payments = convertAll<PaymentSummary>(r.maps("payments")),
      .subtotal = r.number("subtotal"),
      .discountTotal = r.number("discountTotal"),
      .taxTotal = r.number("taxTotal"),
      .total = r.number("total"),
      .amountReceived = r.numberOr("amountReceived", 0.0),
      .change = r.numberOr("change", 0.0),
      .notes = r.optionalText("notes"),
      .status = r.enumRequired<SaleStatus>("status"),
      .synced = r.boolean("synced"),
      .createdAt = r.date("createdAt"),
      .updatedAt = r.optionalDate("updatedAt"),
  };
}

vorn::Map Sale::toJson() const {
  return MapWriter()
      .add("id", id)
      .add("saleNumber", saleNumber)
      .add("originalSaleNumber", originalSaleNumber)
      .add("storeId", storeId)
      .add("shiftId", shiftId)
      .add("userId", userId)
      .add("userName", userName)
      .add("posId", posId)
      .add("posName", posName)
      .add("customerId", customerId)
      .add("customerName", customerName)
      .add("items", items)
      .add("payments", payments)
      .add("subtotal", subtotal)
      .add("discountTotal", discountTotal)
      .add("taxTotal", taxTotal)
      .add("total", total)
      .add("amountReceived", amountReceived)
      .add("change", change)
      .add("notes", notes)
      .add("status", status)
      .add("synced", synced)
      .add("createdAt", createdAt)
      .add("updatedAt", updatedAt)
      .take();
}

std::string Sale::toString() const {
  return TextForm("Sale")
      .add("id", id)
      .add("saleNumber", saleNumber)
      .add("originalSaleNumber", originalSaleNumber)
      .add("storeId", storeId)
      .add("shiftId", shiftId)
      .add("userId", userId)
      .add("userName", userName)
      .add("customerId", customerId)
      .add("customerName", customerName)
      .add("items", items)
      .add("subtotal", subtotal)
      .add("discountTotal", discountTotal)
      .add("taxTotal", taxTotal)
      .add("total", total)
      .add("notes", notes)
      .add("status", status)
      .add("synced", synced)
      .add("createdAt", createdAt)
      .add("updatedAt", updatedAt)
      .str();
}

Sale Sale::copyWith(SaleStatus newStatus, Instant newUpdatedAt) const {
  Sale copy = *this;
  copy.status = newStatus;
  copy.updatedAt = newUpdatedAt;
  copy.synced = false;
  return copy;
}

// ---- CashRegister ----

CashRegister CashRegister::fromJson(const vorn::Map& map) {
  FieldReader r(map, "CashRegister");
  return CashRegister{
      .id = r.text("id"),
      .storeId = r.text("storeId"),
      .posId = r.text("posId"),
      .posName = r.text("posName"),
      .userId = r.text("userId"),
      .userName = r.text("userName"),
      .initialCash = r.number("initialCash"),
      .closedByUserId = r.text("closedByUserId"),
      .closedByUserName = r.text("closedByUserName"),
      .payments = convertAll<PaymentSummary>(r.mapsOrEmpty("payments")),
      .status = r.enumOr("status", ShiftStatus::open),
      .synced = r.boolean("synced"),
      .openedAt = r.date("openedAt"),
      .closedAt = r.optionalDate("closedAt"),
      .totalSales = r.numberOr("totalSales", 0.0),
      .salesCount = r.truncatedOr("salesCount", 0),
      .totalDiscounts = r.numberOr("totalDiscounts", 0.0),
      .cashInAmount = r.numberOr("cashInAmount", 0.0),
      .cashOutAmount = r.numberOr("cashOutAmount", 0.0),
      .expectedCash = r.numberOr("expectedCash", 0.0),
      .actualCash = r.numberOr("actualCash", 0.0),
      .difference = r.numberOr("difference", 0.0),
      .closeNote = r.optionalText("closeNote"),
  };
}

vorn::Map CashRegister::toJson() const {
  return MapWriter()
      .add("id", id)
      .add("storeId", storeId)
      .add("posId", posId)
      .add("posName", posName)
      .add("userId", userId)
      .add("userName", userName)
      .add("initialCash", initialCash)
      .add("closedByUserId", closedByUserId)
      .add("closedByUserName", closedByUserName)
      .add("payments", payments)
      .add("status", status)
      .add("synced", synced)
      .add("openedAt", openedAt)
      .add("closedAt", closedAt)
      .add("totalSales", totalSales)
      .add("salesCount", salesCount)
      .add("totalDiscounts", totalDiscounts)
      .add("cashInAmount", cashInAmount)
      .add("cashOutAmount", cashOutAmount)
      .add("expectedCash", expectedCash)
      .add("actualCash", actualCash)
      .add("difference", difference)
      .add("closeNote", closeNote)
      .take();
}

std::string CashRegister::toString() const {
  return TextForm("CashRegister")
      .add("id", id)
      .add("storeId", storeId)
      .add("posId", posId)
      .add("posName", posName)
      .add("userId", userId)
      .add("userName", userName)
      .add("openedAt", openedAt)
      .add("closedAt", closedAt)
      .add("initialCash", initialCash)
      .add("closedByUserId", closedByUserId)
      .add("closedByUserName", closedByUserName)
      .add("payments", payments)
      .add("status", status)
      .add("synced", synced)
      .str();
}

CashRegister CashRegister::copyWith(const ShiftClosing& c) const {
  CashRegister copy = *this;
  copy.closedByUserId = c.closedByUserId;
  copy.closedByUserName = c.closedByUserName;
  copy.closedAt = c.closedAt;
  copy.payments = c.payments;
  copy.totalSales = c.totalSales;
  copy.salesCount = c.salesCount;
  copy.totalDiscounts = c.totalDiscounts;
  copy.cashInAmount = c.cashInAmount;
  copy.cashOutAmount = c.cashOutAmount;
  copy.expectedCash = c.expectedCash;
  copy.actualCash = c.actualCash;
  copy.difference = c.difference;
  if (c.closeNote) copy.closeNote = c.closeNote;
  copy.status = ShiftStatus::closed;
  copy.synced = false;
  return copy;
}

// ---- CashMovement ----

CashMovement CashMovement::fromJson(const vorn::Map& map) {
  FieldReader r(map, "CashMovement");
  return CashMovement{
      .id = r.text("id"),
      .shiftId = r.text("shiftId"),
      .type = r.enumRequired<CashMovementType>("type"),
      .amount = r.realOnly("amount"),
      .comment = r.optionalText("comment"),
      .userId = r.text("userId"),
      .userName = r.text("userName"),
      .synced = r.boolean("synced"),
      .createdAt = r.date("createdAt"),
  };
}

vorn::Map CashMovement::toJson() const {
  return MapWriter()
      .add("id", id)
      .add("shiftId", shiftId)
      .add("type", type)
      .add("amount", amount)
      .add("comment", comment)
      .add("userId", userId)
      .add("userName", userName)
      .add("synced", synced)
      .add("createdAt", createdAt)
      .take();
}

std::string CashMovement::toString() const {
  return TextForm("CashMovement")
      .add("id", id)
      .add("shiftId", shiftId)
      .add("type", type)
      .add("amount", amount)
      .add("comment", comment)
      .add("userId", userId)
      .add("userName", userName)
      .add("synced", synced)
      .add("createdAt", createdAt)
      .str();
}

}  // namespace sorvanta
