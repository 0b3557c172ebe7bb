import QtQuick

// The application logo, `size` pixels square.
Image {
    property real size: 120

    source: "qrc:/assets/images/app_logo.png"
    width: size
    height: size
    sourceSize.width: size * 2
    sourceSize.height: size * 2
    fillMode: Image.PreserveAspectFit
    smooth: true
    mipmap: true
}
