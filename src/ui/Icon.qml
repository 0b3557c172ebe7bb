import QtQuick
import Sorvanta.Core

// One glyph of the icon font, `size` pixels high.
Text {
    property string glyph
    property real size: AppTheme.iconSize

    text: glyph
    color: AppTheme.icon
    font.family: AppTheme.iconFontFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: size
    height: size
}
