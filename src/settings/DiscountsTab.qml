pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Settings

// The discount presets tab: a spinner while loading, the preset cards, or
// "common.no_data"; the floating button opens the dialog for a new preset.
Item {
    id: root
    objectName: "discountsTab"
    required property DiscountsController controller
    readonly property int count: controller ? controller.presets.count : 0

    LoadingSpinner {
        anchors.centerIn: parent
        size: 25
        visible: root.controller && root.controller.loading
    }

    CardGrid {
        id: grid
        objectName: "discountGrid"
        anchors.fill: parent
        anchors.margins: 16
        bottomMargin: 80
        visible: root.controller && !root.controller.loading && root.count > 0
        model: root.controller ? root.controller.presets : null
        delegate: DiscountCard {
            width: grid.cellWidth
            height: grid.cellHeight
            controller: root.controller
        }
    }

    EmptyState {
        anchors.centerIn: parent
        width: parent.width - 64
        visible: root.controller && !root.controller.loading && root.count === 0
        iconGlyph: "\ueb58"
        message: qsTr("common.no_data")
    }

    CreateButton {
        objectName: "createDiscountButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        text: qsTr("discount.create")
        onClicked: root.controller.openCreate()
    }

    DiscountFormDialog {
        id: dialog
        form: root.controller ? root.controller.form : null
    }

    Connections {
        target: root.controller
        function onFormRequested() { dialog.open() }
    }
}
