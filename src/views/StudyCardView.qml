import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Lumora

// The day's flip cards of one item type, then the finished view.
// Keyboard: Space/Enter turns the card, 1/2/3 answer, Esc leaves.
Page {
    id: page

    // The type as the route names it ("/study?type=phrase").
    property string itemType: "word"
    // One unit of the pack, when opened from its row ("/study?type=word&unit=3" or "&category=op").
    property string unit: ""
    property string category: ""

    readonly property var theme: Theme.current
    readonly property bool studying: vm.started && !vm.finished
    // The category colours are deep; on the dark card they are lifted to stay readable.
    readonly property color categoryColor: Theme.categoryColor(vm.current.categoryId)
    readonly property color tint: theme.dark ? Qt.lighter(categoryColor, 2.0) : categoryColor
    readonly property alias viewModel: vm
    // The open AI sheet, if any; it destroys itself when closed.
    property AiExplanationSheet aiSheet: null
    // Built when first asked for: most sessions never open it.
    readonly property ContextChainBottomSheet contextChainSheet: chainLoader.item

    background: Rectangle { color: page.theme.background }

    StudyCardViewModel {
        id: vm
        itemType: vm.itemTypeFromRoute(page.itemType)
        unit: page.unit
        category: page.category
        studyState: AppContext.study.state
        settings: AppContext.settings.state
        onMessage: (text) => snack.show(text, page.theme.warning)
        // The sheet asks the AI teacher about the card shown when it opened.
        onAiExplanationRequested: (mode) => {
            page.aiSheet = aiSheetComponent.createObject(page, { item: vm.current, settings: vm.settings, mode: mode })
            page.aiSheet.open()
        }
    }

    Component {
        id: aiSheetComponent
        AiExplanationSheet { objectName: "aiExplanationSheet" }
    }

    // The queue is read once the first frame is up.
    Component.onCompleted: Qt.callLater(vm.start)
    // However the page goes (the cross, Esc, another route), the counts elsewhere follow what was answered.
    StackView.onRemoved: vm.leave()

    function leave() {
        vm.leave()
        Router.go("/")
    }

    // ---- keyboard ----
    readonly property bool keysActive: page.studying && !(chainLoader.item && chainLoader.item.opened)
                                       && (page.StackView.view === null || page.StackView.status === StackView.Active)
    Shortcut {
        sequences: ["Space", "Return", "Enter"]
        enabled: page.keysActive
        onActivated: vm.toggleFlip()
    }
    Shortcut { sequence: "1"; enabled: page.keysActive && !vm.busy; onActivated: vm.answer(CardVerdict.DontKnow) }
    Shortcut { sequence: "2"; enabled: page.keysActive && !vm.busy; onActivated: vm.answer(CardVerdict.Blurry) }
    Shortcut { sequence: "3"; enabled: page.keysActive && !vm.busy; onActivated: vm.answer(CardVerdict.Know) }
    Shortcut {
        sequence: "Esc"
        enabled: page.keysActive
        onActivated: page.leave()
    }

    // An upper-cased section heading of the back.
    component SectionTitle: SectionHeading {
        property string title
        Layout.topMargin: 6
        text: title.toUpperCase()
        color: Qt.alpha(page.tint, 0.8)
        font: {
            const f = Theme.headingFont(Theme.textSize.caption, Font.Bold)
            f.letterSpacing = 1
            return f
        }
    }

    component VerdictButton: Button {
        id: verdictButton
        property color tint
        property string key
        property int verdict
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: 56
        focusPolicy: Qt.NoFocus
        enabled: !vm.busy
        opacity: enabled ? 1 : 0.55
        onClicked: vm.answer(verdictButton.verdict)
        background: Rectangle {
            radius: 20
            color: Qt.alpha(verdictButton.tint, verdictButton.down ? 0.22 : 0.12)
            border.width: 1.5
            border.color: Qt.alpha(verdictButton.tint, 0.4)
            KeyCap {
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 6
                key: verdictButton.key
                tint: verdictButton.tint
            }
        }
        contentItem: Label {
            text: verdictButton.text
            color: Theme.ink(verdictButton.tint, Theme.current.background)
            font: Theme.bodyFont(Theme.textSize.button, Font.Bold)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    component ActionChip: Button {
        id: chip
        property string iconName
        property color tint: page.theme.primary
        focusPolicy: Qt.NoFocus
        background: Rectangle {
            implicitHeight: 36
            radius: 18
            color: Qt.alpha(chip.tint, chip.down ? 0.2 : 0.1)
            border.color: Qt.alpha(chip.tint, 0.3)
        }
        contentItem: Row {
            spacing: 6
            leftPadding: 6
            rightPadding: 6
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                iconName: chip.iconName
                color: chip.tint
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.text
                color: Theme.ink(chip.tint, Theme.current.card)
                font: Theme.bodyFont(Theme.textSize.note, Font.DemiBold)
            }
        }
    }

    header: ToolBar {
        visible: page.studying
        Material.background: page.theme.background
        Material.elevation: 0
        RowLayout {
            anchors.fill: parent
            spacing: 0
            EscapeButton {
                id: closeButton
                objectName: "closeButton"
                Accessible.name: qsTr("关闭")
                onClicked: page.leave()
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("今日学习任务")
                font: Theme.headingFont(Theme.textSize.titleLarge, Font.Bold)
                color: page.theme.onSurface
                horizontalAlignment: Text.AlignHCenter
            }
            Item { implicitWidth: closeButton.implicitWidth }
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: !vm.started
        visible: running
    }

    // ---- studying ----
    ColumnLayout {
        id: studyColumn

        visible: page.studying
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.bottomMargin: 20
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 8
                radius: 4
                color: page.theme.divider
                Rectangle {
                    width: parent.width * vm.progress
                    height: parent.height
                    radius: 4
                    color: page.theme.primary
                    Behavior on width { NumberAnimation { duration: 200 } }
                }
            }
            Label {
                objectName: "progressText"
                text: vm.progressText
                font: Theme.bodyFont(Theme.textSize.body, Font.Bold)
                color: page.theme.onSurface
            }
        }

        // The card turns about its vertical centre line, with perspective.
        Item {
            id: card

            objectName: "card"
            Layout.fillWidth: true
            Layout.fillHeight: true

            property real angle: vm.flipped ? Math.PI : 0
            readonly property bool showsBack: angle >= Math.PI / 2

            Behavior on angle {
                NumberAnimation { id: flip; duration: 320; easing.type: Easing.Linear }
            }

            transform: Matrix4x4 {
                matrix: {
                    const c = Math.cos(card.angle)
                    const s = Math.sin(card.angle)
                    const cx = card.width / 2
                    const cy = card.height / 2
                    // Turned about y, then the 0.001 perspective entry in row 3, column 2.
                    const turn = Qt.matrix4x4(c, 0, s, 0,
                                              0, 1, 0, 0,
                                              -s, 0, c, 0,
                                              -0.001 * s, 0, 0.001 * c, 1)
                    const toCentre = Qt.matrix4x4(1, 0, 0, cx, 0, 1, 0, cy, 0, 0, 1, 0, 0, 0, 0, 1)
                    const fromCentre = Qt.matrix4x4(1, 0, 0, -cx, 0, 1, 0, -cy, 0, 0, 1, 0, 0, 0, 0, 1)
                    return toCentre.times(turn).times(fromCentre)
                }
            }

            // Elevation 4.
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: 4
                anchors.bottomMargin: -4
                anchors.leftMargin: 1
                anchors.rightMargin: 1
                radius: 24
                color: page.theme.cardShadow
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: vm.toggleFlip()
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("翻转卡片")
                Accessible.description: card.showsBack ? "" : qsTr("点击卡片查看释义")
                Accessible.onPressAction: vm.toggleFlip()
            }

            // ---- front ----
            Rectangle {
                id: front

                objectName: "cardFront"
                anchors.fill: parent
                visible: !card.showsBack
                radius: 24
                border.width: page.theme.dark ? 1 : 0
                border.color: Qt.alpha("white", 0.08)
                gradient: Gradient {
                    GradientStop { position: 0; color: page.theme.raisedTop }
                    GradientStop { position: 1; color: page.theme.raisedBottom }
                }

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 24
                    spacing: 12

                    Rectangle {
                        objectName: "badge"
                        // Phrases, sentences and textbook words have no category to name.
                        visible: vm.badgeText !== ""
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: badgeLabel.implicitWidth + 24
                        implicitHeight: badgeLabel.implicitHeight + 10
                        radius: height / 2
                        color: Qt.alpha(page.tint, 0.12)
                        border.color: Qt.alpha(page.tint, 0.3)
                        Label {
                            id: badgeLabel
                            anchors.centerIn: parent
                            text: vm.badgeText
                            color: Theme.ink(page.tint, Theme.current.card)
                            font: Theme.bodyFont(Theme.textSize.note, Font.Bold)
                        }
                    }
                    Item { Layout.fillHeight: true }
                    Label {
                        objectName: "frontWord"
                        Layout.fillWidth: true
                        text: vm.current.word
                        color: Theme.largeInk(page.tint, Theme.current.card)
                        // Grows with the card on a large window, never below the phone size.
                        font: Theme.headingFont(Math.round(Math.min(72, Math.max(Theme.textSize.displayLarge,
                                                                                 Math.min(card.width / 13, card.height / 9)))),
                                                Font.Bold)
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                    RowLayout {
                        visible: vm.hasPhonetic
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 4
                        Label {
                            objectName: "frontPhonetic"
                            text: vm.phoneticText
                            color: page.theme.onSurfaceVariant
                            font: Theme.bodyFont(Theme.textSize.subtitle)
                        }
                        // The card's icon buttons draw their icon larger within the
                        // usual footprint, as the card has always shown them.
                        SpeakerButton {
                            iconSize: 32
                            implicitWidth: 44
                            implicitHeight: 44
                            tint: page.tint
                            onClicked: vm.speakWord()
                        }
                    }
                    Item { Layout.fillHeight: true }
                    RowLayout {
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 6
                        AppIcon {
                            width: 18
                            height: 18
                            iconName: "tap"
                            color: page.theme.onSurfaceVariant
                        }
                        Label {
                            text: qsTr("点击卡片查看释义")
                            color: page.theme.onSurfaceVariant
                            font: Theme.bodyFont(Theme.textSize.note)
                        }
                        KeyCap {
                            key: "Space"
                            tint: page.theme.onSurfaceVariant
                        }
                    }
                }
            }

            // ---- back, itself turned by π so it reads the right way round ----
            Rectangle {
                id: back

                objectName: "cardBack"
                anchors.fill: parent
                visible: card.showsBack
                radius: 24
                color: page.theme.card
                border.width: page.theme.dark ? 1 : 0
                border.color: Qt.alpha("white", 0.08)
                transform: Scale { origin.x: back.width / 2; xScale: -1 }

                Flickable {
                    id: backScroller
                    anchors.fill: parent
                    anchors.margins: 20
                    contentWidth: width
                    contentHeight: backColumn.implicitHeight
                    flickableDirection: Flickable.VerticalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    // A new card starts at its top.
                    Connections {
                        target: vm
                        function onCardChanged() {
                            if (!vm.flipped)
                                backScroller.contentY = 0
                        }
                    }

                    ColumnLayout {
                        id: backColumn
                        width: backScroller.width
                        spacing: 8

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Label {
                                    objectName: "backWord"
                                    Layout.fillWidth: true
                                    text: vm.current.word
                                    color: Theme.largeInk(page.tint, Theme.current.card)
                                    font: Theme.headingFont(vm.backWordPixelSize, Font.Bold)
                                    wrapMode: Text.Wrap
                                }
                                Label {
                                    visible: vm.hasPhonetic
                                    text: vm.phoneticText
                                    color: page.theme.onSurfaceVariant
                                    font: Theme.bodyFont(Theme.textSize.note)
                                }
                            }
                            SpeakerButton {
                                Layout.alignment: Qt.AlignTop
                                iconSize: 36
                                implicitWidth: 48
                                implicitHeight: 48
                                tint: page.tint
                                onClicked: vm.speakWord()
                            }
                            IconButton {
                                objectName: "favoriteButton"
                                Layout.alignment: Qt.AlignTop
                                iconSize: 36
                                implicitWidth: 48
                                implicitHeight: 48
                                iconName: vm.favorite ? "star" : "star-outline"
                                tint: page.theme.warning
                                Accessible.name: qsTr("收藏")
                                onClicked: vm.toggleFavorite()
                            }
                        }

                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: 1
                            color: page.theme.outlineVariant
                        }

                        SectionTitle { title: qsTr("中文释义") }
                        Label {
                            objectName: "backMeaning"
                            Layout.fillWidth: true
                            text: vm.meaning
                            color: page.theme.onSurface
                            font: Theme.bodyFont(Theme.textSize.title, Font.Bold)
                            wrapMode: Text.Wrap
                        }

                        Flow {
                            Layout.fillWidth: true
                            Layout.topMargin: 4
                            spacing: 8

                            ActionChip {
                                objectName: "explainButton"
                                text: qsTr("讲给我听")
                                iconName: "sparkle"
                                onClicked: vm.openAiExplanation("explain")
                            }
                            ActionChip {
                                objectName: "scenariosButton"
                                text: qsTr("趣味造句")
                                iconName: "lightbulb"
                                onClicked: vm.openAiExplanation("scenarios")
                            }
                            ActionChip {
                                objectName: "contextChainButton"
                                visible: vm.showContextChain
                                text: qsTr("语境链学习")
                                tint: page.theme.teal
                                iconName: "link"
                                onClicked: {
                                    chainLoader.active = true
                                    chainLoader.item.show(vm.current,
                                                          vm.hasRelatedPhrase ? vm.relatedPhrase : null,
                                                          vm.hasRelatedSentence ? vm.relatedSentence : null)
                                }
                            }
                        }

                        SectionTitle {
                            visible: vm.coreSense !== ""
                            title: qsTr("核心意象")
                        }
                        Label {
                            visible: vm.coreSense !== ""
                            Layout.fillWidth: true
                            text: vm.coreSense
                            color: page.theme.onSurface
                            font: {
                                const f = Theme.bodyFont(Theme.textSize.button)
                                f.italic = true
                                return f
                            }
                            wrapMode: Text.Wrap
                        }

                        SectionTitle {
                            visible: vm.notes !== ""
                            title: vm.notesTitle
                        }
                        Label {
                            objectName: "backNotes"
                            visible: vm.notes !== ""
                            Layout.fillWidth: true
                            text: vm.notes
                            color: page.theme.onSurface
                            font: page.theme.bodyMedium.font
                            wrapMode: Text.Wrap
                        }

                        SectionTitle {
                            visible: vm.showExample
                            title: qsTr("英文例句")
                        }
                        RowLayout {
                            visible: vm.showExample
                            Layout.fillWidth: true
                            spacing: 4
                            SpeakerButton {
                                Layout.alignment: Qt.AlignTop
                                iconSize: 28
                                implicitWidth: 40
                                implicitHeight: 40
                                tint: page.tint
                                onClicked: vm.speakExample()
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 4
                                Label {
                                    objectName: "exampleText"
                                    Layout.fillWidth: true
                                    Layout.topMargin: 10
                                    text: vm.exampleText
                                    color: page.theme.onSurface
                                    font: Theme.bodyFont(Theme.textSize.button, Font.DemiBold)
                                    wrapMode: Text.Wrap
                                }
                                Label {
                                    visible: vm.exampleZh !== ""
                                    Layout.fillWidth: true
                                    text: vm.exampleZh
                                    color: page.theme.onSurfaceVariant
                                    font: Theme.bodyFont(Theme.textSize.note)
                                    wrapMode: Text.Wrap
                                }
                            }
                        }

                        SectionTitle {
                            visible: vm.current.synonyms.length > 0
                            title: qsTr("近义词")
                        }
                        Flow {
                            visible: vm.current.synonyms.length > 0
                            Layout.fillWidth: true
                            spacing: 8
                            Repeater {
                                model: vm.current.synonyms
                                delegate: Button {
                                    id: synonym
                                    required property string modelData
                                    focusPolicy: Qt.NoFocus
                                    text: modelData
                                    onClicked: vm.speakText(modelData)
                                    background: Rectangle {
                                        implicitHeight: 32
                                        radius: 16
                                        color: Qt.alpha(page.tint, synonym.down ? 0.18 : 0.08)
                                    }
                                    contentItem: Label {
                                        text: synonym.text
                                        color: page.tint
                                        font: Theme.bodyFont(Theme.textSize.note)
                                        leftPadding: 4
                                        rightPadding: 4
                                    }
                                }
                            }
                        }
                        Item { implicitHeight: 8 }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            VerdictButton {
                objectName: "dontKnowButton"
                text: qsTr("不认识")
                tint: page.theme.danger
                key: "1"
                verdict: CardVerdict.DontKnow
            }
            VerdictButton {
                objectName: "blurryButton"
                text: qsTr("模糊")
                tint: page.theme.warning
                key: "2"
                verdict: CardVerdict.Blurry
            }
            VerdictButton {
                objectName: "knowButton"
                text: qsTr("认识")
                tint: page.theme.success
                key: "3"
                verdict: CardVerdict.Know
            }
        }
    }

    // ---- finished ----
    Loader {
        objectName: "finishedView"
        anchors.fill: parent
        active: vm.finished
        sourceComponent: Flickable {
            contentWidth: width
            contentHeight: Math.max(height, finished.implicitHeight + 48)
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: finished
                width: parent.width - 48
                x: 24
                y: Math.max(24, (parent.height - implicitHeight) / 2)
                spacing: 16

                CelebrationWidget {
                    Layout.alignment: Qt.AlignHCenter
                }
                Label {
                    objectName: "finishedTitle"
                    Layout.fillWidth: true
                    text: qsTr("恭喜完成今日学习！")
                    color: page.theme.onSurface
                    font: Theme.headingFont(Theme.textSize.headlineLarge, Font.Bold)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                Label {
                    objectName: "starLine"
                    // Only the day's first completion earns the star.
                    visible: vm.starEarned
                    Layout.fillWidth: true
                    text: qsTr("今日奖励已解锁: 🌟 每日打卡星 +1")
                    color: Theme.ink(page.theme.warning, Theme.current.background)
                    font: Theme.bodyFont(Theme.textSize.subtitle, Font.DemiBold)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                Card {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    padding: 20

                    RowLayout {
                        id: figures
                        Layout.fillWidth: true
                        Repeater {
                            model: [
                                { name: "streak", value: qsTr("%1 天").arg(vm.streak), label: qsTr("连续学习") },
                                { name: "correct", value: String(vm.correctCount), label: qsTr("答对") },
                                { name: "wrong", value: String(vm.wrongCount), label: qsTr("答错") }
                            ]
                            delegate: ColumnLayout {
                                required property var modelData
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                spacing: 4
                                Label {
                                    objectName: "figure_" + parent.modelData.name
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignHCenter
                                    text: parent.modelData.value
                                    color: page.theme.primary
                                    font: Theme.bodyFont(Theme.textSize.titleLarge, Font.Bold)
                                }
                                Label {
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignHCenter
                                    text: parent.modelData.label
                                    color: page.theme.onSurfaceVariant
                                    font: Theme.bodyFont(Theme.textSize.note)
                                }
                            }
                        }
                    }
                }
                Button {
                    id: homeButton
                    objectName: "homeButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    implicitHeight: 50
                    text: qsTr("返回首页")
                    onClicked: page.leave()
                    background: Rectangle {
                        radius: page.theme.buttonRadius
                        color: homeButton.down ? Qt.darker(page.theme.buttonBackground, 1.15)
                                               : page.theme.buttonBackground
                    }
                    contentItem: Label {
                        text: homeButton.text
                        font: page.theme.buttonFont
                        color: page.theme.buttonForeground
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
    }

    Loader {
        id: chainLoader

        // The sheet takes the page's width from its parent, this Loader.
        anchors.fill: parent
        active: false
        sourceComponent: ContextChainBottomSheet {
            objectName: "contextChainSheet"
            chineseScript: AppContext.settings.state.chineseScript
            speak: function(text, rate) { vm.speakText(text, rate) }
        }
    }

    MessageBar {
        id: snack
        objectName: "snackBar"
        timeout: 4000
    }
}
