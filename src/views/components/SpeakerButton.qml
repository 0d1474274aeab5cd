import QtQuick
import Lumora

// The loudspeaker every "read aloud" control uses.
IconButton {
    iconName: "speaker"
    tint: Theme.current.primary
    Accessible.name: qsTr("朗读")
}
