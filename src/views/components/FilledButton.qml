import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Lumora

// A raised button: the style's own, with its shadow drawn only where the
// renderer has shader effects. Qt Quick's software renderer has none, and the
// style's shadowed background would not be drawn at all there.
Button {
    id: button

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: button.Material.buttonHeight
        radius: 2
        color: !button.enabled ? button.Material.buttonDisabledColor
                               : button.highlighted ? button.Material.highlightedButtonColor
                                                    : button.Material.buttonColor

        layer.enabled: button.enabled && button.GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: ElevationEffect {
            elevation: button.Material.elevation
        }

        PressFeedback {
            anchors.fill: parent
            control: button
        }
    }
}
