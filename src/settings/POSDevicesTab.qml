pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Settings

// The terminals tab: a spinner while loading, the terminal cards, or
// "common.no_data" (only when the first load failed); the floating button
// opens the dialog for a new terminal.
Item {
    id: root
    objectName: "posDevicesTab"
    required property POSDevicesController controller
    readonly property int count: controller ? controller.count : 0

    LoadingSpinner {
        anchors.centerIn: parent
        size: 25
        visible: root.controller && root.controller.loading
    }

    CardGrid {
        id: grid
        objectName: "posDeviceGrid"
        anchors.fill: parent
        anchors.margins: 16
        bottomMargin: 80
        visible: root.controller && !root.controller.loading && root.count > 0
        model: root.controller ? root.controller.devices : null
        delegate: POSDeviceCard {
            width: grid.cellWidth
            height: grid.cellHeight
            controller: root.controller
        }
    }

    EmptyState {
        anchors.centerIn: parent
        width: parent.width - 64
        visible: root.controller && !root.controller.loading && root.count === 0
        iconGlyph: "\uf17e"
        message: qsTr("common.no_data")
    }

    CreateButton {
        objectName: "createPosDeviceButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        text: qsTr("pos_device.create")
        onClicked: root.controller.openCreate()
    }

    POSDeviceFormDialog {
        id: dialog
        form: root.controller ? root.controller.form : null
    }

    Connections {
        target: root.controller
        function onFormRequested() { dialog.open() }
    }
}
