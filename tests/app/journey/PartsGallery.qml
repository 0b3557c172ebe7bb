pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// The crop dialog and a reorderable grid of category cards, as a page
// shows them; for the screenshots of the setup journeys.
Rectangle {
    id: root
    color: AppTheme.pageBackground

    function openCrop(path) { crop.openFile(path) }
    function rotateCrop() { crop.controller.rotateRight() }

    readonly property var names: ["Bread", "Pastries", "Drinks", "Dairy", "Snacks", "Coffee",
                                  "Frozen", "Fruit"]
    readonly property var colours: ["#0A5AFF", "#FE9901", "#4CAF50", "#9C27B0", "#F44336",
                                    "#795548", "#00BCD4", "#8BC34A"]

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Label {
            text: "Categories"
            font.pixelSize: AppTheme.headlineSmallSize
            font.weight: Font.Bold
        }
        ReorderableGrid {
            Layout.fillWidth: true
            Layout.fillHeight: true
            count: root.names.length
            maxCellWidth: 250
            columnSpacing: 12
            rowSpacing: 12
            aspectRatio: 2.2
            card: Rectangle {
                property int index
                radius: 8
                color: AppTheme.card
                border.width: 1
                border.color: Qt.rgba(0.62, 0.62, 0.62, 0.3)
                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: 12
                    Rectangle {
                        Layout.preferredWidth: 44
                        Layout.preferredHeight: 44
                        radius: 22
                        color: root.colours[parent.parent.index % root.colours.length]
                        Icon { anchors.centerIn: parent; glyph: Icons.category; size: 22; color: "white" }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: root.names[parent.parent.parent.index]
                            font.weight: Font.DemiBold
                            font.pixelSize: AppTheme.bodyLargeSize
                        }
                        Label {
                            Layout.fillWidth: true
                            text: (parent.parent.parent.index * 7 + 3) + " products"
                            color: AppTheme.grey
                            font.pixelSize: AppTheme.bodySmallSize
                        }
                    }
                    Icon { glyph: Icons.dragIndicator; size: 20; color: AppTheme.grey }
                }
            }
        }
    }

    CropImageDialog {
        id: crop
    }
}
