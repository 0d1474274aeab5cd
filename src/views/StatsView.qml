import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Lumora

// The report tab: figures, ability bars, rewards and per-category or per-unit
// mastery of the current pack. Every number comes from the view-model.
Item {
    id: root

    readonly property var theme: Theme.current
    readonly property alias viewModel: vm

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    StatsViewModel {
        id: vm

        studyState: AppContext.study.state
        chineseScript: AppContext.settings.state.chineseScript
    }

    component Heading: Text {
        Layout.fillWidth: true
        font: Theme.current.titleLarge.font
        color: Theme.current.titleLarge.color
        elide: Text.ElideRight
    }

    // A label, its percentage in the row colour, and a rounded bar below.
    component PercentBar: ColumnLayout {
        property var row
        property real barHeight: 8
        property font percentFont

        Layout.fillWidth: true
        spacing: 8

        RowLayout {
            Layout.fillWidth: true

            Text {
                Layout.fillWidth: true
                text: row.label
                font: Theme.current.bodyLarge.font
                color: Theme.current.bodyLarge.color
                elide: Text.ElideRight
            }
            Text {
                text: row.percentText
                font: percentFont
                color: Theme.ink(row.color, Theme.current.card)
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: barHeight
            radius: barHeight / 2
            color: row.trackColor

            Rectangle {
                width: parent.width * row.fraction
                height: parent.height
                radius: parent.radius
                color: row.color
            }
        }
    }

    Text {
        id: titleText

        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        height: 56
        verticalAlignment: Text.AlignVCenter
        objectName: "title"
        text: qsTr("成长报告")
        font: root.theme.titleLarge.font
        color: root.theme.titleLarge.color
    }

    Flickable {
        id: scroller

        objectName: "statsScroller"
        anchors.top: titleText.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column

            x: 16
            y: 8
            width: scroller.width - 32
            spacing: 16

            // 1. The way to the parent report, whether or not the AI is switched on.
            Card {
                id: reportCard

                objectName: "parentReportCard"
                Layout.fillWidth: true
                onClicked: Router.push(vm.parentReportRoute)
                padding: 16
                spacing: 16
                clickable: true
                Accessible.name: qsTr("生成 AI 家长周报")
                color: Qt.alpha(root.theme.primary, 0.08)

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 14

                    Text {
                        text: "🌟"
                        font: Theme.restyled(root.theme.bodyLarge.font, Theme.textSize.displayLarge)
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4

                        Text {
                            Layout.fillWidth: true
                            text: qsTr("生成 AI 家长周报")
                            font: Theme.restyled(root.theme.bodyLarge.font, Theme.textSize.subtitle, Font.Bold)
                            color: root.theme.primary
                            wrapMode: Text.Wrap
                        }
                        Text {
                            Layout.fillWidth: true
                            text: qsTr("让 AI 专家为你深度分析孩子本周的学习轨迹与下周辅导建议吧！")
                            font: root.theme.bodyMedium.font
                            color: root.theme.bodyMedium.color
                            wrapMode: Text.Wrap
                            lineHeight: 1.2
                        }
                    }
                    AppIcon {
                        iconName: "chevron-right"
                        width: 28
                        height: 28
                        color: root.theme.primary
                    }
                }
            }

            // 2. Mastered, due and not started words.
            Card {
                objectName: "vocabularyCard"
                Layout.fillWidth: true
                padding: 20
                spacing: 16

                Heading { text: qsTr("词汇积累统计") }
                RowLayout {
                    Layout.fillWidth: true

                    Repeater {
                        model: vm.figures

                        Item {
                            required property var modelData

                            Layout.fillWidth: true
                            implicitHeight: figure.implicitHeight

                            Column {
                                id: figure

                                anchors.horizontalCenter: parent.horizontalCenter
                                spacing: 4

                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: modelData.value
                                    font: Theme.restyled(root.theme.displayLarge.font, Theme.textSize.display, Font.Bold)
                                    color: Theme.largeInk(modelData.color, Theme.current.card)
                                }
                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: modelData.label
                                    font: root.theme.bodyMedium.font
                                    color: root.theme.bodyMedium.color
                                }
                            }
                        }
                    }
                }
            }

            // 3. Average score per dimension.
            Card {
                objectName: "abilityCard"
                Layout.fillWidth: true
                padding: 20
                spacing: 16

                Heading { text: qsTr("多维度能力模型") }
                Repeater {
                    model: vm.abilities

                    PercentBar {
                        required property var modelData

                        row: modelData
                        percentFont: Theme.restyled(root.theme.bodyLarge.font, Theme.textSize.button, Font.Bold)
                        barHeight: 8
                    }
                }
            }

            // 4. Stars counted, badges listed.
            Card {
                id: badgeCard

                objectName: "badgeCard"
                Layout.fillWidth: true
                padding: 20
                spacing: 16

                RowLayout {
                    Layout.fillWidth: true

                    Heading { text: qsTr("我的勋章") }
                    Text {
                        text: vm.starSummary
                        font: Theme.restyled(root.theme.bodyLarge.font, Theme.textSize.subtitle, Font.DemiBold)
                        color: Theme.ink(root.theme.secondary, Theme.current.card)
                    }
                }

                GridLayout {
                    id: badgeGrid

                    // From the page width: the grid's own width follows its cells.
                    readonly property real cellWidth: (column.width - 2 * badgeCard.padding - 2 * columnSpacing) / 3

                    visible: vm.hasBadges
                    Layout.fillWidth: true
                    columns: 3
                    columnSpacing: 12
                    rowSpacing: 12

                    Repeater {
                        model: vm.badges

                        Rectangle {
                            required property var modelData

                            Layout.preferredWidth: badgeGrid.cellWidth
                            Layout.preferredHeight: badgeGrid.cellWidth / 0.9
                            radius: 12
                            color: Qt.alpha(root.theme.secondary, 0.1)

                            Column {
                                anchors.centerIn: parent
                                width: parent.width - 8
                                spacing: 6

                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: modelData.icon
                                    font: Theme.restyled(root.theme.bodyLarge.font, Theme.textSize.displayLarge)
                                }
                                Text {
                                    width: parent.width
                                    text: modelData.name
                                    horizontalAlignment: Text.AlignHCenter
                                    wrapMode: Text.Wrap
                                    font: Theme.restyled(root.theme.bodyLarge.font, Theme.textSize.small, Font.Bold)
                                    color: root.theme.onSurface
                                }
                            }
                        }
                    }
                }

                Text {
                    visible: !vm.hasBadges
                    Layout.fillWidth: true
                    text: qsTr("完成背词任务或连续坚持，解锁精美勋章！")
                    font: root.theme.bodyMedium.font
                    color: root.theme.hint
                    wrapMode: Text.Wrap
                }
            }

            // 5. Mastery per word category (basic list) or per textbook unit.
            Card {
                objectName: "progressCard"
                Layout.fillWidth: true
                padding: 20
                spacing: 16

                Heading { text: vm.progressHeading }
                Text {
                    visible: vm.progressEmpty
                    Layout.fillWidth: true
                    text: qsTr("暂无单元进度")
                    font: root.theme.bodyMedium.font
                    color: root.theme.hint
                }
                Repeater {
                    model: vm.progressRows

                    PercentBar {
                        required property var modelData

                        row: modelData
                        percentFont: Theme.restyled(root.theme.bodyLarge.font, Theme.textSize.button, Font.Bold)
                        barHeight: 10
                    }
                }
            }
        }
    }
}
