import QtQuick
import QtQuick.Controls
import Lumora

// A round, flat button showing one icon from assets/icons: `iconName: "close"`.
// Give it an `Accessible.name`; the icon alone says nothing to a screen reader.
ToolButton {
    id: button

    property string iconName
    property color tint: Theme.current.onSurfaceVariant
    property real iconSize: 24

    // Tab reaches it; a click does not take the focus from a field.
    focusPolicy: Qt.TabFocus
    display: AbstractButton.IconOnly
    icon.source: iconName !== "" ? "qrc:/assets/icons/" + iconName + ".svg" : ""
    icon.color: tint
    icon.width: iconSize
    icon.height: iconSize
    implicitWidth: iconSize + 20
    implicitHeight: iconSize + 20
    Accessible.role: Accessible.Button
    background: PressFeedback {
        control: button
        implicitWidth: button.iconSize + 20
        implicitHeight: button.iconSize + 20
        radius: height / 2
    }
}
