import QtQuick
import QtQuick.Controls.Material
import Lumora

// The app root: one window in the active theme. Theme changes blend over
// Theme.transitionDuration because every colour below reads Theme.current.
ApplicationWindow {
    id: root

    readonly property var theme: Theme.current

    title: "澜朵英语"
    width: 440
    height: 820
    minimumWidth: 360
    minimumHeight: 600
    visible: true
    color: theme.background

    // Watching the settings creates them; the first frame is light until they load.
    Binding {
        target: Theme
        property: "mode"
        value: Providers.settings.state.themeMode
    }

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: theme.primary
    Material.accent: theme.primary
    Material.background: theme.background
    Material.foreground: theme.onSurface

    Rectangle {
        id: welcomeCard

        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        height: welcome.implicitHeight + 64
        radius: root.theme.cardRadius
        color: root.theme.card
        border.color: root.theme.cardShadow
        border.width: 1

        Column {
            id: welcome

            anchors.centerIn: parent
            spacing: 12

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "📚"
                font.pixelSize: 48
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.title
                font: root.theme.displayLarge.font
                color: root.theme.displayLarge.color
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Lumora"
                font: root.theme.bodyMedium.font
                color: root.theme.bodyMedium.color
            }
        }
    }
}
