import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Lumora

// The report tab: figures, ability bars, rewards and per-category or per-unit
// mastery of the current pack. Every text and number comes from the view-model.
Item {
    id: root

    readonly property var theme: Theme.current
    readonly property color hintGrey: "#9e9e9e"
    readonly property alias viewModel: vm

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    StatsViewModel {
        id: vm

        studyState: AppContext.study.state
        chineseScript: AppContext.settings.state.chineseScript
    }

    // A white (or slate) card in the theme's shape with a soft shadow.
    component Card: Rectangle {
        default property alias content: body.data
        property real padding: 20
        property bool clickable: false

        signal clicked()

        Layout.fillWidth: true
        implicitHeight: body.implicitHeight + 2 * padding
        radius: Theme.current.cardRadius
        color: Theme.current.card

        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.topMargin: Theme.current.cardElevation
            anchors.bottomMargin: -Theme.current.cardElevation
            radius: parent.radius
            color: parent.color.a < 1 ? "transparent" : Theme.current.cardShadow
        }

        ColumnLayout {
            id: body

            anchors.fill: parent
            anchors.margins: parent.padding
            spacing: 16
        }

        MouseArea {
            anchors.fill: parent
            enabled: parent.clickable
            cursorShape: parent.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: parent.clicked()
        }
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
                color: row.color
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
        text: vm.title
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
                onClicked: Router.push(vm.parentReportRoute)
                padding: 16
                clickable: true
                color: Qt.rgba(root.theme.primary.r, root.theme.primary.g, root.theme.primary.b, 0.08)

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 14

                    Text {
                        text: "🌟"
                        font: Theme.restyled(root.theme.bodyLarge.font, 32)
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4

                        Text {
                            Layout.fillWidth: true
                            text: vm.parentReportTitle
                            font: Theme.restyled(root.theme.bodyLarge.font, 17, Font.Bold)
                            color: root.theme.primary
                            wrapMode: Text.Wrap
                        }
                        Text {
                            Layout.fillWidth: true
                            text: vm.parentReportText
                            font: root.theme.bodyMedium.font
                            color: root.theme.bodyMedium.color
                            wrapMode: Text.Wrap
                            lineHeight: 1.2
                        }
                    }
                    Text {
                        text: "›"
                        font: Theme.restyled(root.theme.bodyLarge.font, 30)
                        color: root.theme.primary
                    }
                }
            }

            // 2. Mastered, due and not started words.
            Card {
                objectName: "vocabularyCard"

                Heading { text: vm.vocabularyHeading }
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
                                    font: Theme.restyled(root.theme.displayLarge.font, 28, Font.Bold)
                                    color: modelData.color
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

                Heading { text: vm.abilityHeading }
                Repeater {
                    model: vm.abilities

                    PercentBar {
                        required property var modelData

                        row: modelData
                        percentFont: Theme.restyled(root.theme.bodyLarge.font, 15, Font.Bold)
                        barHeight: 8
                    }
                }
            }

            // 4. Stars counted, badges listed.
            Card {
                id: badgeCard

                objectName: "badgeCard"

                RowLayout {
                    Layout.fillWidth: true

                    Heading { text: vm.badgeHeading }
                    Text {
                        text: vm.starSummary
                        font: Theme.restyled(root.theme.bodyLarge.font, 16, Font.DemiBold)
                        color: root.theme.secondary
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
                            color: Qt.rgba(root.theme.secondary.r, root.theme.secondary.g, root.theme.secondary.b, 0.1)

                            Column {
                                anchors.centerIn: parent
                                width: parent.width - 8
                                spacing: 6

                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: modelData.icon
                                    font: Theme.restyled(root.theme.bodyLarge.font, 36)
                                }
                                Text {
                                    width: parent.width
                                    text: modelData.name
                                    horizontalAlignment: Text.AlignHCenter
                                    wrapMode: Text.Wrap
                                    font: Theme.restyled(root.theme.bodyLarge.font, 12, Font.Bold)
                                    color: root.theme.onSurface
                                }
                            }
                        }
                    }
                }

                Text {
                    visible: !vm.hasBadges
                    Layout.fillWidth: true
                    text: vm.badgeHint
                    font: root.theme.bodyMedium.font
                    color: root.hintGrey
                    wrapMode: Text.Wrap
                }
            }

            // 5. Mastery per word category (basic list) or per textbook unit.
            Card {
                objectName: "progressCard"

                Heading { text: vm.progressHeading }
                Text {
                    visible: vm.progressEmpty
                    Layout.fillWidth: true
                    text: vm.emptyProgressText
                    font: root.theme.bodyMedium.font
                    color: root.hintGrey
                }
                Repeater {
                    model: vm.progressRows

                    PercentBar {
                        required property var modelData

                        row: modelData
                        percentFont: Theme.restyled(root.theme.bodyLarge.font, 15, Font.Bold)
                        barHeight: 10
                    }
                }
            }
        }
    }
}
