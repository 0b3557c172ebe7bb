import QtQuick
import Sorvanta.Ui

// The status pill of a sale: paid green, refunded red, partially refunded
// deep orange.
StatusBadge {
    id: root
    // A SaleStatus as an int (0 paid, 1 refunded, 2 partialRefunded).
    property int status: 0
    property string labelKey: "sale.status_paid"

    text: qsTr(labelKey)
    tint: status === 1 ? "#F44336" : (status === 2 ? "#FF5722" : "#4CAF50")
}
