import QtQuick
import Sorvanta.Customers

// The customer editor as other features open it by name ("customerEditor",
// SharedDialogs): always for a new customer. Without the key
// "customers.create" the controller opens no form and the dialog closes at
// once.
CustomerFormDialog {
    id: root
    objectName: "customerEditorDialog"
    required property CustomersController controller

    form: controller ? controller.form : null
    onAboutToShow: if (root.form && !root.form.isOpen) root.controller.openCreate()
    onOpened: if (!root.form || !root.form.isOpen) root.close()
}
