pragma ComponentBehavior: Bound

import QtQuick
import Sorvanta.Core
import Sorvanta.Ui

// The crop view of the image crop dialog: the picture in its turn, fitted
// into the view, with the square frame of `controller` (a
// CropImageController) over it and the part outside the frame dimmed. The
// frame moves by dragging it and resizes by its corner handles; the moves
// go to the controller in pixels of the turned picture.
Item {
    id: root
    property var controller

    clip: true

    readonly property real pictureWidth: controller ? controller.pictureWidth : 0
    readonly property real pictureHeight: controller ? controller.pictureHeight : 0
    // Screen pixels per picture pixel, fitting the turned picture inside a
    // margin of 16.
    readonly property real zoom: pictureWidth > 0 && pictureHeight > 0
        ? Math.min((width - 32) / pictureWidth, (height - 32) / pictureHeight) : 1
    readonly property rect frame: controller ? controller.frame : Qt.rect(0, 0, 0, 0)

    // The turned picture's box on screen; the frame lives in it.
    Item {
        id: box
        objectName: "cropPictureBox"
        width: root.pictureWidth * root.zoom
        height: root.pictureHeight * root.zoom
        anchors.centerIn: parent

        Image {
            id: picture
            readonly property bool sideways: root.controller && root.controller.turns % 2 === 1
            anchors.centerIn: parent
            // The untouched picture, turned about its centre.
            width: sideways ? box.height : box.width
            height: sideways ? box.width : box.height
            rotation: root.controller ? root.controller.turns * 90 : 0
            source: root.controller ? root.controller.source : ""
            autoTransform: true
            asynchronous: true
            fillMode: Image.Stretch
            smooth: true
            // Decode no larger than the screen needs.
            sourceSize.width: Math.min(2048, Math.max(1, Math.ceil(width * 2)))
        }

        // Dimmed outside the frame.
        Rectangle { color: "#99000000"; x: 0; y: 0; width: box.width; height: frameBox.y }
        Rectangle {
            color: "#99000000"; x: 0; y: frameBox.y + frameBox.height
            width: box.width; height: box.height - y
        }
        Rectangle {
            color: "#99000000"; x: 0; y: frameBox.y; width: frameBox.x; height: frameBox.height
        }
        Rectangle {
            color: "#99000000"; x: frameBox.x + frameBox.width; y: frameBox.y
            width: box.width - x; height: frameBox.height
        }

        Item {
            id: frameBox
            objectName: "cropFrame"
            x: root.frame.x * root.zoom
            y: root.frame.y * root.zoom
            width: root.frame.width * root.zoom
            height: root.frame.height * root.zoom

            Rectangle {
                anchors.fill: parent
                color: "transparent"
                border.color: "white"
                border.width: 2
            }
            // Rule-of-thirds lines.
            Repeater {
                model: 2
                Rectangle {
                    required property int index
                    x: frameBox.width * (index + 1) / 3
                    width: 1
                    height: frameBox.height
                    color: "#80FFFFFF"
                }
            }
            Repeater {
                model: 2
                Rectangle {
                    required property int index
                    y: frameBox.height * (index + 1) / 3
                    height: 1
                    width: frameBox.width
                    color: "#80FFFFFF"
                }
            }

            MouseArea {
                id: mover
                objectName: "cropFrameMover"
                property point last
                anchors.fill: parent
                cursorShape: Qt.SizeAllCursor
                onPressed: mouse => last = mapToItem(box, mouse.x, mouse.y)
                onPositionChanged: mouse => {
                    const p = mapToItem(box, mouse.x, mouse.y)
                    root.controller.moveFrame((p.x - last.x) / root.zoom, (p.y - last.y) / root.zoom)
                    last = p
                }
            }

            // Corner handles: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
            Repeater {
                model: 4
                Rectangle {
                    id: handle
                    required property int index
                    readonly property bool atRight: index === 1 || index === 3
                    readonly property bool atBottom: index >= 2
                    objectName: "cropHandle_" + index
                    width: 18
                    height: 18
                    radius: 9
                    color: AppTheme.primary
                    border.color: "white"
                    border.width: 2
                    x: (atRight ? frameBox.width : 0) - width / 2
                    y: (atBottom ? frameBox.height : 0) - height / 2

                    MouseArea {
                        property point last
                        anchors.fill: parent
                        anchors.margins: -8
                        cursorShape: handle.atRight === handle.atBottom ? Qt.SizeFDiagCursor
                                                                     : Qt.SizeBDiagCursor
                        onPressed: mouse => last = mapToItem(box, mouse.x, mouse.y)
                        onPositionChanged: mouse => {
                            const p = mapToItem(box, mouse.x, mouse.y)
                            root.controller.resizeFrame(handle.index, (p.x - last.x) / root.zoom,
                                                        (p.y - last.y) / root.zoom)
                            last = p
                        }
                    }
                }
            }
        }
    }
}
