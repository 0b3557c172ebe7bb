pragma ComponentBehavior: Bound

import QtQuick
import Sorvanta.Core

// Three dots that grow and shrink in turn, one cycle every `cycleMs`.
Item {
    id: root
    property real size: 25
    property color color: AppTheme.primary
    property int cycleMs: 1400
    property real phase: 0

    implicitWidth: size * 2
    implicitHeight: size

    NumberAnimation on phase {
        from: 0
        to: 1
        duration: root.cycleMs
        loops: Animation.Infinite
        running: root.visible
    }

    Row {
        anchors.centerIn: parent
        spacing: root.size * 0.1
        Repeater {
            model: 3
            Item {
                id: dot
                required property int index
                width: root.size * 0.55
                height: root.size * 0.55
                Rectangle {
                    // Each dot runs 0.16 of a cycle behind the previous one.
                    readonly property real t: (root.phase + 1 - dot.index * 0.16) % 1
                    anchors.centerIn: parent
                    width: parent.width
                    height: parent.height
                    radius: width / 2
                    color: root.color
                    scale: t < 0.4 ? t / 0.4 : (t < 0.8 ? 1 - (t - 0.4) / 0.4 : 0)
                }
            }
        }
    }
}
