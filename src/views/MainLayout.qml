import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumora

// The four tabs, all built at once and kept alive, above the bottom bar.
Page {
    id: layout

    background: Rectangle { color: Theme.current.background }

    MainLayoutModel {
        id: model
        chineseScript: AppContext.settings.state.chineseScript
    }

    StackLayout {
        id: tabs

        objectName: "tabs"
        anchors.fill: parent
        currentIndex: AppContext.activeTab

        HomeView {}
        Loader { source: Router.screen("ReviewView") }
        Loader { source: Router.screen("StatsView") }
        Loader { source: Router.screen("SettingsView") }
    }

    footer: Rectangle {
        implicitHeight: 64
        color: Theme.current.surface

        // A soft shadow above the bar.
        Rectangle {
            anchors.bottom: parent.top
            width: parent.width
            height: 6
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Theme.dark ? "#40000000" : "#14000000" }
            }
        }

        RowLayout {
            anchors.fill: parent
            spacing: 0

            Repeater {
                model: model.tabLabels

                delegate: ItemDelegate {
                    id: tab

                    required property int index
                    required property string modelData
                    readonly property bool selected: AppContext.activeTab === index
                    readonly property color tint: selected ? Theme.current.primary : "#9E9E9E"

                    objectName: "tab" + index
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    onClicked: AppContext.activeTab = index

                    contentItem: Column {
                        spacing: 4
                        TabIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 24
                            height: 24
                            index: tab.index
                            color: tab.tint
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tab.modelData
                            font: Theme.current.bodySmall.font
                            color: tab.tint
                        }
                    }
                }
            }
        }
    }
}
