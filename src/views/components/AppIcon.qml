import QtQuick
import QtQuick.Controls.impl
import Lumora

// A one-colour SVG icon from assets/icons, tinted: `iconName: "speaker"`.
IconImage {
    property string iconName

    source: iconName !== "" ? "qrc:/assets/icons/" + iconName + ".svg" : ""
    sourceSize: Qt.size(24, 24)
    width: 24
    height: 24
    color: Theme.current.onSurfaceVariant
}
