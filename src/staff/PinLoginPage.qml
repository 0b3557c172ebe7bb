pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Staff

// The route "/login": the store, four PIN dots, the error line and the
// on-screen keypad. The PIN comes only from the keypad.
Rectangle {
    id: root
    objectName: "pinLoginPage"
    // Registered by the route "/login": every visit starts afresh.
    required property LoginController controller
    readonly property LoginController login: controller
    // The controller goes with the route, a moment before the page does.
    readonly property string pin: login ? login.pin : ""
    readonly property bool loading: login ? login.loading : false
    readonly property string error: login ? login.error : ""
    readonly property bool hasError: error !== ""

    color: AppTheme.pageBackground

    // The keyboard works like the keypad: digits, Backspace, and Escape or
    // Delete to clear.
    focus: true
    Keys.onPressed: event => {
        if (!root.login)
            return
        if (event.text.length === 1 && event.text >= "0" && event.text <= "9") {
            if (!root.loading)
                root.login.appendDigit(event.text)
        } else if (event.key === Qt.Key_Backspace) {
            root.login.backspace()
        } else if (event.key === Qt.Key_Escape || event.key === Qt.Key_Delete) {
            root.login.clearPin()
        } else {
            return
        }
        event.accepted = true
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 400)
        spacing: 0

        // The store's avatar, or the app's logo while there is no store.
        StoreLogoAvatar {
            Layout.alignment: Qt.AlignHCenter
            visible: Session.hasStore
            Layout.preferredWidth: width
            Layout.preferredHeight: height
            avatarRadius: 50
            iconSize: 36
        }
        AppLogo {
            Layout.alignment: Qt.AlignHCenter
            visible: !Session.hasStore
            Layout.preferredWidth: width
            Layout.preferredHeight: height
            size: 100
        }
        Label {
            objectName: "storeName"
            Layout.topMargin: 16
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Session.hasStore ? Session.storeName : "Sorvanta"
            font.pixelSize: AppTheme.titleLargeSize
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
        Label {
            Layout.topMargin: 8
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("auth.sign_in_desc")
            color: AppTheme.grey
        }

        // PinDots
        Row {
            objectName: "pinDots"
            Layout.topMargin: 32
            Layout.alignment: Qt.AlignHCenter
            Repeater {
                model: 4
                Item {
                    id: dot
                    required property int index
                    width: 36
                    height: 20
                    Rectangle {
                        readonly property bool filled: dot.index < root.pin.length
                        objectName: "dot" + dot.index
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        radius: 10
                        border.width: 2
                        border.color: root.hasError ? AppTheme.error
                                                    : (filled ? AppTheme.primary : AppTheme.grey)
                        color: filled ? (root.hasError ? AppTheme.error : AppTheme.primary)
                                      : "transparent"
                    }
                }
            }
        }

        Label {
            objectName: "pinError"
            Layout.topMargin: 16
            Layout.fillWidth: true
            Layout.minimumHeight: 18
            horizontalAlignment: Text.AlignHCenter
            // A client's long "server cannot be reached" text wraps.
            wrapMode: Text.WordWrap
            text: root.error
            color: AppTheme.error
            font.pixelSize: 14
        }

        // PinKeypad
        GridLayout {
            objectName: "pinKeypad"
            Layout.topMargin: 16
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 300
            Layout.preferredWidth: 300
            columns: 3
            rowSpacing: 12
            columnSpacing: 0

            Repeater {
                model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "clear", "0", "back"]
                Item {
                    id: keyCell
                    required property string modelData
                    Layout.fillWidth: true
                    Layout.preferredHeight: 60
                    RoundButton {
                        readonly property bool isDigit: keyCell.modelData !== "clear" && keyCell.modelData !== "back"
                        objectName: "key_" + keyCell.modelData
                        anchors.centerIn: parent
                        width: 60
                        height: 60
                        flat: true
                        focusPolicy: Qt.NoFocus
                        enabled: !isDigit || !root.loading
                        onClicked: {
                            if (keyCell.modelData === "clear")
                                root.login.clearPin()
                            else if (keyCell.modelData === "back")
                                root.login.backspace()
                            else
                                root.login.appendDigit(keyCell.modelData)
                        }
                        background: Rectangle {
                            radius: 30
                            color: parent.down ? Qt.rgba(0.5, 0.5, 0.5, 0.15) : "transparent"
                            border.width: 1
                            border.color: Qt.rgba(0x9E / 255, 0x9E / 255, 0x9E / 255, 0.5)
                        }
                        contentItem: Item {
                            Label {
                                anchors.centerIn: parent
                                visible: parent.parent.isDigit
                                text: keyCell.modelData
                                font.pixelSize: 22
                                font.weight: Font.Medium
                                opacity: parent.parent.enabled ? 1 : 0.4
                            }
                            Icon {
                                anchors.centerIn: parent
                                visible: !parent.parent.isDigit
                                glyph: keyCell.modelData === "clear" ? Icons.close : Icons.backspace
                                size: 20
                            }
                        }
                    }
                }
            }
        }
    }
}
