#include "data/sales_records.h"

#include "data/json_codec.h"
#include "data/record_fields.h"

namespace sorvanta {

// ---- SaleItem ----

namespace {

// The fraction quantity is not in the text form.
constexpr auto kSaleItemFields = recordFields<SaleItem>(
    "SaleItem",
    field("id", &SaleItem::id, read::text),
    field("productId", &SaleItem::productId, read::text),
    field("itemName", &SaleItem::itemName, read::text),
    field("price", &SaleItem::price, read::number),
    field("quantity", &SaleItem::quantity, read::integer),
    field("discountAmount", &SaleItem::discountAmount, read::number),
    field("taxAmount", &SaleItem::taxAmount, read::number),
    field("comment", &SaleItem::comment, read::optionalText),
    field("fractionQty", &SaleItem::fractionQty, read::optionalNumber).mapOnly());

}  // namespace

SORVANTA_RECORD_FORMS(SaleItem, kSaleItemFields)

std::string SaleItem::toJsonString() const { return encodeJson(toJson()); }

// ---- PaymentSummary ----

namespace {

constexpr auto kPaymentSummaryFields = recordFields<PaymentSummary>(
    "PaymentSummary",
    field("type", &PaymentSummary::type, read::text),
    field("name", &PaymentSummary::name, read::text),
    field("amount", &PaymentSummary::amount, read::number));

}  // namespace

SORVANTA_RECORD_FORMS(PaymentSummary, kPaymentSummaryFields)

// ---- Sale ----

namespace {

// The terminal, the payments, the amount received and the change are not in
// the text form.
constexpr auto kSaleFields = recordFields<Sale>(
    "Sale",
    field("id", &Sale::id, read::text),
    field("saleNumber", &Sale::saleNumber, read::text),
    field("originalSaleNumber", &Sale::originalSaleNumber, read::optionalText),
    field("storeId", &Sale::storeId, read::text),
    field("shiftId", &Sale::shiftId, read::text),
    field("userId", &Sale::userId, read::text),
    field("userName", &Sale::userName, read::text),
    field("posId", &Sale::posId, read::textOr("")).mapOnly(),
    field("posName", &Sale::posName, read::textOr("")).mapOnly(),
    field("customerId", &Sale::customerId, read::optionalText),
    field("customerName", &Sale::customerName, read::optionalText),
    field("items", &Sale::items, read::records<SaleItem>),
    field("payments", &Sale::payments, read::records<PaymentSummary>).mapOnly(),
    field("subtotal", &Sale::subtotal, read::number),
    field("discountTotal", &Sale::discountTotal, read::number),
    field("taxTotal", &Sale::taxTotal, read::number),
    field("total", &Sale::total, read::number),
    field("amountReceived", &Sale::amountReceived, read::numberOr(0.0)).mapOnly(),
    field("change", &Sale::change, read::numberOr(0.0)).mapOnly(),
    field("notes", &Sale::notes, read::optionalText),
    field("status", &Sale::status, read::enumRequired<SaleStatus>),
    field("synced", &Sale::synced, read::boolean),
    field("createdAt", &Sale::createdAt, read::date),
    field("updatedAt", &Sale::updatedAt, read::optionalDate),
    field("refundShiftId", &Sale::refundShiftId, read::optionalText).mapOnly().leftOutWhenNone());

}  // namespace

SORVANTA_RECORD_FORMS(Sale, kSaleFields)

Sale Sale::copyWith(SaleStatus newStatus, Instant newUpdatedAt) const {
  Sale copy = *this;
  copy.status = newStatus;
  copy.updatedAt = newUpdatedAt;
  copy.synced = false;
  return copy;
}

// ---- CashRegister ----

namespace {

// The text form names the opening and closing times after the opener and
// leaves the closing figures out.
constexpr auto kCashRegisterFields = recordFields<CashRegister>(
    "CashRegister",
    field("id", &CashRegister::id, read::text),
    field("storeId", &CashRegister::storeId, read::text),
    field("posId", &CashRegister::posId, read::text),
    field("posName", &CashRegister::posName, read::text),
    field("userId", &CashRegister::userId, read::text),
    field("userName", &CashRegister::userName, read::text),
    field("initialCash", &CashRegister::initialCash, read::number),
    field("closedByUserId", &CashRegister::closedByUserId, read::text),
    field("closedByUserName", &CashRegister::closedByUserName, read::text),
    field("payments", &CashRegister::payments, read::recordsOrEmpty<PaymentSummary>),
    field("status", &CashRegister::status, read::enumOr(ShiftStatus::open)),
    field("synced", &CashRegister::synced, read::boolean),
    field("openedAt", &CashRegister::openedAt, read::date),
    field("closedAt", &CashRegister::closedAt, read::optionalDate),
    field("totalSales", &CashRegister::totalSales, read::numberOr(0.0)).mapOnly(),
    field("salesCount", &CashRegister::salesCount, read::truncatedOr(0)).mapOnly(),
    field("totalDiscounts", &CashRegister::totalDiscounts, read::numberOr(0.0)).mapOnly(),
    field("refundsCount", &CashRegister::refundsCount, read::optionalInteger)
        .mapOnly()
        .leftOutWhenNone(),
    field("refundsTotal", &CashRegister::refundsTotal, read::optionalNumber)
        .mapOnly()
        .leftOutWhenNone(),
    field("cashInAmount", &CashRegister::cashInAmount, read::numberOr(0.0)).mapOnly(),
    field("cashOutAmount", &CashRegister::cashOutAmount, read::numberOr(0.0)).mapOnly(),
    field("expectedCash", &CashRegister::expectedCash, read::numberOr(0.0)).mapOnly(),
    field("actualCash", &CashRegister::actualCash, read::numberOr(0.0)).mapOnly(),
    field("difference", &CashRegister::difference, read::numberOr(0.0)).mapOnly(),
    field("closeNote", &CashRegister::closeNote, read::optionalText).mapOnly())
    .textOrder({"id", "storeId", "posId", "posName", "userId", "userName", "openedAt", "closedAt",
                "initialCash", "closedByUserId", "closedByUserName", "payments", "status",
                "synced"});

}  // namespace

SORVANTA_RECORD_FORMS(CashRegister, kCashRegisterFields)

CashRegister CashRegister::copyWith(const ShiftClosing& c) const {
  CashRegister copy = *this;
  copy.closedByUserId = c.closedByUserId;
  copy.closedByUserName = c.closedByUserName;
  copy.closedAt = c.closedAt;
  copy.payments = c.payments;
  copy.totalSales = c.totalSales;
  copy.salesCount = c.salesCount;
  copy.totalDiscounts = c.totalDiscounts;
  copy.refundsCount = c.refundsCount;
  copy.refundsTotal = c.refundsTotal;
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

namespace {

constexpr auto kCashMovementFields = recordFields<CashMovement>(
    "CashMovement",
    field("id", &CashMovement::id, read::text),
    field("shiftId", &CashMovement::shiftId, read::text),
    field("type", &CashMovement::type, read::enumRequired<CashMovementType>),
    field("amount", &CashMovement::amount, read::realOnly),
    field("comment", &CashMovement::comment, read::optionalText),
    field("userId", &CashMovement::userId, read::text),
    field("userName", &CashMovement::userName, read::text),
    field("synced", &CashMovement::synced, read::boolean),
    field("createdAt", &CashMovement::createdAt, read::date));

}  // namespace

SORVANTA_RECORD_FORMS(CashMovement, kCashMovementFields)

}  // namespace sorvanta
