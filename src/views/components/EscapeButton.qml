import QtQuick
import QtQuick.Controls
import Lumora

// A page's way out at its top left: an icon with the Esc key cap beside it,
// since Esc does the same. Give it an `Accessible.name`.
ToolButton {
    id: button

    property string iconName: "close"

    focusPolicy: Qt.NoFocus
    background: PressFeedback {
        control: button
        implicitWidth: 48
        implicitHeight: 48
        radius: height / 2
    }
    contentItem: Row {
        spacing: 4
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            iconName: button.iconName
            color: Theme.current.onSurface
        }
        KeyCap {
            anchors.verticalCenter: parent.verticalCenter
            key: "Esc"
            tint: Theme.current.onSurfaceVariant
        }
    }
}
