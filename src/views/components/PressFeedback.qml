import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl

// A button's background that answers a press: the style's ripple where the
// renderer draws it in place; a plain tint while pressed on Qt Quick's
// software renderer, which draws the ripple's wave away from the button.
Item {
    id: feedback

    required property AbstractButton control
    readonly property color tint: control ? control.Material.rippleColor : "transparent"
    // Half the height makes a round one, as the style does for icon buttons.
    property real radius: 2

    readonly property bool software: GraphicsInfo.api === GraphicsInfo.Software

    implicitWidth: 64
    implicitHeight: control ? control.Material.buttonHeight : 36

    Rectangle {
        anchors.fill: parent
        visible: feedback.software && !!feedback.control && feedback.control.down
        radius: feedback.radius
        color: feedback.tint
    }

    Ripple {
        anchors.fill: parent
        visible: !feedback.software && !!feedback.control
        clip: feedback.radius < height / 2
        clipRadius: feedback.radius
        pressed: !!feedback.control && feedback.control.pressed
        anchor: feedback.control
        active: !!feedback.control && feedback.control.enabled
                && (feedback.control.down || feedback.control.visualFocus || feedback.control.hovered)
        color: feedback.tint
    }
}
