import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Lumora

// The day's flip cards of one item type, then the finished view.
// Keyboard: Space/Enter turns the card, 1/2/3 answer, Esc leaves.
Page {
    id: page

    property string itemType: "word"

    readonly property var theme: Theme.current
    readonly property var texts: vm.texts
    readonly property bool studying: vm.started && !vm.finished
    // The category colours are deep; on the dark card they are lifted to stay readable.
    readonly property color tint: theme.dark ? Qt.lighter(vm.categoryColor, 2.0) : vm.categoryColor
    readonly property color red: "#F44336"
    readonly property color orange: "#FF9800"
    readonly property color green: "#4CAF50"
    readonly property color teal: "#009688"
    readonly property alias viewModel: vm
    // The open AI sheet, if any; it destroys itself when closed.
    property AiExplanationSheet aiSheet: null
    readonly property alias contextChainSheet: chainSheet

    background: Rectangle { color: page.theme.background }

    StudyCardViewModel {
        id: vm
        itemType: page.itemType
        studyState: AppContext.study.state
        settings: AppContext.settings.state
        onMessage: (text) => snack.show(text)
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

    function leave() {
        Router.go("/")
    }

    // ---- keyboard ----
    readonly property bool keysActive: page.studying && !chainSheet.opened
                                       && (page.StackView.view === null || page.StackView.status === StackView.Active)
    Shortcut {
        sequences: ["Space", "Return", "Enter"]
        enabled: page.keysActive
        onActivated: vm.toggleFlip()
    }
    Shortcut { sequence: "1"; enabled: page.keysActive && !vm.busy; onActivated: vm.answer("dont_know") }
    Shortcut { sequence: "2"; enabled: page.keysActive && !vm.busy; onActivated: vm.answer("blurry") }
    Shortcut { sequence: "3"; enabled: page.keysActive && !vm.busy; onActivated: vm.answer("know") }
    Shortcut {
        sequence: "Esc"
        enabled: page.keysActive
        onActivated: page.leave()
    }

    component IconButton: ToolButton {
        id: iconButton
        property string fill
        property string stroke
        property color tint
        property real size: 24
        focusPolicy: Qt.NoFocus
        implicitWidth: size + 20
        implicitHeight: size + 20
        contentItem: LineGlyph {
            width: iconButton.size
            height: iconButton.size
            fill: iconButton.fill
            stroke: iconButton.stroke
            color: iconButton.tint
        }
    }

    component SpeakerButton: IconButton {
        fill: "M3 9 L7 9 L12 4.5 L12 19.5 L7 15 L3 15 Z"
        stroke: "M15.5 8.5 Q18 12 15.5 15.5 M18 6 Q22.5 12 18 18"
    }

    // An upper-cased section heading of the back.
    component SectionTitle: Label {
        property string title
        Layout.fillWidth: true
        Layout.topMargin: 6
        text: title.toUpperCase()
        color: Qt.alpha(page.tint, 0.8)
        font: {
            const f = Theme.restyled(page.theme.titleLarge.font, 11, Font.Bold)
            f.letterSpacing = 1
            return f
        }
    }

    component VerdictButton: Button {
        id: verdict
        property color tint
        property string key
        property string verdictName
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: 56
        focusPolicy: Qt.NoFocus
        enabled: !vm.busy
        opacity: enabled ? 1 : 0.55
        onClicked: vm.answer(verdictName)
        background: Rectangle {
            radius: 20
            color: Qt.alpha(verdict.tint, verdict.down ? 0.22 : 0.12)
            border.width: 1.5
            border.color: Qt.alpha(verdict.tint, 0.4)
            KeyCap {
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 6
                key: verdict.key
                tint: verdict.tint
            }
        }
        contentItem: Label {
            text: verdict.text
            color: verdict.tint
            font: Theme.restyled(page.theme.bodyLarge.font, 15, Font.Bold)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    component ActionChip: Button {
        id: chip
        property string glyphFill
        property string glyphStroke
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
            LineGlyph {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                fill: chip.glyphFill
                stroke: chip.glyphStroke
                color: chip.tint
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.text
                color: chip.tint
                font: Theme.restyled(page.theme.labelLarge.font, 13, Font.DemiBold)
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
            ToolButton {
                id: closeButton
                objectName: "closeButton"
                focusPolicy: Qt.NoFocus
                onClicked: page.leave()
                contentItem: Row {
                    spacing: 4
                    LineGlyph {
                        anchors.verticalCenter: parent.verticalCenter
                        stroke: "M6 6 L18 18 M18 6 L6 18"
                        color: page.theme.onSurface
                    }
                    KeyCap {
                        anchors.verticalCenter: parent.verticalCenter
                        key: "Esc"
                        tint: page.theme.onSurfaceVariant
                    }
                }
            }
            Label {
                Layout.fillWidth: true
                text: page.texts["今日学习任务"]
                font: Theme.restyled(page.theme.titleLarge.font, 0, Font.Bold)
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
                color: page.theme.dark ? Qt.alpha("white", 0.12) : "#E5E7EB"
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
                font: Theme.restyled(page.theme.bodyMedium.font, 14, Font.Bold)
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
                    GradientStop { position: 0; color: page.theme.dark ? "#1E293B" : "white" }
                    GradientStop { position: 1; color: page.theme.dark ? "#0F172A" : "#F8FAFC" }
                }

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 24
                    spacing: 12

                    Rectangle {
                        objectName: "badge"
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
                            color: page.tint
                            font: Theme.restyled(page.theme.bodySmall.font, 13, Font.Bold)
                        }
                    }
                    Item { Layout.fillHeight: true }
                    Label {
                        objectName: "frontWord"
                        Layout.fillWidth: true
                        text: vm.current.word
                        color: page.tint
                        font: Theme.restyled(page.theme.displayLarge.font, 32, Font.Bold)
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
                            font: Theme.restyled(page.theme.bodyLarge.font, 16)
                        }
                        SpeakerButton {
                            tint: page.tint
                            onClicked: vm.speakWord()
                        }
                    }
                    Item { Layout.fillHeight: true }
                    RowLayout {
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 6
                        LineGlyph {
                            width: 18
                            height: 18
                            fill: "M10 3.5 A1.5 1.5 0 0 1 13 3.5 L13 10 L17 10.8 A2 2 0 0 1 18.6 13 L17.6 20 L10 20 L6 14.5 A1.3 1.3 0 0 1 8 12.8 L10 14.5 Z"
                            color: page.theme.onSurfaceVariant
                        }
                        Label {
                            text: page.texts["点击卡片查看释义"]
                            color: page.theme.onSurfaceVariant
                            font: Theme.restyled(page.theme.bodySmall.font, 13)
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
                                    color: page.tint
                                    font: Theme.restyled(page.theme.displayLarge.font, vm.backWordPixelSize, Font.Bold)
                                    wrapMode: Text.Wrap
                                }
                                Label {
                                    visible: vm.hasPhonetic
                                    text: vm.phoneticText
                                    color: page.theme.onSurfaceVariant
                                    font: Theme.restyled(page.theme.bodySmall.font, 13)
                                }
                            }
                            SpeakerButton {
                                Layout.alignment: Qt.AlignTop
                                size: 28
                                tint: page.tint
                                onClicked: vm.speakWord()
                            }
                            IconButton {
                                objectName: "favoriteButton"
                                Layout.alignment: Qt.AlignTop
                                size: 28
                                stroke: "M12 3 L14.6 8.8 L21 9.3 L16.2 13.5 L17.6 19.8 L12 16.5 L6.4 19.8 L7.8 13.5 L3 9.3 L9.4 8.8 Z"
                                tint: page.orange
                                onClicked: vm.toggleFavorite()
                            }
                        }

                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: 1
                            color: page.theme.outlineVariant
                        }

                        SectionTitle { title: page.texts["中文释义"] }
                        Label {
                            objectName: "backMeaning"
                            Layout.fillWidth: true
                            text: vm.meaning
                            color: page.theme.onSurface
                            font: Theme.restyled(page.theme.bodyLarge.font, 18, Font.Bold)
                            wrapMode: Text.Wrap
                        }

                        Flow {
                            Layout.fillWidth: true
                            Layout.topMargin: 4
                            spacing: 8

                            ActionChip {
                                objectName: "explainButton"
                                text: page.texts["讲给我听"]
                                glyphFill: "M12 2 Q13 10 21 12 Q13 14 12 22 Q11 14 3 12 Q11 10 12 2 Z"
                                onClicked: vm.openAiExplanation("explain")
                            }
                            ActionChip {
                                objectName: "scenariosButton"
                                text: page.texts["趣味造句"]
                                glyphFill: "M12 2 A7 7 0 0 1 16 14.7 L16 17 L8 17 L8 14.7 A7 7 0 0 1 12 2 Z M9 19 L15 19 L15 21 L9 21 Z"
                                onClicked: vm.openAiExplanation("scenarios")
                            }
                            ActionChip {
                                objectName: "contextChainButton"
                                visible: vm.showContextChain
                                text: page.texts["语境链学习"]
                                tint: page.teal
                                glyphStroke: "M10 14 L14 10 M9.5 11 L7.2 13.3 A3 3 0 0 0 11.4 17.5 L13 15.9 M14.5 13 L16.8 10.7 A3 3 0 0 0 12.6 6.5 L11 8.1"
                                onClicked: chainSheet.show(vm.current,
                                                           vm.hasRelatedPhrase ? vm.relatedPhrase : null,
                                                           vm.hasRelatedSentence ? vm.relatedSentence : null)
                            }
                        }

                        SectionTitle {
                            visible: vm.coreSense !== ""
                            title: page.texts["核心意象"]
                        }
                        Label {
                            visible: vm.coreSense !== ""
                            Layout.fillWidth: true
                            text: vm.coreSense
                            color: page.theme.onSurface
                            font: {
                                const f = Theme.restyled(page.theme.bodyLarge.font, 15)
                                f.italic = true
                                return f
                            }
                            wrapMode: Text.Wrap
                        }

                        SectionTitle {
                            visible: vm.notes !== ""
                            title: page.texts["英文释义"]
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
                            title: page.texts["英文例句"]
                        }
                        RowLayout {
                            visible: vm.showExample
                            Layout.fillWidth: true
                            spacing: 4
                            SpeakerButton {
                                Layout.alignment: Qt.AlignTop
                                size: 20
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
                                    font: Theme.restyled(page.theme.bodyLarge.font, 15, Font.DemiBold)
                                    wrapMode: Text.Wrap
                                }
                                Label {
                                    visible: vm.exampleZh !== ""
                                    Layout.fillWidth: true
                                    text: vm.exampleZh
                                    color: page.theme.onSurfaceVariant
                                    font: Theme.restyled(page.theme.bodySmall.font, 13)
                                    wrapMode: Text.Wrap
                                }
                            }
                        }

                        SectionTitle {
                            visible: vm.current.synonyms.length > 0
                            title: page.texts["近义词"]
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
                                        font.family: "Inter"
                                        font.pixelSize: 13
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
                text: page.texts["不认识"]
                tint: page.red
                key: "1"
                verdictName: "dont_know"
            }
            VerdictButton {
                objectName: "blurryButton"
                text: page.texts["模糊"]
                tint: page.orange
                key: "2"
                verdictName: "blurry"
            }
            VerdictButton {
                objectName: "knowButton"
                text: page.texts["认识"]
                tint: page.green
                key: "3"
                verdictName: "know"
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
                    text: page.texts["恭喜完成今日学习！"]
                    color: page.theme.onSurface
                    font: Theme.restyled(page.theme.headlineMedium.font, 26, Font.Bold)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                Label {
                    Layout.fillWidth: true
                    text: page.texts["今日奖励已解锁"] + ": 🌟 每日打卡星 +1"
                    color: page.orange
                    font: Theme.restyled(page.theme.bodyLarge.font, 16, Font.DemiBold)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    implicitHeight: figures.implicitHeight + 40
                    radius: page.theme.cardRadius
                    color: page.theme.card
                    border.width: page.theme.dark ? 1 : 0
                    border.color: Qt.alpha(page.theme.outlineVariant, 0.5)

                    RowLayout {
                        id: figures
                        anchors.fill: parent
                        anchors.margins: 20
                        Repeater {
                            model: [
                                { name: "streak", value: vm.streakText, label: page.texts["连续学习"] },
                                { name: "correct", value: String(vm.correctCount), label: page.texts["答对"] },
                                { name: "wrong", value: String(vm.wrongCount), label: page.texts["答错"] }
                            ]
                            delegate: ColumnLayout {
                                required property var modelData
                                Layout.fillWidth: true
                                Layout.preferredWidth: figures.width / 3
                                spacing: 4
                                Label {
                                    objectName: "figure_" + parent.modelData.name
                                    Layout.alignment: Qt.AlignHCenter
                                    text: parent.modelData.value
                                    color: page.theme.primary
                                    font: Theme.restyled(page.theme.bodyLarge.font, 20, Font.Bold)
                                }
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    text: parent.modelData.label
                                    color: page.theme.onSurfaceVariant
                                    font: Theme.restyled(page.theme.bodySmall.font, 13)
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
                    text: page.texts["返回首页"]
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

    ContextChainBottomSheet {
        id: chainSheet
        objectName: "contextChainSheet"
        chineseScript: AppContext.settings.state.chineseScript
        lookup: function(text) { return vm.t(text) }
        speak: function(text, rate) { vm.speakText(text, rate) }
    }

    // The orange message bar.
    Rectangle {
        id: snack

        objectName: "snackBar"
        property alias text: snackText.text
        function show(message) {
            text = message
            visible = true
            snackTimer.restart()
        }

        visible: false
        z: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        implicitHeight: snackText.implicitHeight + 28
        radius: 8
        color: page.orange
        Label {
            id: snackText
            anchors.fill: parent
            anchors.margins: 14
            verticalAlignment: Text.AlignVCenter
            font: page.theme.bodyMedium.font
            color: "white"
            wrapMode: Text.WordWrap
        }
        Timer {
            id: snackTimer
            interval: 4000
            onTriggered: snack.visible = false
        }
    }
}
