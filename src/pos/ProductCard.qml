import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// A product tile of the counter's grid: an upper area tinted with the
// product's colour holding its picture (or its name in large letters while
// there is none), a band in its colour with the name, a star for a
// favourite and the price. In the cart it is outlined in the accent colour
// with a red badge of its line's quantity; out of stock it is veiled,
// labelled and does not react to taps.
AbstractButton {
    id: root
    property string name
    property real price: 0
    property color productColor: "transparent"
    property string imageUrl
    property bool favorite: false
    property bool outOfStock: false
    property int cartQuantity: 0

    readonly property color tone: productColor.a > 0 ? productColor : AppTheme.primary

    focusPolicy: Qt.NoFocus
    enabled: !outOfStock
    hoverEnabled: true

    background: Rectangle {
        radius: 12
        color: AppTheme.card
        border.width: root.cartQuantity > 0 ? 3 : 1
        border.color: root.cartQuantity > 0 ? AppTheme.primary
                                            : Qt.rgba(0.62, 0.62, 0.62, 0.25)
    }

    contentItem: Item {
        // The picture and the band, inside the border.
        Item {
            id: face
            anchors.fill: parent
            anchors.margins: root.cartQuantity > 0 ? 3 : 1
            clip: true

            Rectangle {
                id: upper
                objectName: "cardFace"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: band.top
                radius: 10
                // Opaque, so the square corner below does not tint twice.
                color: Qt.tint(AppTheme.card, Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.15))
                // Square lower corners against the band.
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: parent.radius
                    color: parent.color
                }

                Label {
                    objectName: "cardTitle"
                    anchors.fill: parent
                    anchors.margins: 8
                    visible: picture.status !== Image.Ready
                    text: root.name
                    // The product's colour, darkened or lightened until it
                    // reads on its own tint (4.5:1, with room for
                    // the rounding of drawn colours) in either theme.
                    color: AppTheme.readableInk(root.tone, upper.color, 4.6)
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                Image {
                    id: picture
                    anchors.fill: parent
                    source: root.imageUrl
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    visible: status === Image.Ready
                    sourceSize.width: 360
                }
            }

            Rectangle {
                id: band
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: bandColumn.implicitHeight + 14
                color: root.tone
                radius: 10
                Rectangle {
                    anchors.top: parent.top
                    width: parent.width
                    height: parent.radius
                    color: parent.color
                }
                ColumnLayout {
                    id: bandColumn
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: 2
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Label {
                            Layout.fillWidth: true
                            text: root.name
                            color: "white"
                            font.pixelSize: AppTheme.bodySmallSize
                            font.weight: Font.DemiBold
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        Icon {
                            visible: root.favorite
                            Layout.alignment: Qt.AlignTop
                            glyph: "\ue838"  // star
                            size: 14
                            color: "#FFC107"
                        }
                    }
                    Label {
                        objectName: "price"
                        text: (UiFormat.revision, UiFormat.money(root.price))
                        color: "white"
                        font.pixelSize: AppTheme.bodyMediumSize
                        font.weight: Font.Bold
                    }
                }
            }

            Rectangle {
                anchors.fill: parent
                visible: root.outOfStock
                color: Qt.rgba(0, 0, 0, 0.45)
            }
            Rectangle {
                anchors.fill: parent
                visible: root.hovered && !root.outOfStock
                color: Qt.rgba(1, 1, 1, root.down ? 0.16 : 0.08)
            }
        }

        Rectangle {
            objectName: "outOfStockLabel"
            visible: root.outOfStock
            x: 8
            y: 8
            width: soldOut.implicitWidth + 12
            height: soldOut.implicitHeight + 6
            radius: 6
            color: AppTheme.error
            Label {
                id: soldOut
                anchors.centerIn: parent
                text: qsTr("pos.out_of_stock")
                color: "white"
                font.pixelSize: 11
                font.weight: Font.Bold
            }
        }

        Rectangle {
            objectName: "cartBadge"
            visible: root.cartQuantity > 0
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 6
            width: Math.max(24, badgeText.implicitWidth + 12)
            height: 24
            radius: 12
            color: AppTheme.error
            Label {
                id: badgeText
                anchors.centerIn: parent
                text: root.cartQuantity
                color: "white"
                font.pixelSize: 12
                font.weight: Font.Bold
            }
        }
    }
}
