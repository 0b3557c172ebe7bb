pragma Singleton
import QtQml

// Code points of the Material Icons font used by the screens.
QtObject {
    readonly property string search: "\ue8b6"
    readonly property string close: "\ue5cd"
    readonly property string backspace: "\ue14a"
    readonly property string store: "\ue8d1"
    readonly property string inbox: "\ue156"
    readonly property string notifications: "\ue7f4"
    readonly property string arrowBack: "\ue5c4"
    readonly property string info: "\ue88e"
    readonly property string warning: "\ue002"
    readonly property string logout: "\ue9ba"
    readonly property string delete_: "\ue872"
    readonly property string person: "\ue7fd"
    readonly property string shoppingCart: "\ue8cc"
    readonly property string category: "\ue574"
    readonly property string checkCircle: "\ue86c"
    readonly property string receipt: "\uef6e"
}
