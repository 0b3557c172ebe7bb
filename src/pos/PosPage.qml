pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Pos

// The counter: the catalogue (title, search, category chips, product grid)
// on the left and the cart on the right. A barcode scanner types into the
// hidden scan field, which holds the keyboard whenever no dialog is open:
// a tap anywhere but in the search box gives it back once released, so a
// scan works right after any tap. While any modal dialog is up (the
// counter's, the confirmation, or one another feature shows, such as the
// open-shift dialog) the scan field is disabled and takes no key. Without
// an open shift the catalogue shows a notice that offers to open one; the
// cart and the scan still work.
Item {
    id: root
    objectName: "posPage"
    // Registered by the main layout; this page shows it.
    required property PosController controller
    readonly property bool hasShift: Session.hasShift
    readonly property bool dialogOpen: root.controller.dialogs.anyOpen || ConfirmDialogs.open
                                       || modals.open

    // Every modal popup of the window, whichever feature opened it.
    ModalWatch {
        id: modals
        overlay: root.Overlay.overlay
        onOpenChanged: root.scheduleFocus(!open)
    }

    // Whether `item` lies in a dialog (a popup of the window's overlay).
    function inDialog(item) {
        for (let i = item; i; i = i.parent) {
            if (i === Overlay.overlay)
                return true
        }
        return false
    }
    // Gives the keyboard to the scan field unless a dialog is open or a
    // press is under way (taking the keyboard from a button while it is
    // held would cancel its click; the release asks again). Unless `force`
    // (a tap on the page, a submitted code, a dialog closed), a search
    // being typed keeps it.
    function focusScan(force) {
        if (!root.visible || root.dialogOpen || pressWatch.active)
            return
        const current = root.Window.activeFocusItem
        if (!force && current && (current === searchBox.input || root.inDialog(current)))
            return
        if (!scanField.activeFocus)
            scanField.forceActiveFocus()
    }

    // The open-shift dialog belongs to the shifts; it is asked for by its
    // name. Once it opens a shift, the session's shift shows the grid.
    function openShift() {
        SharedDialogs.open("openShift")
    }

    // Focus moves once the event that asked for it is handled (a dialog
    // closing, a tap's release).
    function scheduleFocus(fromTap) {
        focusTimer.fromTap = focusTimer.fromTap || fromTap
        focusTimer.restart()
    }
    Timer {
        id: focusTimer
        property bool fromTap: false
        interval: 0
        onTriggered: {
            const force = fromTap
            fromTap = false
            root.focusScan(force)
        }
    }

    onVisibleChanged: if (visible) scheduleFocus(true)
    Component.onCompleted: scanField.forceActiveFocus()

    Connections {
        target: root.controller
        // A submitted scan or search text: the scan field is emptied and
        // takes the keyboard again (the search box keeps its text).
        function onBarcodeFieldReset() {
            scanField.text = ""
            root.scheduleFocus(true)
        }
    }
    Connections {
        target: root.controller.dialogs
        function onAnyOpenChanged() { root.scheduleFocus(!root.controller.dialogs.anyOpen) }
    }
    Connections {
        target: ConfirmDialogs
        function onChanged() { root.scheduleFocus(!ConfirmDialogs.open) }
    }
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() { root.scheduleFocus(false) }
    }

    // The scan field: not drawn, but takes the keyboard.
    TextInput {
        id: scanField
        objectName: "barcodeField"
        width: 1
        height: 1
        opacity: 0
        activeFocusOnTab: false
        enabled: !root.dialogOpen
        onAccepted: root.controller.submitBarcodeText(text)
    }

    Item {
        id: catalogue
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: cart.left
        // On a narrow window nothing of it runs under the cart.
        clip: true

        // The search box is 350 wide beside the title while the title bar
        // has room for it; otherwise it takes a row of its own under the
        // title, across the catalogue, so its hint is never cut short.
        readonly property real searchWidth: 350
        readonly property bool searchBelow:
            width < titleMetrics.width + searchWidth + 40 + 3 * 8 + 32 + 24
        TextMetrics {
            id: titleMetrics
            text: qsTr("pos.title")
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.headlineSmallSize
            font.weight: Font.Bold
        }

        SearchField {
            id: searchBox
            objectName: "searchBox"
            parent: catalogue.searchBelow ? searchRow : headerSearchSlot
            width: parent ? parent.width : catalogue.searchWidth
            hint: qsTr("pos.search_products")
            text: root.controller.searchQuery
            onEdited: (text) => root.controller.searchQuery = text
            onSubmitted: (text) => root.controller.submitBarcodeText(text)
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            SectionHeader {
                id: header
                Layout.fillWidth: true
                title: qsTr("pos.title")
                // The search box's place in the title bar when there is
                // room for all of its hint.
                Item {
                    id: headerSearchSlot
                    visible: !catalogue.searchBelow
                    width: catalogue.searchWidth
                    height: 40
                }
                AbstractButton {
                    id: inlineButton
                    objectName: "inlineItemButton"
                    visible: root.hasShift
                    width: 40
                    height: 40
                    focusPolicy: Qt.NoFocus
                    hoverEnabled: true
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("pos.inline_item_title")
                    onClicked: root.controller.dialogs.openInlineItem()
                    contentItem: Icon {
                        glyph: "\ue146"  // add box
                        size: 22
                        color: AppTheme.accentInk
                    }
                    background: Rectangle {
                        radius: 8
                        color: inlineButton.down ? Qt.rgba(AppTheme.primary.r, AppTheme.primary.g,
                                                     AppTheme.primary.b, 0.12) : "transparent"
                        border.width: 1
                        border.color: Qt.rgba(0.62, 0.62, 0.62, 0.5)
                    }
                }
            }

            // The search box's own row on a narrow catalogue.
            Item {
                id: searchRow
                visible: catalogue.searchBelow
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                Layout.topMargin: 10
                Layout.leftMargin: 16
                Layout.rightMargin: 16
            }

            // The category chips.
            Flickable {
                objectName: "categoryBar"
                visible: root.hasShift && root.controller.categories.count > 0
                Layout.fillWidth: true
                Layout.preferredHeight: 46
                Layout.topMargin: 8
                contentWidth: chips.implicitWidth + 32
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Row {
                    id: chips
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    CategoryChip {
                        objectName: "categoryAll"
                        label: qsTr("pos.all_categories")
                        selected: root.controller.selectedCategoryId === ""
                        onClicked: root.controller.selectCategory("")
                    }
                    Repeater {
                        model: root.controller.categories
                        CategoryChip {
                            id: chip
                            required property string categoryId
                            required property string name
                            required property string color
                            objectName: "category_" + chip.categoryId
                            label: chip.name
                            dotColor: chip.color !== "" ? chip.color : "transparent"
                            selected: root.controller.selectedCategoryId === chip.categoryId
                            onClicked: root.controller.selectCategory(chip.categoryId)
                        }
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                // No open shift: the notice and the way to open one.
                Column {
                    objectName: "noShiftNotice"
                    visible: !root.hasShift
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 48, 360)
                    spacing: 10
                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        glyph: "\ue8b5"  // schedule
                        size: 72
                        color: AppTheme.warning
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTr("pos.no_shift_warning")
                        font.pixelSize: AppTheme.titleLargeSize
                        font.weight: Font.Bold
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: qsTr("pos.no_shift_warning_desc")
                        color: AppTheme.grey
                    }
                    ActionButton {
                        objectName: "openShiftButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 200
                        iconGlyph: "\ue8b5"
                        label: qsTr("shift.open")
                        pressAction: () => root.openShift()
                    }
                }

                LoadingSpinner {
                    anchors.centerIn: parent
                    size: 25
                    visible: root.hasShift && root.controller.isLoading
                }

                GridView {
                    id: grid
                    objectName: "productGrid"
                    readonly property int columns: Math.max(1, Math.ceil((width - 20) / (180 + 12)))
                    visible: root.hasShift && !root.controller.isLoading && count > 0
                    anchors.fill: parent
                    anchors.margins: 10
                    clip: true
                    model: root.controller.products
                    cellWidth: width / columns
                    cellHeight: (cellWidth - 12) / 0.85 + 12
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}
                    delegate: Item {
                        id: cell
                        required property int index
                        required property string productId
                        required property string name
                        required property real price
                        required property string color
                        required property string imageUrl
                        required property bool isFavorite
                        required property bool outOfStock
                        required property int cartQuantity
                        width: grid.cellWidth
                        height: grid.cellHeight
                        ProductCard {
                            objectName: "product_" + cell.productId
                            anchors.fill: parent
                            anchors.margins: 6
                            name: cell.name
                            price: cell.price
                            productColor: cell.color !== "" ? cell.color : "transparent"
                            imageUrl: cell.imageUrl
                            favorite: cell.isFavorite
                            outOfStock: cell.outOfStock
                            cartQuantity: cell.cartQuantity
                            onClicked: root.controller.tapProduct(cell.index)
                        }
                    }
                }

                EmptyState {
                    objectName: "noProducts"
                    visible: root.hasShift && !root.controller.isLoading && grid.count === 0
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 48, 360)
                    message: qsTr("pos.no_products")
                }
            }
        }
    }

    CartPanel {
        id: cart
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 360
        controller: root.controller
    }

    // Over the whole page: every tap but one in the search box gives the
    // keyboard back to the scan field. A PointHandler only watches (a
    // passive grab), so the press still reaches what is under it, the
    // chips' flickable included.
    Item {
        anchors.fill: parent
        PointHandler {
            id: pressWatch
            property point pressedAt
            onActiveChanged: {
                if (active) {
                    pressedAt = point.scenePosition
                    return
                }
                const inSearch = searchBox.contains(searchBox.mapFromItem(null, pressedAt))
                if (!inSearch)
                    root.scheduleFocus(true)
            }
        }
    }

    InlineItemDialog { form: root.controller.dialogs.inlineItem }
    QuantityDialog { form: root.controller.dialogs.quantity }
    PaymentDialog { controller: root.controller }
    ApplyDiscountDialog { form: root.controller.dialogs.discount }
    ProductPickDialog { form: root.controller.dialogs.pick }
    CustomerPickerDialog {
        picker: root.controller.customerPicker
        canCreate: root.controller.allowed("customers.create")
    }
}
