import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Lumora

// The AI teacher explains the card's word ("explain") or writes two little
// scenes with it ("scenarios"). Asks once when opened; closing it in any way
// destroys it, which stops the reading aloud and drops a late answer.
Drawer {
    id: sheet

    property alias item: explanation.item
    property alias settings: explanation.settings
    property alias mode: explanation.mode
    readonly property alias explanation: explanation

    readonly property var theme: Theme.current
    readonly property color amber: "#FFC107"
    readonly property color red: "#F44336"
    readonly property color grey: "#9E9E9E"

    edge: Qt.BottomEdge
    modal: true
    width: parent ? parent.width : 440
    height: Math.min(content.implicitHeight + 48 + Qt.inputMethod.keyboardRectangle.height,
                     (parent ? parent.height : 820) * 0.85)
    background: Item {}

    onAboutToShow: explanation.start()
    onClosed: sheet.destroy()

    AiExplanationViewModel { id: explanation }

    Rectangle {
        id: surface
        anchors.fill: parent
        color: sheet.theme.surface
        radius: 24
        // Only the top corners are round.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 24
            color: parent.color
        }

        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: 24
            anchors.bottomMargin: 24 + Qt.inputMethod.keyboardRectangle.height
            spacing: 16

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                LineGlyph {
                    fill: "M12 2 L14.2 9.8 L22 12 L14.2 14.2 L12 22 L9.8 14.2 L2 12 L9.8 9.8 Z "
                          + "M19 2 L19.8 4.2 L22 5 L19.8 5.8 L19 8 L18.2 5.8 L16 5 L18.2 4.2 Z"
                    color: sheet.amber
                }
                Label {
                    objectName: "aiSheetTitle"
                    Layout.fillWidth: true
                    text: explanation.title
                    color: sheet.theme.onSurface
                    font: Theme.restyled(sheet.theme.titleLarge.font, 20, Font.Bold)
                    elide: Text.ElideRight
                }
                ToolButton {
                    objectName: "aiSheetCross"
                    focusPolicy: Qt.NoFocus
                    onClicked: sheet.close()
                    contentItem: LineGlyph {
                        stroke: "M6 6 L18 18 M18 6 L6 18"
                        color: sheet.theme.onSurfaceVariant
                    }
                }
            }

            // Waiting.
            ColumnLayout {
                visible: explanation.status === AiExplanationViewModel.Waiting
                Layout.fillWidth: true
                Layout.topMargin: 24
                Layout.bottomMargin: 24
                spacing: 12
                BusyIndicator {
                    Layout.alignment: Qt.AlignHCenter
                    running: parent.visible
                    Material.accent: sheet.theme.primary
                }
                Label {
                    objectName: "aiSheetThinking"
                    Layout.alignment: Qt.AlignHCenter
                    text: explanation.texts.thinking
                    color: sheet.grey
                    font: Theme.restyled(sheet.theme.bodyMedium.font, 14)
                }
            }

            // Failed.
            Label {
                objectName: "aiSheetFailed"
                visible: explanation.status === AiExplanationViewModel.Failed
                Layout.fillWidth: true
                Layout.topMargin: 24
                Layout.bottomMargin: 24
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: explanation.texts.failed
                color: sheet.red
                font: Theme.restyled(sheet.theme.bodyMedium.font, 15)
            }

            // Done: the answer as Markdown, scrolling when it is long.
            Flickable {
                id: answerScroll
                visible: explanation.status === AiExplanationViewModel.Done
                Layout.fillWidth: true
                Layout.fillHeight: true
                implicitHeight: answerBox.height
                contentHeight: answerBox.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: answerScroll.contentHeight > answerScroll.height
                                                        ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

                Rectangle {
                    id: answerBox
                    width: answerScroll.width
                    height: answerText.implicitHeight + 40
                    radius: 16
                    color: Qt.alpha(sheet.theme.primary, 0.05)
                    border.color: Qt.alpha(sheet.theme.primary, 0.1)
                    Text {
                        id: answerText
                        objectName: "aiSheetAnswer"
                        x: 20
                        y: 20
                        width: parent.width - 40
                        text: explanation.answer
                        textFormat: Text.MarkdownText
                        wrapMode: Text.Wrap
                        lineHeight: 1.6
                        color: sheet.theme.bodyLarge.color
                        font: Theme.restyled(sheet.theme.bodyLarge.font, 16)
                    }
                }
            }

            RowLayout {
                visible: explanation.status === AiExplanationViewModel.Done
                Layout.fillWidth: true
                spacing: 12
                Button {
                    objectName: "aiSheetSpeak"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 48
                    focusPolicy: Qt.NoFocus
                    onClicked: explanation.speakAnswer()
                    background: Rectangle {
                        radius: sheet.theme.buttonRadius
                        color: parent.down ? Qt.darker(sheet.theme.buttonBackground, 1.1) : sheet.theme.buttonBackground
                    }
                    contentItem: Row {
                        spacing: 8
                        leftPadding: (width - childrenRect.width) / 2
                        SpeakerGlyph {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20
                            height: 20
                            color: sheet.theme.buttonForeground
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: explanation.texts.speak
                            color: sheet.theme.buttonForeground
                            font: sheet.theme.buttonFont
                        }
                    }
                }
                Button {
                    objectName: "aiSheetClose"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 48
                    focusPolicy: Qt.NoFocus
                    onClicked: sheet.close()
                    background: Rectangle {
                        radius: sheet.theme.buttonRadius
                        color: parent.down ? Qt.alpha(sheet.theme.primary, 0.08) : "transparent"
                        border.color: sheet.theme.outline
                    }
                    contentItem: Label {
                        text: explanation.texts.close
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: sheet.theme.primary
                        font: sheet.theme.buttonFont
                    }
                }
            }
        }
    }
}
