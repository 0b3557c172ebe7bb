import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Setup

// Step 0: the store's name (required), country, phone and address.
ColumnLayout {
    id: root
    property SetupController wizard
    signal submitted()

    function focusFirst() { name.input.forceActiveFocus() }
    // The first field whose message shows, or null.
    function firstInError() { return root.wizard.storeNameError !== "" ? name.input : null }

    spacing: 16

    StepHeading {
        Layout.fillWidth: true
        glyph: Icons.store
        title: qsTr("setup.store_info")
    }
    LabeledTextField {
        id: name
        objectName: "storeNameField"
        Layout.fillWidth: true
        label: qsTr("setup.store_name")
        hint: qsTr("setup.store_name_hint")
        iconGlyph: Icons.store
        text: root.wizard.storeName
        error: root.wizard.storeNameError
        onEdited: text => root.wizard.storeName = text
        onAccepted: root.submitted()
    }
    CountryPickerField {
        objectName: "storeCountryField"
        Layout.fillWidth: true
        label: qsTr("setup.country")
        hint: qsTr("setup.select_country")
        country: root.wizard.country
        onPicked: country => root.wizard.chooseCountry(country)
    }
    LabeledTextField {
        objectName: "storePhoneField"
        Layout.fillWidth: true
        label: qsTr("setup.store_phone")
        hint: qsTr("setup.store_phone_hint")
        iconGlyph: Icons.phone
        inputMethodHints: Qt.ImhDialableCharactersOnly
        text: root.wizard.storePhone
        onEdited: text => root.wizard.storePhone = text
        onAccepted: root.submitted()
    }
    LabeledTextField {
        objectName: "storeAddressField"
        Layout.fillWidth: true
        label: qsTr("setup.store_address")
        hint: qsTr("setup.store_address_hint")
        iconGlyph: Icons.place
        text: root.wizard.storeAddress
        onEdited: text => root.wizard.storeAddress = text
        onAccepted: root.submitted()
    }
}
