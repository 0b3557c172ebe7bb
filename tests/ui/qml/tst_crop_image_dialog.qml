import QtQuick
import QtQuick.Controls
import QtTest
import Sorvanta.Ui

// The image crop dialog over a window: Done gives the written file, the
// close button gives none, and a picture that cannot be opened is refused
// without opening the dialog.
Item {
    id: window
    width: 640
    height: 720

    property var results: []

    // A 300 x 200 picture to crop, saved by the test.
    Rectangle {
        id: sample
        width: 300
        height: 200
        gradient: Gradient {
            GradientStop { position: 0; color: "#0A5AFF" }
            GradientStop { position: 1; color: "#FE9901" }
        }
    }

    CropImageDialog {
        id: dialog
        onFinished: path => window.results.push(path)
    }

    TestCase {
        name: "CropImageDialog"
        when: windowShown

        property string picture

        function initTestCase() {
            let saved = false
            picture = dialog.controller.folder + "/tst_crop_dialog_source.png"
            sample.grabToImage(result => saved = result.saveToFile(picture))
            tryVerify(() => saved, 2000)
        }

        function init() { window.results = [] }

        function test_done_writes_the_crop_and_closes() {
            verify(dialog.openFile(picture))
            tryCompare(dialog, "opened", true)
            compare(dialog.controller.frame, Qt.rect(50, 0, 200, 200))
            mouseClick(findChild(dialog.contentItem, "rotateRightButton"))
            compare(dialog.controller.turns, 1)
            mouseClick(findChild(dialog.contentItem, "cropDoneButton"))
            tryCompare(window.results, "length", 1, 2000)
            verify(/cropped_[0-9a-f]{24}\.png$/.test(window.results[0]))
            tryCompare(dialog, "visible", false)
            // The dialog forgets the picture once closed.
            verify(!dialog.controller.hasPicture)
        }

        function test_close_button_gives_no_file() {
            verify(dialog.openFile(picture))
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.contentItem, "cropCloseButton"))
            tryCompare(dialog, "visible", false)
            compare(window.results, [""])
        }

        function test_picture_that_cannot_be_opened_is_refused() {
            verify(!dialog.openFile(dialog.controller.folder + "/no_such_picture.png"))
            compare(window.results, [""])
            verify(!dialog.visible)
        }
    }
}
