import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Lumora

// Word → phrase → sentence, one step at a time, for the word card's item.
// Opened by the study card with show(); draws its own surface on a clear sheet.
Drawer {
    id: sheet

    // The study card's speak operation (text, rate).
    property var speak: function(text, rate) {}
    property int chineseScript: ChineseScript.Simplified

    readonly property var theme: Theme.current
    readonly property alias chain: chain

    function show(item, phrase, sentence) {
        chain.item = item
        chain.setRelated(phrase, sentence)
        open()
    }
    function speakText(text) {
        if (text !== "")
            sheet.speak(text, chain.rate)
    }

    edge: Qt.BottomEdge
    modal: true
    Overlay.modal: Rectangle { color: Theme.current.scrim }
    width: parent ? parent.width : 440
    height: surface.implicitHeight
    background: Item {}

    ContextChainViewModel {
        id: chain
        readonly property real rate: 0.45
        chineseScript: sheet.chineseScript
    }

    // The note under a phrase or sentence.
    component NoteBox: Rectangle {
        id: box
        property string text
        property color tint
        Layout.fillWidth: true
        visible: text !== ""
        implicitHeight: boxText.implicitHeight + 24
        radius: 12
        color: Qt.alpha(tint, 0.05)
        border.color: Qt.alpha(tint, 0.1)
        Label {
            id: boxText
            anchors.fill: parent
            anchors.margins: 12
            text: box.text
            wrapMode: Text.Wrap
            color: Theme.ink(box.tint, Theme.current.surface)
            font: Theme.bodyFont(Theme.textSize.note)
        }
    }

    Rectangle {
        id: surface

        objectName: "chainSurface"
        width: sheet.width
        implicitHeight: content.implicitHeight + 40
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

            x: 20
            y: 12
            width: parent.width - 40
            spacing: 16

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 40
                implicitHeight: 4
                radius: 2
                color: sheet.theme.hairline
            }

            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: qsTr("语境学习链 (单词 → 短语 → 句子)")
                    color: sheet.theme.hint
                    font: Theme.bodyFont(Theme.textSize.body, Font.Bold)
                    elide: Text.ElideRight
                }
                IconButton {
                    objectName: "chainClose"
                    iconName: "close"
                    iconSize: 36
                    implicitWidth: 48
                    implicitHeight: 48
                    Accessible.name: qsTr("关闭")
                    onClicked: sheet.close()
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: chain.stepCount
                    delegate: Rectangle {
                        required property int index
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: 6
                        radius: 3
                        color: index === chain.currentStep ? sheet.theme.primary
                             : index < chain.currentStep ? Qt.alpha(sheet.theme.primary, 0.5) : sheet.theme.hairline
                    }
                }
            }

            // The current step; its height changes smoothly.
            Item {
                Layout.fillWidth: true
                implicitHeight: stepColumn.implicitHeight
                clip: true
                Behavior on implicitHeight { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

                ColumnLayout {
                    id: stepColumn
                    width: parent.width
                    spacing: 10

                    // ---- word ----
                    RowLayout {
                        visible: chain.step === ItemType.Word
                        Layout.fillWidth: true
                        Label {
                            objectName: "chainWord"
                            Layout.fillWidth: true
                            text: chain.item.word
                            color: sheet.theme.primary
                            font: Theme.headingFont(Theme.textSize.display, Font.Bold)
                            wrapMode: Text.Wrap
                        }
                        SpeakerButton {
                            iconSize: 32
                            implicitWidth: 44
                            implicitHeight: 44
                            tint: sheet.theme.primary
                            onClicked: sheet.speakText(chain.item.word)
                        }
                    }
                    Label {
                        visible: chain.step === ItemType.Word
                        Layout.fillWidth: true
                        text: chain.wordMeaning
                        color: sheet.theme.onSurface
                        font: Theme.bodyFont(Theme.textSize.title, Font.DemiBold)
                        wrapMode: Text.Wrap
                    }

                    // ---- phrase ----
                    Label {
                        visible: chain.step === ItemType.Phrase
                        text: qsTr("关联短语 (Phrase)")
                        color: Theme.ink(sheet.theme.teal, Theme.current.surface)
                        font: Theme.bodyFont(Theme.textSize.small, Font.Bold)
                    }
                    RowLayout {
                        visible: chain.step === ItemType.Phrase
                        Layout.fillWidth: true
                        Label {
                            objectName: "chainPhrase"
                            Layout.fillWidth: true
                            text: chain.phrase.phrase
                            color: sheet.theme.onSurface
                            font: Theme.headingFont(Theme.textSize.headlineLarge, Font.Bold)
                            wrapMode: Text.Wrap
                        }
                        SpeakerButton {
                            iconSize: 32
                            implicitWidth: 44
                            implicitHeight: 44
                            tint: sheet.theme.teal
                            onClicked: sheet.speakText(chain.phrase.phrase)
                        }
                    }
                    Label {
                        visible: chain.step === ItemType.Phrase
                        Layout.fillWidth: true
                        text: chain.phraseMeaning
                        color: sheet.theme.onSurface
                        font: Theme.bodyFont(Theme.textSize.subtitle, Font.Medium)
                        wrapMode: Text.Wrap
                    }
                    NoteBox {
                        visible: chain.step === ItemType.Phrase && text !== ""
                        text: chain.phraseUsageNote
                        tint: sheet.theme.teal
                    }

                    // ---- sentence ----
                    Label {
                        visible: chain.step === ItemType.Sentence
                        text: qsTr("关联句子 (Sentence)")
                        color: Theme.ink(sheet.theme.purple, Theme.current.surface)
                        font: Theme.bodyFont(Theme.textSize.small, Font.Bold)
                    }
                    RowLayout {
                        visible: chain.step === ItemType.Sentence
                        Layout.fillWidth: true
                        Label {
                            objectName: "chainSentence"
                            Layout.fillWidth: true
                            text: chain.sentence.sentenceEn
                            color: sheet.theme.onSurface
                            font: Theme.bodyFont(Theme.textSize.title, Font.Bold)
                            wrapMode: Text.Wrap
                        }
                        SpeakerButton {
                            iconSize: 32
                            implicitWidth: 44
                            implicitHeight: 44
                            tint: sheet.theme.purple
                            onClicked: sheet.speakText(chain.sentence.sentenceEn)
                        }
                    }
                    Label {
                        visible: chain.step === ItemType.Sentence
                        Layout.fillWidth: true
                        text: chain.sentenceTranslation
                        color: sheet.theme.onSurface
                        font: Theme.bodyFont(Theme.textSize.button, Font.Medium)
                        wrapMode: Text.Wrap
                    }
                    NoteBox {
                        visible: chain.step === ItemType.Sentence && text !== ""
                        text: chain.sentence.grammarPoints
                        tint: sheet.theme.purple
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.bottomMargin: 8

                Button {
                    objectName: "chainBack"
                    Accessible.name: qsTr("上一步")
                    visible: !chain.isFirst
                    flat: true
                    focusPolicy: Qt.NoFocus
                    onClicked: chain.back()
                    background: Rectangle {
                        implicitHeight: 40
                        radius: 20
                        color: "transparent"
                        border.color: sheet.theme.outline
                    }
                    contentItem: Row {
                        spacing: 6
                        leftPadding: 8
                        rightPadding: 8
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 18
                            height: 18
                            iconName: "arrow-back"
                            color: sheet.theme.primary
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("上一步")
                            color: sheet.theme.primary
                            font: sheet.theme.labelLarge.font
                        }
                    }
                }
                Item { Layout.fillWidth: true }
                Button {
                    id: nextButton
                    objectName: "chainNext"
                    Accessible.name: chain.isLast ? qsTr("完成学习") : qsTr("下一步")
                    focusPolicy: Qt.NoFocus
                    onClicked: {
                        if (chain.isLast)
                            sheet.close()
                        else
                            sheet.speakText(chain.next())
                    }
                    background: Rectangle {
                        implicitHeight: 40
                        radius: 20
                        color: nextButton.down ? Qt.darker(sheet.theme.primary, 1.15) : sheet.theme.primary
                    }
                    contentItem: Row {
                        spacing: 6
                        leftPadding: 8
                        rightPadding: 8
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: chain.isLast ? qsTr("完成学习") : qsTr("下一步")
                            color: sheet.theme.onPrimary
                            font: sheet.theme.labelLarge.font
                        }
                        AppIcon {
                            visible: !chain.isLast
                            anchors.verticalCenter: parent.verticalCenter
                            width: 18
                            height: 18
                            iconName: "arrow-forward"
                            color: sheet.theme.onPrimary
                        }
                    }
                }
            }
        }
    }
}
