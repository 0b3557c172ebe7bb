import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Settings

// The payment methods tab: a spinner while loading, or the methods as
// tiles of the reorderable grid, the built-in cash method first; a tile
// held and dragged asks the controller to move it (the controller never
// moves the first). The floating button opens the dialog for a new method.
// (The grid's loaders make the tiles from `card` in their own context, so
// the tab hands each tile its controller once it is made.)
Item {
    id: root
    objectName: "paymentMethodsTab"
    required property PaymentMethodsController controller
    readonly property int count: controller ? controller.methods.count : 0
    // Counts the changes of the methods' rows; the tiles read their row
    // again on each.
    property int revision: 0

    Connections {
        target: root.controller ? root.controller.methods : null
        function onDataChanged() { root.revision++ }
        function onRowsInserted() { root.revision++ }
        function onRowsRemoved() { root.revision++ }
        function onRowsMoved() { root.revision++ }
        function onModelReset() { root.revision++ }
    }

    LoadingSpinner {
        anchors.centerIn: parent
        size: 25
        visible: root.controller && root.controller.loading
    }

    ReorderableGrid {
        id: grid
        objectName: "paymentMethodGrid"
        anchors.fill: parent
        anchors.margins: 16
        visible: root.controller && !root.controller.loading && root.count > 0
        count: root.count
        maxCellWidth: 280
        aspectRatio: 2.2
        card: Component {
            PaymentMethodCard {}
        }
        onCardLoaded: item => {
            const tile = item as PaymentMethodCard
            tile.controller = Qt.binding(() => root.controller)
            tile.revision = Qt.binding(() => root.revision)
        }
        onReordered: (from, to) => root.controller.requestReorder(from, to)
        // Room under the last row for the floating button.
        Component.onCompleted: grid.view.bottomMargin = 80
    }

    EmptyState {
        anchors.centerIn: parent
        width: parent.width - 64
        visible: root.controller && !root.controller.loading && root.count === 0
        iconGlyph: "\ue870"
        message: qsTr("common.no_data")
    }

    CreateButton {
        objectName: "createPaymentMethodButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        text: qsTr("payment_method.create")
        onClicked: root.controller.openCreate()
    }

    PaymentMethodFormDialog {
        id: dialog
        form: root.controller ? root.controller.form : null
    }

    Connections {
        target: root.controller
        function onFormRequested() { dialog.open() }
    }
}
