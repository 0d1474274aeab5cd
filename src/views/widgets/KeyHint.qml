import QtQuick
import QtQuick.Controls

// A small key cap telling the keyboard shortcut.
Rectangle {
    id: hint
    property string key
    property color tint
    implicitWidth: Math.max(hintText.implicitWidth + 8, 16)
    implicitHeight: hintText.implicitHeight + 2
    radius: 4
    color: "transparent"
    border.color: Qt.alpha(tint, 0.45)
    Label {
        id: hintText
        anchors.centerIn: parent
        text: hint.key
        color: Qt.alpha(hint.tint, 0.8)
        font.family: "Inter"
        font.pixelSize: 10
    }
}
