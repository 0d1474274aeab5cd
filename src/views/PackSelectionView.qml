import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Shapes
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

    // A rounded card face whose fill may run diagonally from one colour to another.
    component CardFace: Shape {
        id: face
        property real radius: 16
        property color fromColor
        property color toColor
        property color borderColor
        property real borderWidth: 1
        readonly property real inset: borderWidth / 2
        ShapePath {
            strokeColor: face.borderColor
            strokeWidth: face.borderWidth
            fillGradient: LinearGradient {
                x1: 0; y1: 0
                x2: face.width; y2: face.height
                GradientStop { position: 0; color: face.fromColor }
                GradientStop { position: 1; color: face.toColor }
            }
            PathSvg {
                path: {
                    const i = face.inset, r = face.radius, w = face.width - i, h = face.height - i
                    return `M ${i + r} ${i} L ${w - r} ${i} A ${r} ${r} 0 0 1 ${w} ${i + r} `
                         + `L ${w} ${h - r} A ${r} ${r} 0 0 1 ${w - r} ${h} L ${i + r} ${h} `
                         + `A ${r} ${r} 0 0 1 ${i} ${h - r} L ${i} ${i + r} A ${r} ${r} 0 0 1 ${i + r} ${i} Z`
                }
            }
        }
    }

    header: ToolBar {
        visible: !vm.isLoading
        Material.background: page.theme.background
        Material.elevation: 0

        RowLayout {
            anchors.fill: parent
            spacing: 4

            ToolButton {
                objectName: "backButton"
                visible: vm.backAction !== PackSelectionViewModel.NoBack
                contentItem: LineGlyph {
                    fill: "M20 11 L8 11 L13 6 L11.5 4.5 L4 12 L11.5 19.5 L13 18 L8 13 L20 13 Z"
                    color: page.theme.onSurface
                }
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
                text: vm.titleText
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
                text: vm.headingText
                font: Theme.restyled(page.theme.headlineMedium.font, 24, Font.Bold)
                color: page.theme.primary
                wrapMode: Text.WordWrap
            }

            Label {
                Layout.fillWidth: true
                Layout.topMargin: -6
                Layout.bottomMargin: 6
                text: vm.subheadingText
                font: page.theme.bodyMedium.font
                color: page.theme.bodyMedium.color
                wrapMode: Text.WordWrap
            }

            Repeater {
                model: vm.packs

                delegate: Item {
                    id: card

                    required property var modelData
                    readonly property bool current: modelData.isCurrent

                    objectName: "packCard_" + modelData.packId
                    Layout.fillWidth: true
                    implicitHeight: cardRow.implicitHeight + 32

                    CardFace {
                        anchors.fill: parent
                        fromColor: card.current ? Qt.tint(page.theme.card, Qt.alpha(page.theme.primary, 0.10))
                                                : page.theme.card
                        toColor: card.current ? Qt.tint(page.theme.card, Qt.alpha(page.theme.primary, 0.02))
                                              : page.theme.card
                        borderColor: card.current ? page.theme.primary : Qt.alpha(page.theme.outlineVariant, 0.6)
                        borderWidth: card.current ? 2 : 1
                    }

                    RowLayout {
                        id: cardRow

                        anchors.fill: parent
                        anchors.margins: 16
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
                                font.pixelSize: 28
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
                                    font: Theme.restyled(page.theme.bodyLarge.font, 16, Font.Bold)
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
                                        text: vm.currentBadgeText
                                        font: Theme.restyled(page.theme.bodySmall.font, 11, Font.Bold)
                                        color: "white"
                                    }
                                }
                            }

                            Label {
                                Layout.fillWidth: true
                                text: card.modelData.subtitle
                                font: Theme.restyled(page.theme.bodySmall.font, 12)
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
                                                font: Theme.restyled(page.theme.bodyMedium.font, 13, Font.Bold)
                                                color: page.theme.primary
                                            }
                                            Label {
                                                id: tagLabel
                                                text: modelData.label
                                                font: Theme.restyled(page.theme.bodySmall.font, 11)
                                                color: page.theme.bodyMedium.color
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: vm.choose(card.modelData.packId)
                    }
                }
            }
        }
    }
}
