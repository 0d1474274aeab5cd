import QtQuick
import QtQuick.Controls.impl
import Lumora

// A one-colour SVG icon from assets/icons, tinted: `name: "speaker"`.
IconImage {
    property string name

    source: name !== "" ? "qrc:/assets/icons/" + name + ".svg" : ""
    sourceSize: Qt.size(24, 24)
    width: 24
    height: 24
    color: Theme.current.onSurfaceVariant
}
