import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Setup

// The page of the route "/setup": a three-step wizard that creates the
// store and its owner. Its state lives in the wizard controller
// (its `controller`), which belongs to this route.
Rectangle {
    id: page
    objectName: "setupWizardPage"
    color: AppTheme.isDark ? AppTheme.pageBackground : "white"

    // Registered by the route "/setup".
    required property SetupController controller
    readonly property SetupController wizard: controller

    Item {
        id: column
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 32
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(500, page.width - 64)

        Column {
            id: header
            width: parent.width
            spacing: 8

            AppLogo {
                size: 120
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Label {
                width: parent.width
                text: qsTr("setup.welcome")
                font.pixelSize: AppTheme.headlineSmallSize
                font.weight: Font.Bold
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            Label {
                width: parent.width
                text: qsTr("setup.welcome_desc")
                color: AppTheme.grey
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            Item { width: 1; height: 8 }
            SetupStepIndicator {
                objectName: "setupStepIndicator"
                anchors.horizontalCenter: parent.horizontalCenter
                step: page.wizard ? page.wizard.step : 0
                count: page.wizard ? page.wizard.stepCount : 3
            }
            Item { width: 1; height: 8 }
        }

        // The free height: three parts for the form, one left empty.
        readonly property real free: height - header.height - buttons.height

        Flickable {
            id: formArea
            objectName: "setupFormArea"
            // Room at the right for the scroll bar, so it never covers a field.
            readonly property real barRoom: bar.visible ? bar.width + 6 : 0
            readonly property bool moreBelow: contentY + height < contentHeight - 2
            anchors.top: header.bottom
            width: parent.width
            height: Math.max(0, column.free * 3 / 4)
            contentWidth: width
            contentHeight: form.height
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            // Shown whenever the step is taller than its room, so a field cut
            // at the bottom edge reads as "there is more".
            ScrollBar.vertical: ScrollBar {
                id: bar
                policy: formArea.contentHeight > formArea.height + 2 ? ScrollBar.AlwaysOn
                                                                 : ScrollBar.AsNeeded
            }

            Loader {
                id: form
                width: formArea.width - formArea.barRoom
                sourceComponent: !page.wizard ? null
                    : [storeStep, ownerStep, pinStep][page.wizard.step]
                // Each step gets the wizard when it is made; Done on its last
                // field moves on like the Next button.
                onLoaded: {
                    item.wizard = page.wizard
                    item.submitted.connect(page.wizard.next)
                    item.focusFirst()
                }
            }
        }

        // A fade over the bottom of the form while more of it lies below.
        Rectangle {
            objectName: "setupFormMore"
            anchors.bottom: formArea.bottom
            width: formArea.width - formArea.barRoom
            height: 28
            visible: formArea.moreBelow
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: page.color }
            }
        }

        RowLayout {
            id: buttons
            anchors.bottom: parent.bottom
            width: parent.width
            spacing: 16

            ActionButton {
                objectName: "setupBackButton"
                visible: page.wizard && page.wizard.step > 0
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                outlined: true
                label: qsTr("common.back")
                pressAction: () => page.wizard.back()
            }
            ActionButton {
                objectName: "setupNextButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: page.wizard && page.wizard.step === page.wizard.stepCount - 1
                       ? qsTr("common.done") : qsTr("common.next")
                busy: page.wizard ? page.wizard.saving : false
                pressAction: () => page.wizard.next()
            }
        }
    }

    // A step that did not pass: the keyboard goes to its first field in
    // error (kept in view below).
    Connections {
        target: page.wizard
        function onInvalid() {
            const field = form.item ? form.item.firstInError() : null
            if (field)
                field.forceActiveFocus()
        }
    }

    // Keeps the field that takes the keyboard (Tab, a click) in view.
    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() {
            // After the layout has settled (a step that just loaded).
            Qt.callLater(page.keepInView, page.Window.activeFocusItem)
        }
    }

    // Scrolls the form so that a field with the keyboard shows with its
    // label and message.
    function keepInView(item) {
        if (!item || !form.item || formArea.height <= 0)
            return
        let inside = false
        for (let p = item; p; p = p.parent) {
            if (p === form) {
                inside = true
                break
            }
        }
        if (!inside)
            return
        const flick = formArea
        const top = item.mapToItem(form, 0, 0).y - 28      // its label above
        const bottom = top + item.height + 28 + 24          // its message below
        const most = Math.max(0, form.height - formArea.height)
        if (top < flick.contentY)
            flick.contentY = Math.max(0, top)
        else if (bottom > flick.contentY + formArea.height)
            flick.contentY = Math.min(most, bottom - formArea.height)
    }

    Component {
        id: storeStep
        StoreInfoStep {}
    }
    Component {
        id: ownerStep
        OwnerAccountStep {}
    }
    Component {
        id: pinStep
        PinStep {}
    }
}
