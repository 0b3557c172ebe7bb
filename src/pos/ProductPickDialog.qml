pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Pos

// The products that one scanned code matched, to pick the one to sell:
// each row shows the product's picture or colour, its name and its price;
// a tap rings it up. Cancel, Escape or a tap outside picks nothing.
CounterDialog {
    id: root
    property ProductPickForm form

    maxWidth: 440
    shown: form !== null && form.isOpen
    onDismissed: form.closeForm()
    onOpened: body.forceActiveFocus()

    contentItem: ColumnLayout {
        id: body
        objectName: "productPickDialog"
        spacing: 12
        // Holds the keyboard while the dialog is up, so a second scan
        // cannot reach the page under it.
        focus: true

        Label {
            Layout.fillWidth: true
            text: qsTr("pos.pick_product_title")
            font.pixelSize: AppTheme.titleMediumSize
            font.weight: Font.Bold
            wrapMode: Text.WordWrap
        }
        Label {
            objectName: "productPickCode"
            Layout.fillWidth: true
            text: UiFormat.fill(qsTr("pos.pick_product_desc"), { "code": root.form ? root.form.code : "" })
            color: AppTheme.grey
            font.pixelSize: AppTheme.bodySmallSize
            wrapMode: Text.WordWrap
        }
        ListView {
            id: list
            objectName: "productPickList"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 360)
            clip: true
            interactive: contentHeight > height
            model: root.form ? root.form.rows : null
            ScrollBar.vertical: ScrollBar {}
            delegate: ItemDelegate {
                id: row
                required property int index
                required property string name
                required property double price
                required property string color
                required property string imageUrl
                objectName: "pickProduct_" + index
                width: ListView.view.width
                height: 56
                leftPadding: 8
                rightPadding: 8
                contentItem: RowLayout {
                    spacing: 12
                    Rectangle {
                        implicitWidth: 36
                        implicitHeight: 36
                        radius: 8
                        clip: true
                        color: row.color !== "" ? row.color
                                                : Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.12)
                        Image {
                            anchors.fill: parent
                            visible: row.imageUrl !== ""
                            source: row.imageUrl
                            fillMode: Image.PreserveAspectCrop
                            sourceSize.width: 72
                            sourceSize.height: 72
                        }
                    }
                    Label {
                        objectName: "pickProductName"
                        Layout.fillWidth: true
                        text: row.name
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                    Label {
                        objectName: "pickProductPrice"
                        text: UiFormat.money(row.price)
                        font.weight: Font.Bold
                    }
                }
                onClicked: root.form.pick(row.index)
            }
        }
        ActionButton {
            objectName: "productPickCancel"
            Layout.fillWidth: true
            outlined: true
            label: qsTr("common.cancel")
            pressAction: () => root.form.closeForm()
        }
    }
}
