import QtQuick
import QtTest
import Sorvanta.Ui

Item {
    width: 200
    height: 100

    StockBadge { id: badge }

    TestCase {
        name: "StockBadge"
        when: windowShown

        function test_colour_and_text_data() {
            const red = "#f44336", orange = "#ff9800", green = "#4caf50"
            return [
                { tag: "empty", product: { trackStock: true, stock: 0, soldBy: "each" }, chip: true, color: red, text: "0" },
                { tag: "low", product: { trackStock: true, stock: 4, soldBy: "each" }, chip: true, color: orange, text: "4" },
                { tag: "enough", product: { trackStock: true, stock: 5, soldBy: "each" }, chip: true, color: green, text: "5" },
                { tag: "negative", product: { trackStock: true, stock: -2, soldBy: "each" }, chip: true, color: orange, text: "-2" },
                { tag: "weighed", product: { trackStock: true, stock: 2500, soldBy: "fraction", unitDisplay: "kg" },
                  chip: true, color: green, text: "2.5 kg" },
                { tag: "weighed, stored 3", product: { trackStock: true, stock: 3, soldBy: "fraction", unitDisplay: "kg" },
                  chip: true, color: orange, text: "0.003 kg" },
                { tag: "untracked", product: { trackStock: false, stock: 7, soldBy: "each" }, chip: false, color: "#9e9e9e", text: "--" },
            ]
        }
        function test_colour_and_text(data) {
            badge.product = data.product
            compare(badge.chip, data.chip)
            compare(badge.text, data.text)
            compare(badge.color.toString(), data.color)
        }
    }
}
