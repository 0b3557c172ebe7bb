import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Customers

// One customer of the customers table: avatar and name, e-mail, phone and
// city ("--" when missing), and the details, edit and delete buttons (edit
// and delete only with the user's keys).
Item {
    id: row
    required property int index
    required property string customerId
    required property string name
    required property string initial
    required property string email
    required property string phone
    required property string city
    property CustomersController customers
    property var columnWidths: []

    objectName: "customerRow_" + index
    implicitHeight: 52

    readonly property real inner: width - 32

    component Cell: Label {
        id: cell
        property string value
        height: parent ? parent.height : 0
        rightPadding: 8
        verticalAlignment: Text.AlignVCenter
        // Set a little smaller in a narrow column rather than cut.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 11
        elide: Text.ElideRight
        font.pixelSize: AppTheme.bodyMediumSize
        text: cell.value !== "" ? cell.value : "--"
        color: cell.value !== "" ? AppTheme.text : AppTheme.grey
    }
    component RowButton: ToolButton {
        id: button
        property string glyph
        property color tone: AppTheme.accentInk
        property string tip
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        implicitWidth: 40
        focusPolicy: Qt.NoFocus
        contentItem: Icon { glyph: button.glyph; size: 20; color: button.tone }
        ToolTip.visible: hovered
        ToolTip.text: button.tip
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Qt.rgba(0.62, 0.62, 0.62, 0.18)
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16

        Item {
            width: row.inner * row.columnWidths[0]
            height: row.height
            Rectangle {
                id: avatar
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                radius: 16
                color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.15)
                Label {
                    anchors.centerIn: parent
                    text: row.initial
                    color: AppTheme.readableInk(AppTheme.accentInk,
                                                Qt.tint(AppTheme.card, avatar.color))
                    font.weight: Font.Bold
                }
            }
            Label {
                objectName: "customerName"
                anchors.left: avatar.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: row.name
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.weight: Font.DemiBold
                font.pixelSize: AppTheme.bodyMediumSize
            }
        }
        Cell { objectName: "customerEmail"; width: row.inner * row.columnWidths[1]; value: row.email }
        Cell { objectName: "customerPhone"; width: row.inner * row.columnWidths[2]; value: row.phone }
        Cell { objectName: "customerCity"; width: row.inner * row.columnWidths[3]; value: row.city }
        Row {
            width: row.inner * row.columnWidths[4]
            height: row.height
            RowButton {
                objectName: "customerDetailsButton"
                glyph: Icons.visibility
                tip: qsTr("customer.details")
                onClicked: row.customers.openDetails(row.index)
            }
            RowButton {
                objectName: "editCustomerButton"
                visible: row.customers && row.customers.allowed("customers.update")
                glyph: "\ue3c9"
                tip: qsTr("common.edit")
                onClicked: row.customers.openEdit(row.index)
            }
            RowButton {
                objectName: "deleteCustomerButton"
                visible: row.customers && row.customers.allowed("customers.delete")
                glyph: Icons.delete_
                tone: AppTheme.error
                tip: qsTr("common.delete")
                onClicked: row.customers.requestDelete(row.index)
            }
        }
    }
}
