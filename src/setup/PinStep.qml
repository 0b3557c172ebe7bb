import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Setup

// Step 2: the owner's four-digit PIN, typed twice; digits only, obscured.
// `wizard` goes null before this step when the wizard is left; the
// bindings then read empty texts.
ColumnLayout {
    id: root
    property SetupController wizard
    signal submitted()

    function focusFirst() { pin.input.forceActiveFocus() }
    // The first field whose message shows, or null.
    function firstInError() {
        if (root.wizard.pinError !== "")
            return pin.input
        return root.wizard.confirmPinError !== "" ? confirm.input : null
    }

    spacing: 16

    StepHeading {
        Layout.fillWidth: true
        glyph: Icons.lock
        title: qsTr("setup.create_pin")
        description: qsTr("setup.create_pin_desc")
    }
    LabeledTextField {
        id: pin
        objectName: "pinField"
        Layout.fillWidth: true
        label: qsTr("setup.create_pin")
        hint: "****"
        iconGlyph: Icons.lock
        echoMode: TextInput.Password
        maximumLength: 4
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator { regularExpression: /[0-9]{0,4}/ }
        text: root.wizard ? root.wizard.pin : ""
        error: root.wizard ? root.wizard.pinError : ""
        onEdited: text => root.wizard.pin = text
        onAccepted: confirm.input.forceActiveFocus()
    }
    LabeledTextField {
        id: confirm
        objectName: "confirmPinField"
        Layout.fillWidth: true
        label: qsTr("setup.confirm_pin")
        hint: "****"
        iconGlyph: Icons.lock
        echoMode: TextInput.Password
        maximumLength: 4
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator { regularExpression: /[0-9]{0,4}/ }
        text: root.wizard ? root.wizard.confirmPin : ""
        error: root.wizard ? root.wizard.confirmPinError : ""
        onEdited: text => root.wizard.confirmPin = text
        onAccepted: root.submitted()
    }
}
