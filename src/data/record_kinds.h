// Which kind of record each application box holds, for a map that comes
// from outside this PC (a client PC's write) before it is stored: a map
// that the box's record type cannot read would fail every page that lists
// the box.
#ifndef SORVANTA_DATA_RECORD_KINDS_H_
#define SORVANTA_DATA_RECORD_KINDS_H_

#include <string_view>

#include "store/value.h"

namespace sorvanta {

// Throws RecordTypeError (record_error.h), naming the field, when map does
// not read as a record of the kind that `box` holds (Item for "items",
// Sale for "sales", ...). A box of no record kind (one the application
// does not list records of, such as "notifications") takes any map.
void checkRecordOfBox(std::string_view box, const vorn::Map& map);

}  // namespace sorvanta

#endif  // SORVANTA_DATA_RECORD_KINDS_H_
