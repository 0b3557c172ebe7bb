// The texts the sales screens show of a sale: its status, money in the
// store's currency, dates in the interface language.
#ifndef SORVANTA_SALES_SALE_TEXTS_H_
#define SORVANTA_SALES_SALE_TEXTS_H_

#include <QString>

#include "data/clock.h"
#include "data/enums.h"
#include "data/store_records.h"

namespace sorvanta {

// The status's name in capitals: PAID, REFUNDED, PARTIALREFUNDED.
QString statusName(SaleStatus status);
// The date and time of `t` on this PC's clock, in the interface language.
QString saleDateText(Instant t);
// The amount as money of the store (no store: a plain number).
QString saleMoneyText(const std::optional<Store>& store, double amount);
// "3 x R$2.50": a line's quantity and unit price.
QString lineQuantityText(const std::optional<Store>& store, int64_t quantity, double price);

}  // namespace sorvanta

#endif  // SORVANTA_SALES_SALE_TEXTS_H_
