import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumora

// The four tabs, all built at once and kept alive, above the bottom bar.
Page {
    id: layout

    // Outside the delegates: a script switch re-reads the labels and keeps the tabs.
    readonly property var tabLabels: [qsTr("首页"), qsTr("练习"), qsTr("报告"), qsTr("设置")]

    background: Rectangle { color: Theme.current.background }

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
                GradientStop { position: 1; color: Theme.current.barShadow }
            }
        }

        RowLayout {
            anchors.fill: parent
            spacing: 0

            Repeater {
                model: ["home", "dumbbell", "chart", "settings"]

                delegate: ItemDelegate {
                    id: tab

                    required property int index
                    required property string modelData
                    readonly property bool selected: AppContext.activeTab === index
                    readonly property color tint: selected ? Theme.current.primary : Theme.current.hint

                    objectName: "tab" + index
                    text: layout.tabLabels[index]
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
                            color: tab.tint
                        }
                    }
                }
            }
        }
    }
}
