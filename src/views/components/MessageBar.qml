import QtQuick
import QtQuick.Controls
import Lumora

// The floating message above the bottom edge of a screen; shows plain text
// for a few seconds. `show(text)` uses the neutral colour, or pass a tint.
Rectangle {
    id: bar

    property alias text: label.text
    property int timeout: 3000
    // Whether a message is up; `visible` also depends on the screen being shown.
    property bool shown: false

    function show(message, tint) {
        label.text = message
        color = tint !== undefined ? tint : Theme.current.snackBackground
        shown = true
        hideTimer.restart()
    }

    visible: shown
    z: 10
    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    anchors.margins: 12
    implicitHeight: label.implicitHeight + 28
    radius: 8
    color: Theme.current.snackBackground

    Accessible.role: Accessible.AlertMessage
    Accessible.name: label.text

    Label {
        id: label

        anchors.fill: parent
        anchors.margins: 14
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font: Theme.bodyFont(Theme.textSize.body)
        color: "white"
    }

    Timer {
        id: hideTimer
        interval: bar.timeout
        onTriggered: bar.shown = false
    }
}
