import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Lumora

// The current pack's dashboard: growth tree, today's task, the study entries
// and the pack's units. Made anew for every current pack (the home tab shows a
// progress indicator while the pack changes), so it reads the units once.
Page {
    id: page

    readonly property var theme: Theme.current
    readonly property bool showContent: !vm.isLoading && vm.hasPack

    background: Rectangle { color: page.theme.background }

    PackHomeViewModel {
        id: vm
        packState: AppContext.pack.state
        studyState: AppContext.study.state
        chineseScript: AppContext.settings.state.chineseScript
    }

    Component.onCompleted: vm.loadUnits()

    // One of today's two numbers in its coloured circle.
    component TaskCircle: Column {
        id: circle
        property string name
        property int value
        property string label
        property color tint
        spacing: 6
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 58
            height: 58
            radius: 29
            color: Qt.alpha(circle.tint, 0.12)
            border.width: 2
            border.color: Qt.alpha(circle.tint, 0.35)
            Label {
                objectName: circle.name
                anchors.centerIn: parent
                text: circle.value
                font: Theme.restyled(page.theme.bodyLarge.font, Theme.textSize.titleLarge, Font.Bold)
                color: Theme.largeInk(circle.tint, Qt.tint(Theme.current.card, parent.color))
            }
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: circle.label
            font: page.theme.bodySmall.font
            color: Theme.ink(circle.tint, Theme.current.card)
        }
    }

    // A study entry of the two-column grid: icon, title and count.
    component EntryCard: Card {
        id: entry
        property string iconName
        property color tint
        property string title
        property string countLine
        Layout.fillWidth: true
        Layout.preferredWidth: 1 // equal halves
        padding: 16
        spacing: 8
        clickable: true
        Accessible.name: title
        Accessible.description: countLine

        RowLayout {
            Layout.fillWidth: true
            Rectangle {
                implicitWidth: 40
                implicitHeight: 40
                radius: 12
                color: Qt.alpha(entry.tint, 0.12)
                AppIcon {
                    anchors.centerIn: parent
                    iconName: entry.iconName
                    color: entry.tint
                }
            }
            Item { Layout.fillWidth: true }
            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 8
                implicitHeight: 8
                radius: 4
                color: entry.tint
            }
        }
        Label {
            Layout.fillWidth: true
            text: entry.title
            font: Theme.restyled(page.theme.bodyLarge.font, 0, Font.Bold)
            color: page.theme.onSurface
            elide: Text.ElideRight
        }
        Label {
            Layout.fillWidth: true
            text: entry.countLine
            font: page.theme.bodySmall.font
            color: page.theme.hint
        }
    }

    header: ToolBar {
        visible: page.showContent
        Material.background: page.theme.background
        Material.elevation: 0

        RowLayout {
            anchors.fill: parent
            spacing: 4

            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                text: vm.packTitle
                font: Theme.restyled(page.theme.titleLarge.font, 0, Font.Bold)
                color: page.theme.onSurface
                elide: Text.ElideRight
            }

            ToolButton {
                id: switchPackButton
                objectName: "switchPackButton"
                background: PressFeedback { control: switchPackButton; implicitHeight: 48 }
                Layout.rightMargin: 4
                text: qsTr("切换书籍")
                font: page.theme.labelLarge.font
                icon.source: "qrc:/assets/icons/swap.svg"
                icon.color: page.theme.primary
                icon.width: 20
                icon.height: 20
                spacing: 6
                Material.foreground: page.theme.primary
                onClicked: Router.go("/pack-selection")
            }
        }
    }

    BusyIndicator {
        objectName: "packHomeLoading"
        anchors.centerIn: parent
        running: vm.isLoading
        visible: running
    }

    Label {
        objectName: "noPackText"
        anchors.centerIn: parent
        visible: !vm.isLoading && !vm.hasPack
        text: qsTr("请先选择学习包")
        font: page.theme.bodyLarge.font
        color: page.theme.bodyMedium.color
    }

    Flickable {
        id: scroller

        objectName: "homeScroller"
        anchors.fill: parent
        visible: page.showContent
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        flickableDirection: Flickable.VerticalFlick
        clip: true

        ColumnLayout {
            id: column

            x: 16
            y: 8
            width: scroller.width - 32
            spacing: 16

            // ---- growth ----
            Card {
                objectName: "growthCard"
                Layout.fillWidth: true
                padding: 16
                border.width: 1
                border.color: page.theme.successBorder
                gradient: Gradient {
                    GradientStop { position: 0; color: page.theme.raisedTop }
                    GradientStop { position: 1; color: page.theme.successBottom }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 16

                    GrowthTreeWidget {
                        Layout.alignment: Qt.AlignVCenter
                        masteredCount: vm.mastered
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignVCenter
                        spacing: 8

                        Label {
                            Layout.fillWidth: true
                            text: qsTr("我的英语成长树")
                            font: Theme.restyled(page.theme.titleLarge.font, Theme.textSize.title, Font.Bold)
                            color: page.theme.primary
                        }
                        Label {
                            objectName: "growthMessage"
                            Layout.fillWidth: true
                            text: vm.growthMessage
                            font: Theme.restyled(page.theme.bodyMedium.font, Theme.textSize.note)
                            color: page.theme.bodyLarge.color
                            wrapMode: Text.WordWrap
                        }
                        Rectangle {
                            objectName: "masteryBar"
                            Layout.fillWidth: true
                            implicitHeight: 8
                            radius: 4
                            color: page.theme.divider
                            Rectangle {
                                width: parent.width * vm.progress
                                height: parent.height
                                radius: 4
                                color: page.theme.success
                            }
                        }
                        Label {
                            objectName: "masteryLine"
                            text: vm.masteryLine
                            font: Theme.restyled(page.theme.bodySmall.font, Theme.textSize.small)
                            color: page.theme.hint
                        }
                    }
                }
            }

            // ---- today's task ----
            Card {
                Layout.fillWidth: true
                padding: 20
                spacing: 16

                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        text: qsTr("今日任务")
                        font: Theme.restyled(page.theme.titleLarge.font, Theme.textSize.title, Font.Bold)
                        color: page.theme.onSurface
                    }
                    Rectangle {
                        objectName: "doneBadge"
                        visible: vm.todayCompleted
                        implicitWidth: doneText.implicitWidth + 16
                        implicitHeight: doneText.implicitHeight + 8
                        radius: height / 2
                        color: Qt.alpha(page.theme.success, 0.15)
                        Label {
                            id: doneText
                            anchors.centerIn: parent
                            text: qsTr("🎉 已达标")
                            font: Theme.restyled(page.theme.bodySmall.font, 0, Font.Bold)
                            color: page.theme.successText
                        }
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    Item { Layout.fillWidth: true }
                    TaskCircle {
                        name: "newToday"
                        value: vm.newToday
                        label: qsTr("今日新词")
                        tint: page.theme.info
                    }
                    Item { Layout.fillWidth: true }
                    TaskCircle {
                        name: "dueToday"
                        value: vm.dueToday
                        label: qsTr("今日复习")
                        tint: page.theme.warning
                    }
                    Item { Layout.fillWidth: true }
                }

                Button {
                    id: startButton
                    objectName: "startButton"
                    Layout.fillWidth: true
                    implicitHeight: 50
                    text: qsTr("开始今天的 5 分钟")
                    font: page.theme.buttonFont
                    onClicked: {
                        if (vm.hasTodayTask)
                            Router.push("/study?type=word")
                        else
                            doneMessage.show(qsTr("今天的任务都完成啦！可以去复习错题或者选择其它书籍。"),
                                             page.theme.success)
                    }
                    background: Rectangle {
                        radius: page.theme.buttonRadius
                        color: startButton.down ? Qt.darker(page.theme.buttonBackground, 1.15)
                                                : page.theme.buttonBackground
                    }
                    contentItem: Label {
                        text: startButton.text
                        font: startButton.font
                        color: page.theme.buttonForeground
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }

            // ---- study entries ----
            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 12
                rowSpacing: 12

                Repeater {
                    model: vm.entries
                    delegate: EntryCard {
                        required property var modelData
                        objectName: "entry_" + modelData.type
                        iconName: modelData.icon
                        tint: modelData.color
                        title: modelData.title
                        countLine: modelData.countLine
                        onClicked: Router.push(modelData.path)
                    }
                }

                EntryCard {
                    objectName: "entry_mistakes"
                    iconName: "clipboard-alert"
                    tint: page.theme.danger
                    title: qsTr("错题本")
                    countLine: vm.mistakesLine
                    onClicked: {
                        // The practice tab, opened on its mistakes book.
                        AppContext.activeTab = 1
                        AppContext.reviewTab = 1
                    }
                }
            }

            // ---- units ----
            Label {
                visible: vm.showUnits
                Layout.topMargin: 4
                text: qsTr("单元列表")
                font: Theme.restyled(page.theme.titleLarge.font, Theme.textSize.title, Font.Bold)
                color: page.theme.onSurface
            }

            Repeater {
                model: vm.showUnits ? vm.units : []
                delegate: Card {
                    id: unit
                    required property var modelData
                    required property int index
                    objectName: "unitRow" + index
                    Layout.fillWidth: true
                    padding: 12
                    clickable: true
                    Accessible.name: unit.modelData.title
                    Accessible.description: unit.modelData.countLine
                    // Studies this unit's new and due words.
                    onClicked: Router.push(unit.modelData.path)

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.leftMargin: 4
                        spacing: 14

                        Rectangle {
                            implicitWidth: 36
                            implicitHeight: 36
                            radius: 18
                            color: Qt.alpha(page.theme.primary, 0.12)
                            Label {
                                anchors.centerIn: parent
                                text: unit.modelData.number
                                font: Theme.restyled(page.theme.bodyMedium.font, 0, Font.Bold)
                                color: page.theme.primary
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                text: unit.modelData.title
                                font: Theme.restyled(page.theme.bodyLarge.font, Theme.textSize.button, Font.DemiBold)
                                color: page.theme.onSurface
                                elide: Text.ElideRight
                            }
                            Label {
                                text: unit.modelData.countLine
                                font: page.theme.bodySmall.font
                                color: page.theme.bodyMedium.color
                            }
                        }
                        AppIcon {
                            iconName: "chevron-right"
                            width: 20
                            height: 20
                            color: page.theme.outline
                        }
                    }
                }
            }
        }
    }

    // The green message of a day with nothing left to study.
    MessageBar {
        id: doneMessage

        objectName: "doneMessage"
        timeout: 4000
    }
}
