pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Setup

// The searchable country list, as a sheet that rises from the bottom of the
// window. pick(code) opens it with the current country's code ("" for none)
// marked; `picked(country)` gives the chosen CountryInfo, or null when the
// sheet was closed without a choice (a tap outside, Escape, or dragging it
// down). The three texts of the sheet are the same in every language.
Popup {
    id: root
    objectName: "countryPickerDialog"

    property string currentCode: ""
    signal picked(var country)

    property var choice: null

    function pick(code) {
        currentCode = code || ""
        choice = null
        search.text = ""
        open()
    }

    parent: Overlay.overlay
    modal: true
    dim: true
    focus: true
    padding: 0
    // The same dark veil in both themes.
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(500, parent ? parent.width : 500)
    height: (parent ? parent.height : 800) * 0.75
    x: parent ? (parent.width - width) / 2 : 0
    // How far the sheet has risen (0 below the window, 1 in place).
    property real rise: 0
    y: parent ? parent.height - height * rise + drag.offset : 0

    enter: Transition {
        NumberAnimation { property: "rise"; from: 0; to: 1; duration: 220; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "rise"; from: 1; to: 0; duration: 180; easing.type: Easing.InCubic }
    }

    onOpened: {
        // The list arrives while the sheet is open; a list that cannot be
        // read keeps the progress indicator.
        if (countries.loading)
            countries.load()
        countries.search("")
        search.input.forceActiveFocus()
    }
    onClosed: {
        drag.offset = 0
        root.picked(choice)
    }

    CountryListModel {
        id: countries
    }

    background: Item {
        // Curved top corners, square bottom ones.
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: AppTheme.isDark ? AppTheme.dialog : "white"
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.height / 2
            color: AppTheme.isDark ? AppTheme.dialog : "white"
        }
    }

    contentItem: ColumnLayout {
        spacing: 0

        // The handle; dragging it (or the title) down far enough closes the sheet.
        Item {
            id: drag
            property real offset: 0
            property real startY: 0
            Layout.fillWidth: true
            Layout.preferredHeight: 28 + title.implicitHeight

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 12
                width: 40
                height: 4
                radius: 2
                color: AppTheme.grey
            }
            Label {
                id: title
                objectName: "countryPickerTitle"
                x: 16
                y: 28
                text: "Select Country"
                font.pixelSize: AppTheme.titleMediumSize
                font.weight: Font.Bold
            }
            MouseArea {
                anchors.fill: parent
                onPressed: mouse => drag.startY = mapToItem(null, mouse.x, mouse.y).y
                onPositionChanged: mouse => {
                    drag.offset = Math.max(0, mapToItem(null, mouse.x, mouse.y).y - drag.startY)
                }
                onReleased: {
                    if (drag.offset > root.height / 4)
                        root.close()
                    else
                        drag.offset = 0
                }
            }
        }

        SearchField {
            id: search
            objectName: "countrySearch"
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            hint: "Search country by name, code or currency.."
            onEdited: text => countries.search(text)
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8

            BusyIndicator {
                objectName: "countryLoading"
                anchors.centerIn: parent
                running: countries.loading
                visible: countries.loading
            }
            Label {
                objectName: "countryEmpty"
                anchors.centerIn: parent
                visible: !countries.loading && countries.count === 0
                text: "No country found"
                color: AppTheme.grey
            }
            ListView {
                id: list
                objectName: "countryList"
                anchors.fill: parent
                clip: true
                visible: !countries.loading && countries.count > 0
                model: countries
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                delegate: CountryTile {
                    id: tile
                    width: ListView.view.width
                    selected: tile.code === root.currentCode
                    onClicked: {
                        root.choice = countries.get(tile.index)
                        root.close()
                    }
                }
            }
        }
    }
}
