import QtQuick
import QtQuick.Controls
import Lumora

// A small key cap telling the keyboard shortcut of the control it sits on.
Rectangle {
    id: cap

    property string key
    property color tint: Theme.current.onSurfaceVariant

    implicitWidth: Math.max(capText.implicitWidth + 8, 16)
    implicitHeight: capText.implicitHeight + 2
    radius: 4
    color: "transparent"
    border.color: Qt.alpha(tint, 0.45)
    // The control names itself; the cap adds nothing a screen reader should say twice.
    Accessible.ignored: true

    Label {
        id: capText
        anchors.centerIn: parent
        text: cap.key
        color: Qt.alpha(cap.tint, 0.8)
        font: Theme.bodyFont(Theme.textSize.tiny)
    }
}
