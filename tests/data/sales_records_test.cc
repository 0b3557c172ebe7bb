#include "data/sales_records.h"

#include "data/record_error.h"
#include "data/sale_view.h"
#include "store/byte_writer.h"
#include "store/type_adapters.h"

#include "record_test_support.h"

namespace sorvanta {
namespace {

using testing::expectFailures;
using testing::expectMapForms;
using testing::local;
using testing::mapForm;
using testing::with;
using testing::without;

class SalesRecordsTest : public testing::RecordsTest {
 protected:
  SaleItem beans() const {
    return SaleItem{.id = "li1", .productId = "it1", .itemName = "Coffee beans (0.75 kg)",
                    .price = 37.5, .quantity = 1, .discountAmount = 0.0, .taxAmount = 6.0,
                    .fractionQty = 0.75};
  }
  Sale sale() const {
    return Sale{.id = "sa1", .saleNumber = "240305-K7Q", .storeId = "st1", .shiftId = "sh1",
                .userId = "us1", .userName = "Bia", .posId = "po1", .posName = "Terminal 1",
                .items = {beans()},
                .payments = {PaymentSummary{.type = "cash", .name = "Cash", .amount = 50.0}},
                .subtotal = 37.5, .discountTotal = 0.0, .taxTotal = 6.0, .total = 43.5,
                .amountReceived = 50.0, .change = 6.5, .status = SaleStatus::paid,
                .createdAt = local(2024, 3, 5, 14, 30, 0)};
  }
  CashRegister openShift() const {
    return CashRegister{.id = "sh1", .storeId = "st1", .posId = "po1", .posName = "Terminal 1",
                        .userId = "us1", .userName = "Bia", .initialCash = 100.0,
                        .openedAt = local(2024, 3, 5, 8, 0, 0)};
  }
  CashMovement movement() const {
    return CashMovement{.id = "cm1", .shiftId = "sh1", .type = CashMovementType::cashOut,
                        .amount = 50.0, .comment = "Change run", .userId = "us1",
                        .userName = "Bia", .createdAt = local(2024, 3, 5, 10, 0, 0)};
  }
};

TEST_F(SalesRecordsTest, MapFormsAreExactAndReadBack) {
  expectMapForms({
      mapForm("sale item", beans(),
              R"j({"id":"li1","productId":"it1","itemName":"Coffee beans (0.75 kg)",)j"
              R"("price":37.5,"quantity":1,"discountAmount":0.0,"taxAmount":6.0,)"
              R"("comment":null,"fractionQty":0.75})"),
      mapForm("payment", PaymentSummary{.type = "card", .name = "Debit", .amount = 10.0},
              R"({"type":"card","name":"Debit","amount":10.0})"),
      mapForm("sale", sale(),
              R"({"id":"sa1","saleNumber":"240305-K7Q","originalSaleNumber":null,)"
              R"("storeId":"st1","shiftId":"sh1","userId":"us1","userName":"Bia",)"
              R"("posId":"po1","posName":"Terminal 1","customerId":null,"customerName":null,)"
              R"j("items":[{"id":"li1","productId":"it1","itemName":"Coffee beans (0.75 kg)",)j"
              R"("price":37.5,"quantity":1,"discountAmount":0.0,"taxAmount":6.0,)"
              R"("comment":null,"fractionQty":0.75}],)"
              R"("payments":[{"type":"cash","name":"Cash","amount":50.0}],)"
              R"("subtotal":37.5,"discountTotal":0.0,"taxTotal":6.0,"total":43.5,)"
              R"("amountReceived":50.0,"change":6.5,"notes":null,"status":"paid",)"
              R"("synced":false,"createdAt":"2024-03-05T14:30:00.000","updatedAt":null})"),
      mapForm("open shift", openShift(),
              R"({"id":"sh1","storeId":"st1","posId":"po1","posName":"Terminal 1",)"
              R"("userId":"us1","userName":"Bia","initialCash":100.0,"closedByUserId":"",)"
              R"("closedByUserName":"","payments":[],"status":"open","synced":false,)"
              R"("openedAt":"2024-03-05T08:00:00.000","closedAt":null,"totalSales":0.0,)"
              R"("salesCount":0,"totalDiscounts":0.0,"cashInAmount":0.0,"cashOutAmount":0.0,)"
              R"("expectedCash":0.0,"actualCash":0.0,"difference":0.0,"closeNote":null})"),
      mapForm("cash movement", movement(),
              R"({"id":"cm1","shiftId":"sh1","type":"cashOut","amount":50.0,)"
              R"("comment":"Change run","userId":"us1","userName":"Bia","synced":false,)"
              R"("createdAt":"2024-03-05T10:00:00.000"})"),
  });
  EXPECT_EQ(openShift().toJson().size(), 23u);
  EXPECT_EQ(beans().toJsonString(), encodeJson(beans().toJson()));
}

TEST_F(SalesRecordsTest, TheShiftOfARefundAndTheRefundsOfAClosedShiftAreWrittenOnlyWhenSet) {
  // A sale names no refund shift: its map is as it was before the field.
  EXPECT_FALSE(sale().toJson().contains("refundShiftId"));
  Sale refunded = sale();
  refunded.refundShiftId = "sh2";
  const vorn::Map map = refunded.toJson();
  ASSERT_NE(map.find("refundShiftId"), nullptr);
  EXPECT_EQ(map.find("refundShiftId")->asString(), "sh2");
  EXPECT_EQ(Sale::fromJson(map), refunded);
  refunded.refundShiftId = "";  // refunded where no shift was open
  EXPECT_EQ(Sale::fromJson(refunded.toJson()), refunded);

  CashRegister closed = openShift();
  closed.status = ShiftStatus::closed;
  closed.refundsCount = 2;
  closed.refundsTotal = 33.05;
  const vorn::Map shiftMap = closed.toJson();
  EXPECT_EQ(shiftMap.size(), 25u);
  EXPECT_EQ(CashRegister::fromJson(shiftMap), closed);
}

TEST_F(SalesRecordsTest, AbsentFieldsTakeTheirDefaults) {
  vorn::Map bare = sale().toJson();
  for (auto key : {"posId", "posName", "amountReceived", "change"}) bare = without(bare, key);
  Sale read = Sale::fromJson(bare);
  EXPECT_EQ(read.posId, "");
  EXPECT_EQ(read.posName, "");
  EXPECT_EQ(read.amountReceived, 0.0);
  EXPECT_EQ(read.change, 0.0);

  // A shift as written at opening: no closing figures, no payments, no status.
  vorn::Map opening = openShift().toJson();
  for (auto key : {"payments", "status", "closedAt", "totalSales", "salesCount", "totalDiscounts",
                   "cashInAmount", "cashOutAmount", "expectedCash", "actualCash", "difference",
                   "closeNote"})
    opening = without(opening, key);
  EXPECT_EQ(CashRegister::fromJson(opening), openShift());
  EXPECT_EQ(CashRegister::fromJson(with(opening, "status", "paused")).status, ShiftStatus::open);

  EXPECT_EQ(CashRegister::fromJson(with(opening, "salesCount", 3.0)).salesCount, 3);
  EXPECT_EQ(CashRegister::fromJson(with(opening, "salesCount", -3.9)).salesCount, -3);
  EXPECT_EQ(CashRegister::fromJson(with(opening, "totalSales", int64_t{40})).totalSales, 40.0);
}

TEST_F(SalesRecordsTest, FromJsonRejectsMissingKeysWrongKindsAndUnknownNames) {
  const vorn::Map s = sale().toJson();
  const vorn::Map shift = openShift().toJson();
  const vorn::Map m = movement().toJson();
  vorn::List realQuantity{with(beans().toJson(), "quantity", 1.0)};
  expectFailures({
      {"sale without status", [&] { Sale::fromJson(without(s, "status")); },
       R"(Sale: "status" holds no SaleStatus name (found none))"},
      {"sale status unknown", [&] { Sale::fromJson(with(s, "status", "Paid")); },
       R"(Sale: "status" holds no SaleStatus name ("Paid"))"},
      {"sale without items", [&] { Sale::fromJson(without(s, "items")); },
       R"(Sale: "items" is missing)"},
      {"sale without payments", [&] { Sale::fromJson(without(s, "payments")); },
       R"(Sale: "payments" is missing)"},
      {"payment that is not a map",
       [&] { Sale::fromJson(with(s, "payments", vorn::List{vorn::Value("cash")})); },
       R"(Sale: "payments" must be a list of maps, found a list)"},
      {"line with a real quantity", [&] { Sale::fromJson(with(s, "items", realQuantity)); },
       R"(SaleItem: "quantity" must be an integer, found a real number)"},
      {"payment amount as text",
       [&] {
         PaymentSummary::fromJson(with(PaymentSummary{}.toJson(), "amount", "5"));
       },
       R"(PaymentSummary: "amount" must be a number, found a text)"},
      {"shift payments not a list", [&] { CashRegister::fromJson(with(shift, "payments", "x")); },
       R"(CashRegister: "payments" must be a list of maps, found a text)"},
      {"shift salesCount beyond 64 bits",
       [&] { CashRegister::fromJson(with(shift, "salesCount", 1e300)); },
       R"(CashRegister: "salesCount" must be a number within the integer range, found a real number)"},
      {"shift without closedByUserId", [&] { CashRegister::fromJson(without(shift, "closedByUserId")); },
       R"(CashRegister: "closedByUserId" is missing)"},
      {"movement amount as integer", [&] { CashMovement::fromJson(with(m, "amount", int64_t{50})); },
       R"(CashMovement: "amount" must be a real number, found an integer)"},
      {"movement type unknown", [&] { CashMovement::fromJson(with(m, "type", "cashin")); },
       R"(CashMovement: "type" holds no CashMovementType name ("cashin"))"},
  });
}

// Reads every field of a stored sale through its views, as the sums do;
// the message of the first read that fails, "" when none does.
std::string firstFailingRead(const vorn::ValueView& stored) {
  try {
    const SaleView sale(stored);
    sale.id(), sale.saleNumber(), sale.originalSaleNumber(), sale.shiftId(), sale.userId();
    sale.userName(), sale.customerId(), sale.customerName(), sale.posId(), sale.posName();
    sale.status(), sale.subtotal(), sale.discountTotal(), sale.taxTotal(), sale.total();
    sale.createdAt();
    sale.forEachLine([](const SaleLineView& l) {
      l.productId(), l.itemName(), l.price(), l.quantity(), l.discountAmount(), l.taxAmount();
      l.fractionQty();
    });
    sale.forEachPayment([](const PaymentView& p) { p.type(), p.name(), p.amount(); });
  } catch (const RecordTypeError& e) {
    return e.what();
  }
  return "";
}

// A stored sale's check fails exactly when one of the view's reads would,
// with that read's error, so that a sum can leave out a sale it would have
// read only in part.
TEST_F(SalesRecordsTest, AStoredSaleIsCheckedAsItsViewsReadIt) {
  const vorn::Map s = sale().toJson();
  const vorn::Map line = beans().toJson();
  const auto withLine = [&](vorn::Map changed) {
    return with(s, "items", vorn::List{line, changed});
  };
  const vorn::Map payment = sale().payments[0].toJson();
  const struct {
    const char* name;
    vorn::Map sale;
    bool reads;
  } cases[] = {
      {"as stored", s, true},
      {"optional fields absent or null",
       without(
           without(with(with(s, "customerId", nullptr), "originalSaleNumber", nullptr), "posId"),
           "customerName"),
       true},
      {"a line without a weight", withLine(without(line, "fractionQty")), true},
      {"no lines and no payments", with(with(s, "items", vorn::List{}), "payments", vorn::List{}),
       true},
      {"status unknown", with(s, "status", "Paid"), false},
      {"total as text", with(s, "total", "43.5"), false},
      {"id missing", without(s, "id"), false},
      {"required text null", with(s, "userName", nullptr), false},
      {"optional text of another kind", with(s, "customerId", 5), false},
      {"lines not a list", with(s, "items", "x"), false},
      {"a line that is not a map", with(s, "items", vorn::List{line, 1}), false},
      {"a line's quantity real", withLine(with(line, "quantity", 1.0)), false},
      {"a line's weight as text", withLine(with(line, "fractionQty", "0.5")), false},
      {"a payment's amount as text",
       with(s, "payments", vorn::List{payment, with(payment, "amount", "5")}), false},
  };
  const vorn::AdapterRegistry registry = vorn::AdapterRegistry::withBuiltIns();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vorn::ByteWriter writer(registry);
    writer.write(vorn::Value(c.sale));
    const vorn::Bytes bytes = writer.toBytes();
    const vorn::ValueView stored(bytes.data(), bytes.size(), registry,
                                 vorn::ValueView::check(bytes.data(), bytes.size(), registry));
    const std::string expected = firstFailingRead(stored);
    EXPECT_EQ(expected.empty(), c.reads) << expected;
    try {
      SaleView(stored).check();
      EXPECT_EQ(expected, "");
    } catch (const RecordTypeError& e) {
      EXPECT_EQ(e.what(), expected);
    }
  }
}

TEST_F(SalesRecordsTest, TextForms) {
  EXPECT_EQ(beans().toString(),
            "SaleItem(id: li1, productId: it1, itemName: Coffee beans (0.75 kg), price: 37.5, "
            "quantity: 1, discountAmount: 0.0, taxAmount: 6.0, comment: null)");
  EXPECT_EQ(sale().toString(),
            "Sale(id: sa1, saleNumber: 240305-K7Q, originalSaleNumber: null, storeId: st1, "
            "shiftId: sh1, userId: us1, userName: Bia, customerId: null, customerName: null, "
            "items: [" + beans().toString() + "], subtotal: 37.5, discountTotal: 0.0, "
            "taxTotal: 6.0, total: 43.5, notes: null, status: SaleStatus.paid, synced: false, "
            "createdAt: 2024-03-05 14:30:00.000, updatedAt: null)");
  CashRegister shift = openShift();
  shift.payments = {PaymentSummary{.type = "cash", .name = "Cash", .amount = 12.0},
                    PaymentSummary{.type = "card", .name = "Card", .amount = 3.25}};
  EXPECT_EQ(shift.toString(),
            "CashRegister(id: sh1, storeId: st1, posId: po1, posName: Terminal 1, userId: us1, "
            "userName: Bia, openedAt: 2024-03-05 08:00:00.000, closedAt: null, "
            "initialCash: 100.0, closedByUserId: , closedByUserName: , "
            "payments: [PaymentSummary(type: cash, name: Cash, amount: 12.0), "
            "PaymentSummary(type: card, name: Card, amount: 3.25)], status: ShiftStatus.open, "
            "synced: false)");
  EXPECT_EQ(movement().toString(),
            "CashMovement(id: cm1, shiftId: sh1, type: CashMovementType.cashOut, amount: 50.0, "
            "comment: Change run, userId: us1, userName: Bia, synced: false, "
            "createdAt: 2024-03-05 10:00:00.000)");
}

TEST_F(SalesRecordsTest, SaleCopyWithChangesStatusAndUpdateTimeOnly) {
  Sale original = sale();
  original.synced = true;
  Instant refundedAt = local(2024, 3, 6, 11, 0, 0);
  Sale refunded = original.copyWith(SaleStatus::partialRefunded, refundedAt);

  Sale expected = original;
  expected.status = SaleStatus::partialRefunded;
  expected.updatedAt = refundedAt;
  expected.synced = false;
  EXPECT_EQ(refunded, expected);
  // Saved and read back, it keeps the new status and update time.
  EXPECT_EQ(Sale::fromJson(decodeJsonMap(encodeJson(refunded.toJson()))), expected);
}

TEST_F(SalesRecordsTest, ShiftCopyWithClosesTheShift) {
  CashRegister open = openShift();
  open.closeNote = "float counted twice";
  ShiftClosing closing{
      .closedByUserId = "us2", .closedByUserName = "Caio", .closedAt = local(2024, 3, 5, 18, 0, 0),
      .payments = {PaymentSummary{.type = "cash", .name = "Cash", .amount = 250.0}},
      .totalSales = 330.0, .salesCount = 4, .totalDiscounts = 5.0, .refundsCount = 1,
      .refundsTotal = 12.5, .cashInAmount = 20.0, .cashOutAmount = 50.0, .expectedCash = 320.0,
      .actualCash = 318.5, .difference = -1.5};

  CashRegister closed = open.copyWith(closing);
  CashRegister expected = open;
  expected.closedByUserId = "us2";
  expected.closedByUserName = "Caio";
  expected.closedAt = closing.closedAt;
  expected.payments = closing.payments;
  expected.totalSales = 330.0;
  expected.salesCount = 4;
  expected.totalDiscounts = 5.0;
  expected.refundsCount = 1;
  expected.refundsTotal = 12.5;
  expected.cashInAmount = 20.0;
  expected.cashOutAmount = 50.0;
  expected.expectedCash = 320.0;
  expected.actualCash = 318.5;
  expected.difference = -1.5;
  expected.status = ShiftStatus::closed;
  EXPECT_EQ(closed, expected);  // the note stays when none is given

  closing.closeNote = "short by 1.50";
  EXPECT_EQ(open.copyWith(closing).closeNote, "short by 1.50");
}

}  // namespace
}  // namespace sorvanta
