import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Setup

// The page of the route "/setup": a three-step wizard that creates the
// store and its owner. Its state lives in the wizard controller
// (SetupPages.wizard()), which belongs to this route.
Rectangle {
    id: page
    objectName: "setupWizardPage"
    color: AppTheme.isDark ? AppTheme.pageBackground : "white"

    readonly property var wizard: SetupPages.wizard()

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

        ScrollView {
            id: formArea
            objectName: "setupFormArea"
            anchors.top: header.bottom
            width: parent.width
            height: Math.max(0, column.free * 3 / 4)
            contentWidth: availableWidth
            clip: true

            Loader {
                id: form
                width: formArea.availableWidth
                sourceComponent: !page.wizard ? null
                    : [storeStep, ownerStep, pinStep][page.wizard.step]
                onLoaded: item.focusFirst()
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

    Component {
        id: storeStep
        StoreInfoStep {
            wizard: page.wizard
            onSubmitted: page.wizard.next()
        }
    }
    Component {
        id: ownerStep
        OwnerAccountStep {
            wizard: page.wizard
            onSubmitted: page.wizard.next()
        }
    }
    Component {
        id: pinStep
        PinStep {
            wizard: page.wizard
            onSubmitted: page.wizard.next()
        }
    }
}
