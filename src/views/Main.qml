import QtQuick
import QtQuick.Controls.Material
import Lumora

// The app root: one window in the active theme. Theme changes blend over
// Theme.transitionDuration because every colour below reads Theme.current.
ApplicationWindow {
    id: root

    readonly property var theme: Theme.current

    title: qsTr("澜朵英语")
    width: 440
    height: 820
    minimumWidth: 360
    minimumHeight: 560
    visible: true
    color: theme.background

    // Watching the settings creates them; the first frame is light until they load.
    Binding {
        target: Theme
        property: "mode"
        value: AppContext.settings.state.themeMode
    }

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: theme.primary
    Material.accent: theme.primary
    Material.background: theme.background
    Material.foreground: theme.onSurface

    // On a wide window the screens stay a centred column of comfortable
    // width: cards, buttons and lines of text do not stretch edge to edge.
    readonly property int columnWidth: 720

    // Every screen lives on this stack; the router says what to show.
    StackView {
        id: pages

        objectName: "pages"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, root.columnWidth)

        Connections {
            target: Router
            function onNavigate(operation, component, properties) {
                switch (operation) {
                case Router.Push:
                    pages.push(component, properties)
                    break
                case Router.Replace:
                    pages.replace(component, properties)
                    break
                case Router.Go:
                    pages.clear(StackView.Immediate)
                    pages.push(component, properties, StackView.Immediate)
                    break
                case Router.Pop:
                    pages.pop()
                    break
                }
            }
        }

        Component.onCompleted: Router.start()
    }
}
