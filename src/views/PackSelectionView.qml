import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Lumora

// The pack picker: the home tab's page while no pack is current, and the page
// of "/pack-selection". Picking a pack (also the current one) makes it current
// and returns to the main layout.
Page {
    id: page

    readonly property var theme: Theme.current

    background: Rectangle { color: page.theme.background }

    PackSelectionViewModel {
        id: vm
        manager: AppContext.pack
        chineseScript: AppContext.settings.state.chineseScript
        canGoBack: Router.depth > 1
        onChosen: Router.go("/")
    }

    header: ToolBar {
        visible: !vm.isLoading
        Material.background: page.theme.background
        Material.elevation: 0

        RowLayout {
            anchors.fill: parent
            spacing: 4

            IconButton {
                objectName: "backButton"
                visible: vm.backAction !== PackSelectionViewModel.NoBack
                iconName: "arrow-back"
                tint: page.theme.onSurface
                Accessible.name: qsTr("返回")
                onClicked: {
                    if (vm.backAction === PackSelectionViewModel.PopBack)
                        Router.pop()
                    else
                        Router.go("/")
                }
            }

            Label {
                objectName: "titleLabel"
                Layout.fillWidth: true
                Layout.leftMargin: vm.backAction === PackSelectionViewModel.NoBack ? 16 : 0
                text: qsTr("选择学习包")
                font: Theme.restyled(page.theme.titleLarge.font, 0, Font.Bold)
                color: page.theme.onSurface
                elide: Text.ElideRight
            }
        }
    }

    BusyIndicator {
        objectName: "packsLoading"
        anchors.centerIn: parent
        running: vm.isLoading
        visible: running
    }

    Flickable {
        id: scroller

        objectName: "packScroller"
        anchors.fill: parent
        visible: !vm.isLoading
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        // Drags even when the list fits on the screen.
        flickableDirection: Flickable.VerticalFlick
        clip: true

        ColumnLayout {
            id: column

            x: 20
            y: 16
            width: scroller.width - 40
            spacing: 14

            Label {
                objectName: "heading"
                Layout.fillWidth: true
                text: qsTr("开始你的英语之旅")
                font: Theme.restyled(page.theme.headlineMedium.font, Theme.textSize.headlineLarge, Font.Bold)
                color: page.theme.primary
                wrapMode: Text.WordWrap
            }

            Label {
                Layout.fillWidth: true
                Layout.topMargin: -6
                Layout.bottomMargin: 6
                text: qsTr("单词打底，短语会用，句子能写。请选择您想学习的书籍。")
                font: page.theme.bodyMedium.font
                color: page.theme.bodyMedium.color
                wrapMode: Text.WordWrap
            }

            Repeater {
                model: vm.packs

                delegate: Card {
                    id: card

                    required property var modelData
                    readonly property bool current: modelData.isCurrent

                    objectName: "packCard_" + modelData.packId
                    Layout.fillWidth: true
                    padding: 16
                    clickable: true
                    Accessible.name: card.modelData.title
                    Accessible.selected: card.current
                    onClicked: vm.choose(card.modelData.packId)
                    // The current pack's card is washed with the brand colour from its leading edge.
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop {
                            position: 0
                            color: card.current ? Qt.tint(page.theme.card, Qt.alpha(page.theme.primary, 0.10))
                                                : page.theme.card
                        }
                        GradientStop {
                            position: 1
                            color: card.current ? Qt.tint(page.theme.card, Qt.alpha(page.theme.primary, 0.02))
                                                : page.theme.card
                        }
                    }
                    border.color: card.current ? page.theme.primary : Qt.alpha(page.theme.outlineVariant, 0.6)
                    border.width: card.current ? 2 : 1

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 14

                        Rectangle {
                            Layout.preferredWidth: 60
                            Layout.preferredHeight: 60
                            Layout.alignment: Qt.AlignTop
                            radius: 14
                            color: card.current ? Qt.alpha(page.theme.primary, 0.15)
                                                : Qt.alpha(page.theme.onSurfaceVariant, 0.08)
                            Text {
                                anchors.centerIn: parent
                                text: card.modelData.coverIcon
                                font.pixelSize: Theme.textSize.display
                            }
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 6

                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 8
                                Label {
                                    Layout.fillWidth: true
                                    text: card.modelData.title
                                    font: Theme.restyled(page.theme.bodyLarge.font, Theme.textSize.subtitle, Font.Bold)
                                    color: page.theme.onSurface
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }
                                Rectangle {
                                    objectName: "currentBadge"
                                    visible: card.current
                                    implicitWidth: badgeText.implicitWidth + 14
                                    implicitHeight: badgeText.implicitHeight + 6
                                    radius: height / 2
                                    color: page.theme.primary
                                    Label {
                                        id: badgeText
                                        anchors.centerIn: parent
                                        text: qsTr("当前选择")
                                        font: Theme.restyled(page.theme.bodySmall.font, Theme.textSize.caption, Font.Bold)
                                        color: "white"
                                    }
                                }
                            }

                            Label {
                                Layout.fillWidth: true
                                text: card.modelData.subtitle
                                font: Theme.restyled(page.theme.bodySmall.font, Theme.textSize.small)
                                color: page.theme.bodyMedium.color
                                wrapMode: Text.WordWrap
                            }

                            Flow {
                                Layout.fillWidth: true
                                Layout.topMargin: 2
                                spacing: 8

                                Repeater {
                                    model: card.modelData.tags
                                    delegate: Rectangle {
                                        required property var modelData
                                        objectName: "statTag"
                                        implicitWidth: tagRow.implicitWidth + 16
                                        implicitHeight: tagRow.implicitHeight + 6
                                        radius: 8
                                        color: Qt.alpha(page.theme.primary, 0.08)
                                        Row {
                                            id: tagRow
                                            anchors.centerIn: parent
                                            spacing: 2
                                            Label {
                                                anchors.baseline: tagLabel.baseline
                                                text: modelData.count
                                                font: Theme.restyled(page.theme.bodyMedium.font, Theme.textSize.note, Font.Bold)
                                                color: page.theme.primary
                                            }
                                            Label {
                                                id: tagLabel
                                                text: modelData.label
                                                font: Theme.restyled(page.theme.bodySmall.font, Theme.textSize.caption)
                                                color: page.theme.bodyMedium.color
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
