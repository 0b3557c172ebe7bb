// Fuzzes the JSON codec and the records' fromJson with hostile text.
// Decoding may fail only with JsonError. Whatever decodes must encode, and
// that text must decode to the same value and encode to itself. A decoded
// object is also offered to every record's fromJson, which may fail only
// with RecordTypeError; a record that converts must write a map that reads
// back as the same record, and must give its text form.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/catalog_records.h"
#include "data/json_codec.h"
#include "data/record_error.h"
#include "data/sales_records.h"
#include "data/shift_summary.h"
#include "data/store_records.h"
#include "data/time_zone.h"

namespace {

using namespace sorvanta;

// A fixed zone keeps local texts and instants one-to-one (no clock changes).
const FixedOffsetTimeZone kZone{std::chrono::hours{-3}};
const ScopedTimeZone kZoneGuard{kZone};

template <typename R>
void checkRecord(const vorn::Map& map) {
  R record;
  try {
    record = R::fromJson(map);
  } catch (const RecordTypeError&) {
    return;
  }
  std::string json = encodeJson(record.toJson());
  if (!(R::fromJson(decodeJsonMap(json)) == record)) __builtin_trap();
  (void)record.toString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  vorn::Value value;
  try {
    value = decodeJson(text);
  } catch (const JsonError&) {
    return 0;
  }
  std::string encoded = encodeJson(value);
  vorn::Value again = decodeJson(encoded);
  if (!(again == value) || encodeJson(again) != encoded) __builtin_trap();

  if (value.isMap()) {
    const vorn::Map& map = value.asMap();
    checkRecord<Item>(map);
    checkRecord<Category>(map);
    checkRecord<Customer>(map);
    checkRecord<Inventory>(map);
    checkRecord<SaleItem>(map);
    checkRecord<PaymentSummary>(map);
    checkRecord<Sale>(map);
    checkRecord<CashRegister>(map);
    checkRecord<CashMovement>(map);
    checkRecord<Store>(map);
    checkRecord<User>(map);
    checkRecord<Discount>(map);
    checkRecord<PaymentMethod>(map);
    checkRecord<POSDevice>(map);
    checkRecord<Printer>(map);
  }
  return 0;
}
