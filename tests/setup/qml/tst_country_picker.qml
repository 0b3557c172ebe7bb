import QtQuick
import QtQuick.Controls
import QtTest
import Sorvanta.Setup

// The country field and its picker sheet: search, clear, choose, the
// current country marked, and closing without a choice.
Item {
    id: page
    width: 800
    height: 900

    property var results: []

    CountryPickerField {
        id: field
        x: 20
        y: 20
        width: 400
        label: "Country"
        hint: "Select a country"
        onPicked: country => {
            page.results.push(country)
            if (country)
                field.country = country
        }
    }

    TestCase {
        name: "CountryPicker"
        when: windowShown

        function list() { return findChild(field.picker.contentItem, "countryList") }
        function search() { return findChild(field.picker.contentItem, "countrySearch") }

        function openPicker() {
            mouseClick(findChild(field, "countryPickerField"))
            tryCompare(field.picker, "opened", true)
            tryVerify(() => list().visible && list().count > 0, 3000, "the list shows")
        }

        function init() {
            page.results = []
            field.country = null
        }

        function cleanup() {
            if (field.picker.visible) {
                field.picker.close()
                tryCompare(field.picker, "visible", false)
            }
        }

        function test_search_then_choose_fills_the_field() {
            openPicker()
            compare(list().count, 250)
            mouseClick(search().input)
            keyClick(Qt.Key_M)
            keyClick(Qt.Key_Z)
            keyClick(Qt.Key_N)
            tryCompare(list(), "count", 1)
            const tile = findChild(list(), "countryTile_MZ")
            verify(tile)
            mouseClick(tile)
            tryCompare(page.results, "length", 1)
            compare(page.results[0].code, "MZ")
            compare(page.results[0].currencySymbol, "MT")
            compare(findChild(field, "countryFieldText").text, "Mozambique")
        }

        function test_clearing_the_search_shows_the_whole_list_at_once() {
            openPicker()
            mouseClick(search().input)
            keyClick(Qt.Key_P)
            keyClick(Qt.Key_O)
            keyClick(Qt.Key_R)
            verify(list().count < 250)
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Backspace)
            compare(list().count, 250)
            keyClick(Qt.Key_Plus)
            keyClick(Qt.Key_3)
            keyClick(Qt.Key_5)
            verify(list().count < 250 && list().count > 1)
            mouseClick(findChild(search(), "clearButton"))
            compare(list().count, 250)
            verify(!findChild(field.picker.contentItem, "countryEmpty").visible)
            keyClick(Qt.Key_Q)
            keyClick(Qt.Key_Q)
            keyClick(Qt.Key_Q)
            compare(list().count, 0)
            verify(findChild(field.picker.contentItem, "countryEmpty").visible)
        }

        function test_the_current_country_is_marked() {
            field.country = { code: "BR", name: "Brazil" }
            openPicker()
            compare(field.picker.currentCode, "BR")
            mouseClick(search().input)
            keyClick(Qt.Key_B)
            keyClick(Qt.Key_R)
            keyClick(Qt.Key_L)
            tryCompare(list(), "count", 1)
            verify(findChild(list(), "countryTile_BR").selected)
        }

        function test_a_tap_outside_gives_none() {
            openPicker()
            mouseClick(page, 5, 5)
            tryCompare(field.picker, "visible", false)
            compare(page.results.length, 1)
            compare(page.results[0], null)
        }

        function test_dragging_the_sheet_down_gives_none() {
            openPicker()
            const title = findChild(field.picker.contentItem, "countryPickerTitle")
            // A short pull springs back; a long one closes the sheet.
            mouseDrag(title, 10, 5, 0, 60)
            verify(field.picker.opened)
            mouseDrag(title, 10, 5, 0, field.picker.height / 2)
            tryCompare(field.picker, "visible", false)
            compare(page.results, [null])
        }

        function test_an_entry_without_currency_shows_empty_brackets() {
            openPicker()
            mouseClick(search().input)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Q)
            tryVerify(() => findChild(list(), "countryTile_AQ"))
            const badge = findChild(findChild(list(), "countryTile_AQ"), "currencyBadge")
            compare(badge.children[0].text, " ()")
        }
    }
}
