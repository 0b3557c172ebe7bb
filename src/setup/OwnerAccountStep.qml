import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Setup

// Step 1: the owner's name (required) and e-mail address.
ColumnLayout {
    id: root
    property SetupController wizard
    signal submitted()

    function focusFirst() { name.input.forceActiveFocus() }
    // The first field whose message shows, or null.
    function firstInError() { return root.wizard.ownerNameError !== "" ? name.input : null }

    spacing: 16

    StepHeading {
        Layout.fillWidth: true
        glyph: Icons.accountCircle
        title: qsTr("setup.owner_account")
        description: qsTr("setup.owner_account_desc")
    }
    LabeledTextField {
        id: name
        objectName: "ownerNameField"
        Layout.fillWidth: true
        label: qsTr("setup.owner_name")
        hint: qsTr("setup.owner_name_hint")
        iconGlyph: Icons.person
        text: root.wizard.ownerName
        error: root.wizard.ownerNameError
        onEdited: text => root.wizard.ownerName = text
        onAccepted: root.submitted()
    }
    LabeledTextField {
        objectName: "ownerEmailField"
        Layout.fillWidth: true
        label: qsTr("setup.owner_email")
        hint: qsTr("setup.owner_email_hint")
        iconGlyph: Icons.mail
        inputMethodHints: Qt.ImhEmailCharactersOnly
        text: root.wizard.ownerEmail
        onEdited: text => root.wizard.ownerEmail = text
        onAccepted: root.submitted()
    }
}
