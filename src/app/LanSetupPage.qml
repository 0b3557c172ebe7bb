import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Shell
import Sorvanta.Ui

// "/server-setup": chooses whether this PC works alone, serves the shop's
// data or uses another PC's. All state is in the route's controller.
// Opened on top of another page (the settings' "Reconfigure"), a back
// button returns to it; opened in place of every page (a client that
// cannot reach its server), a save is the only way out.
Rectangle {
    id: page
    objectName: "lanSetupPage"
    color: AppTheme.isDark ? AppTheme.pageBackground : "white"

    // Registered by the route "/server-setup".
    required property LanSetupController controller
    readonly property LanSetupController lan: controller
    readonly property int mode: lan ? lan.mode : 0
    readonly property bool isServer: mode === 1
    readonly property bool isClient: mode === 2

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 64
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: (scroller.width - width) / 2
            y: 32
            width: Math.min(520, scroller.width - 64)
            spacing: 0

            Icon {
                Layout.alignment: Qt.AlignHCenter
                glyph: Icons.lan
                size: 48
                color: "#0A5AFF"
            }
            Item { Layout.preferredHeight: 16 }
            Label {
                Layout.fillWidth: true
                text: qsTr("lan.setup_title")
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: AppTheme.headlineSmallSize
                font.weight: Font.Bold
                wrapMode: Text.WordWrap
            }
            Item { Layout.preferredHeight: 8 }
            Label {
                Layout.fillWidth: true
                text: qsTr("lan.setup_subtitle")
                horizontalAlignment: Text.AlignHCenter
                color: "#9E9E9E"
                wrapMode: Text.WordWrap
            }
            Item { Layout.preferredHeight: 25 }
            Label {
                text: qsTr("lan.select_mode")
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
            Item { Layout.preferredHeight: 12 }

            LanModeCard {
                objectName: "modeStandalone"
                Layout.fillWidth: true
                glyph: Icons.computer
                title: qsTr("lan.mode_standalone")
                description: qsTr("lan.mode_standalone_desc")
                selected: page.mode === 0
                onClicked: page.lan.selectMode(0)
            }
            Item { Layout.preferredHeight: 10 }
            LanModeCard {
                objectName: "modeServer"
                Layout.fillWidth: true
                glyph: Icons.dns
                title: qsTr("lan.mode_server")
                description: qsTr("lan.mode_server_desc")
                descriptionColor: "#FF5252"
                selected: page.isServer
                onClicked: page.lan.selectMode(1)
            }
            Item { Layout.preferredHeight: 10 }
            LanModeCard {
                objectName: "modeClient"
                Layout.fillWidth: true
                glyph: Icons.computer
                title: qsTr("lan.mode_client")
                description: qsTr("lan.mode_client_desc")
                selected: page.isClient
                onClicked: page.lan.selectMode(2)
            }
            Item { Layout.preferredHeight: 24 }

            // Client: address and port side by side, then the key.
            RowLayout {
                visible: page.isClient
                Layout.fillWidth: true
                spacing: 8
                LabeledTextField {
                    id: address
                    objectName: "serverIpField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    label: qsTr("lan.server_ip")
                    hint: "e.g. 192.168.1.10"
                    iconGlyph: Icons.router
                    text: page.lan ? page.lan.serverIp : ""
                    error: page.lan ? page.lan.serverIpError : ""
                    onEdited: text => page.lan.serverIp = text
                    trailing: [
                        Item {
                            width: 44
                            height: 40
                            BusyIndicator {
                                objectName: "scanSpinner"
                                anchors.centerIn: parent
                                width: 20 + 24
                                height: 20 + 24
                                padding: 12
                                running: page.lan && page.lan.scanning
                                visible: running
                            }
                            ToolButton {
                                objectName: "scanButton"
                                anchors.centerIn: parent
                                visible: !(page.lan && page.lan.scanning)
                                focusPolicy: Qt.NoFocus
                                contentItem: Icon {
                                    glyph: Icons.travelExplore
                                    size: 20
                                    color: AppTheme.accentInk
                                }
                                ToolTip.visible: hovered
                                ToolTip.text: qsTr("lan.scan_tooltip")
                                onClicked: page.lan.requestScan()
                            }
                        }
                    ]
                }
                LabeledTextField {
                    id: clientPort
                    objectName: "clientPortField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    label: qsTr("lan.port")
                    hint: "8080"
                    iconGlyph: Icons.settingsEthernet
                    inputMethodHints: Qt.ImhDigitsOnly
                    text: page.lan ? page.lan.port : ""
                    error: page.lan ? page.lan.portError : ""
                    onEdited: text => page.lan.port = text
                }
            }
            Item { visible: page.isClient; Layout.preferredHeight: 12 }
            LabeledTextField {
                id: keyField
                objectName: "lanKeyField"
                // The key is masked until the user asks to see it.
                property bool revealed: false
                visible: page.isClient
                Layout.fillWidth: true
                label: qsTr("lan.lan_key")
                hint: qsTr("lan.lan_key_hint")
                iconGlyph: Icons.vpnKey
                echoMode: revealed ? TextInput.Normal : TextInput.Password
                text: page.lan ? page.lan.lanKey : ""
                error: page.lan ? page.lan.lanKeyError : ""
                onEdited: text => page.lan.lanKey = text
                trailing: ToolButton {
                    objectName: "showKeyButton"
                    focusPolicy: Qt.NoFocus
                    contentItem: Icon {
                        glyph: keyField.revealed ? Icons.visibilityOff : Icons.visibility
                        size: 20
                        color: AppTheme.grey
                    }
                    ToolTip.visible: hovered
                    ToolTip.text: keyField.revealed ? qsTr("lan.hide_key") : qsTr("lan.show_key")
                    onClicked: keyField.revealed = !keyField.revealed
                }
            }

            // Server: the port, then the key to give to the clients.
            LabeledTextField {
                id: serverPort
                objectName: "serverPortField"
                visible: page.isServer
                Layout.fillWidth: true
                label: qsTr("lan.port")
                hint: "8080"
                iconGlyph: Icons.settingsEthernet
                inputMethodHints: Qt.ImhDigitsOnly
                text: page.lan ? page.lan.port : ""
                error: page.lan ? page.lan.portError : ""
                onEdited: text => page.lan.port = text
            }
            Item { visible: page.isServer; Layout.preferredHeight: 12 }
            ColumnLayout {
                visible: page.isServer
                Layout.fillWidth: true
                spacing: 6
                Label {
                    text: qsTr("lan.lan_key")
                    font.pixelSize: AppTheme.bodySmallSize
                    font.weight: Font.DemiBold
                    color: AppTheme.grey
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: keyRow.implicitHeight + 16
                    radius: 4
                    color: AppTheme.isDark ? Qt.rgba(1, 1, 1, 0.05) : "#F7F9FC"
                    border.width: 1
                    border.color: AppTheme.grey
                    RowLayout {
                        id: keyRow
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 4
                        spacing: 10
                        Icon { glyph: Icons.vpnKey; size: 20; color: AppTheme.grey }
                        TextEdit {
                            objectName: "serverKeyText"
                            Layout.fillWidth: true
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.WordWrap
                            text: page.lan ? page.lan.serverKeyText : ""
                            color: AppTheme.text
                            selectionColor: AppTheme.primary
                            font.family: "monospace"
                            font.pixelSize: 15
                        }
                        ToolButton {
                            objectName: "copyKeyButton"
                            focusPolicy: Qt.NoFocus
                            contentItem: Icon {
                                glyph: Icons.contentCopy
                                size: 18
                                color: AppTheme.accentInk
                            }
                            onClicked: page.lan.copyServerKey()
                        }
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: qsTr("lan.lan_key_server_desc")
                    color: AppTheme.grey
                    font.pixelSize: AppTheme.bodySmallSize
                    wrapMode: Text.WordWrap
                }
            }
            Item { visible: page.mode !== 0; Layout.preferredHeight: 16 }

            // The firewall note, for a server and for its clients.
            Rectangle {
                objectName: "firewallNote"
                visible: page.mode !== 0
                Layout.fillWidth: true
                implicitHeight: note.implicitHeight + 24
                radius: 4
                color: Qt.rgba(1, 0xC1 / 255, 0x07 / 255, 20 / 255)
                border.width: 1
                border.color: Qt.rgba(1, 0xC1 / 255, 0x07 / 255, 80 / 255)
                RowLayout {
                    id: note
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 8
                    Icon {
                        Layout.alignment: Qt.AlignTop
                        glyph: Icons.warningAmber
                        size: 16
                        color: "#FFC107"
                    }
                    Label {
                        Layout.fillWidth: true
                        text: qsTr("lan.firewall_note")
                        font.pixelSize: AppTheme.bodySmallSize
                        wrapMode: Text.WordWrap
                    }
                }
            }
            Item { Layout.preferredHeight: 12 }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                ActionButton {
                    objectName: "testConnectionButton"
                    visible: page.isClient
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    outlined: true
                    iconGlyph: Icons.networkCheck
                    label: qsTr("lan.test_connection")
                    busy: page.lan ? page.lan.testing : false
                    pressAction: () => page.lan.requestTest()
                }
                ActionButton {
                    objectName: "saveLanButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: qsTr("lan.save_and_continue")
                    busy: page.lan ? page.lan.saving : false
                    pressAction: () => page.lan.requestSave()
                }
            }
        }
    }

    ToolButton {
        objectName: "lanBackButton"
        visible: page.lan ? page.lan.canGoBack : false
        enabled: !(page.lan && page.lan.saving)
        x: 16
        y: 16
        focusPolicy: Qt.NoFocus
        contentItem: Icon { glyph: Icons.arrowBack; size: 24; color: AppTheme.text }
        ToolTip.visible: hovered
        ToolTip.text: qsTr("common.back")
        onClicked: page.lan.goBack()
    }

    ScanPickDialog {
        id: pick
        hosts: page.lan ? page.lan.scanChoices : []
        onPicked: host => page.lan.chooseScannedHost(host)
    }
    Connections {
        target: page.lan
        // A failed save: the keyboard goes to the first field in error,
        // scrolled into view.
        function onInvalid() {
            for (const field of [address, clientPort, keyField, serverPort]) {
                if (field.visible && field.error !== "") {
                    field.input.forceActiveFocus()
                    const top = field.mapToItem(column, 0, 0).y + column.y - 16
                    if (top < scroller.contentY || top + field.height + 32 > scroller.contentY + scroller.height)
                        scroller.contentY = Math.max(0, Math.min(top, scroller.contentHeight - scroller.height))
                    return
                }
            }
        }
        function onScanChoicesChanged() {
            if (page.lan.scanChoices.length > 1)
                pick.open()
        }
    }
}
