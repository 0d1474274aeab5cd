import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Lumora

// The four tabs above the bottom bar. Only the home is built for the first
// frame; another tab is built when first opened and kept alive after.
Page {
    id: layout

    component LazyTab: Loader {
        required property int tabIndex

        active: false
        // Once true it stays true: the tab keeps its scroll place and state.
        Binding on active {
            when: AppContext.activeTab === tabIndex
            value: true
            restoreMode: Binding.RestoreNone
        }
    }

    // Outside the delegates: a script switch re-reads the labels and keeps the tabs.
    readonly property var tabLabels: [qsTr("首页"), qsTr("练习"), qsTr("报告"), qsTr("设置")]

    background: Rectangle { color: Theme.current.background }

    StackLayout {
        id: tabs

        objectName: "tabs"
        anchors.fill: parent
        currentIndex: AppContext.activeTab

        HomeView {}
        LazyTab { tabIndex: 1; source: Router.screen("ReviewView") }
        LazyTab { tabIndex: 2; source: Router.screen("StatsView") }
        LazyTab { tabIndex: 3; source: Router.screen("SettingsView") }
    }

    footer: Item {
        implicitHeight: 64

        // The bar runs the window's full width even when the screens are a
        // centred column (the column sits in the middle of the window).
        Rectangle {
            x: -(layout.Window.width - layout.width) / 2
            width: layout.Window.width
            height: parent.height
            color: Theme.current.surface
        }

        // A soft shadow above the bar.
        Rectangle {
            anchors.bottom: parent.top
            x: -(layout.Window.width - layout.width) / 2
            width: layout.Window.width
            height: 6
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Theme.current.barShadow }
            }
        }

        RowLayout {
            anchors.fill: parent
            spacing: 0

            Repeater {
                model: ["home", "dumbbell", "chart", "settings"]

                // Tab buttons: a screen reader announces them as page tabs.
                delegate: TabButton {
                    id: tab

                    required property int index
                    required property string modelData
                    readonly property bool selected: AppContext.activeTab === index
                    readonly property color tint: selected ? Theme.current.primary : Theme.current.hint

                    objectName: "tab" + index
                    background: PressFeedback { control: tab; implicitHeight: tab.Material.touchTarget; radius: 0 }
                    text: layout.tabLabels[index]
                    // Follows the active tab; a click asks for it and never toggles.
                    checkable: false
                    checked: selected
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    onClicked: AppContext.activeTab = index

                    contentItem: Column {
                        spacing: 4
                        AppIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            iconName: tab.modelData
                            color: tab.tint
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tab.text
                            font: Theme.current.bodySmall.font
                            color: Theme.ink(tab.tint, Theme.current.surface)
                        }
                    }
                }
            }
        }
    }
}
