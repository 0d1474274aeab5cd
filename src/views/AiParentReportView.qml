import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Lumora

// The parent's weekly report: the week's figures of the current pack and the
// AI's analysis with advice, which can be read aloud or saved as a PDF.
Page {
    id: page

    readonly property var theme: Theme.current
    readonly property alias viewModel: vm
    readonly property alias pdfDialog: pdfDialog
    // Tests give their own; the app's are the shared ones.
    property appSettings settings: AppContext.settings.state

    background: Rectangle { color: page.theme.background }

    ParentReportViewModel {
        id: vm

        settings: page.settings
        packState: AppContext.pack.state
        studyState: AppContext.study.state
        onPdfSaved: message => messageBar.show(message, page.theme.success)
        onPdfFailed: message => messageBar.show(message, page.theme.danger)
    }

    Component.onCompleted: vm.load()

    function leave() {
        vm.stopSpeaking()
        Router.pop()
    }

    function askForPdf() {
        if (vm.reportStatus !== ParentReportViewModel.Done || vm.savingPdf)
            return
        pdfDialog.currentFolder = vm.pdfFolder
        pdfDialog.selectedFile = vm.suggestedPdfFile
        pdfDialog.open()
    }

    // Keyboard: Esc leaves, R retries a failed report, Ctrl+S saves the PDF.
    readonly property bool keysActive: (page.StackView.view === null || page.StackView.status === StackView.Active)
                                       && !pdfDialog.visible
    Shortcut { sequence: "Esc"; enabled: page.keysActive; onActivated: page.leave() }
    Shortcut {
        sequence: "R"
        enabled: page.keysActive && vm.reportStatus === ParentReportViewModel.Failed
        onActivated: vm.load()
    }
    Shortcut { sequence: StandardKey.Save; enabled: page.keysActive; onActivated: page.askForPdf() }

    FileDialog {
        id: pdfDialog

        objectName: "pdfDialog"
        fileMode: FileDialog.SaveFile
        title: qsTr("保存为 PDF")
        nameFilters: [qsTr("PDF 文件 (*.pdf)")]
        defaultSuffix: "pdf"
        acceptLabel: qsTr("保存")
        rejectLabel: qsTr("取消")
        onAccepted: vm.savePdf(selectedFile)
    }

    header: ToolBar {
        Material.background: page.theme.background
        Material.elevation: 0
        RowLayout {
            anchors.fill: parent
            spacing: 0
            EscapeButton {
                id: backButton
                objectName: "backButton"
                Accessible.name: qsTr("返回")
                onClicked: page.leave()
                iconName: "arrow-back"
            }
            Label {
                objectName: "title"
                Layout.fillWidth: true
                text: qsTr("AI 家长报告")
                font: Theme.headingFont(Theme.textSize.titleLarge, Font.Bold)
                color: page.theme.onSurface
                horizontalAlignment: Text.AlignHCenter
            }
            Item { implicitWidth: backButton.implicitWidth }
        }
    }

    component Heading: Label {
        Layout.fillWidth: true
        font: Theme.restyled(page.theme.titleLarge.font, Theme.textSize.title, Font.Bold)
        color: page.theme.onSurface
        wrapMode: Text.Wrap
    }

    // A filled or outlined button with an optional icon and key cap.
    component ActionButton: Button {
        id: action

        property string iconName
        property string key
        property bool outlined: false
        readonly property color ink: outlined ? page.theme.primary : page.theme.buttonForeground

        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: 48
        focusPolicy: Qt.NoFocus
        background: Rectangle {
            radius: page.theme.buttonRadius
            color: action.outlined ? (action.down ? Qt.alpha(page.theme.primary, 0.08) : "transparent")
                                   : (action.down ? Qt.darker(page.theme.buttonBackground, 1.1)
                                                  : page.theme.buttonBackground)
            border.width: action.outlined ? 1 : 0
            border.color: page.theme.outline
            opacity: action.enabled ? 1 : 0.5
        }
        contentItem: Item {
            implicitWidth: actionRow.implicitWidth
            implicitHeight: actionRow.implicitHeight
            Row {
                id: actionRow
                anchors.centerIn: parent
                spacing: 8
                AppIcon {
                    visible: action.iconName !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    iconName: action.iconName
                    color: action.ink
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: action.text
                    color: action.ink
                    font: page.theme.buttonFont
                }
                KeyCap {
                    visible: action.key !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    key: action.key
                    tint: action.ink
                }
            }
        }
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        visible: vm.loading
        running: visible
        Material.accent: page.theme.primary
    }

    Flickable {
        id: scroller

        objectName: "reportScroller"
        anchors.fill: parent
        visible: !vm.loading
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column

            // A wide window keeps lines short enough to read.
            width: Math.min(scroller.width - 40, 720)
            x: (scroller.width - width) / 2
            y: 8
            spacing: 16

            Heading { text: qsTr("本周学习概览") }

            RowLayout {
                objectName: "figureGrid"
                Layout.fillWidth: true
                spacing: 12
                Repeater {
                    model: vm.figures
                    delegate: Card {
                        required property var modelData
                        required property int index

                        objectName: "figure" + index
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        padding: 12
                        spacing: 8
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: modelData.title
                            color: page.theme.hint
                            font: Theme.bodyFont(Theme.textSize.small)
                            elide: Text.ElideRight
                        }
                        Label {
                            objectName: "figureValue"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: modelData.value
                            color: modelData.color
                            font: Theme.headingFont(Theme.textSize.headline, Font.Bold)
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: Theme.textSize.body
                        }
                    }
                }
            }

            // What the report is based on besides the three figures.
            Label {
                objectName: "weakLine"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: qsTr("薄弱分类：%1").arg(vm.weakCategoriesText)
                color: page.theme.onSurfaceVariant
                font: Theme.bodyFont(Theme.textSize.note)
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "mistakesLine"
                Layout.topMargin: -10
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: qsTr("易错单词：%1").arg(vm.commonMistakesText)
                color: page.theme.onSurfaceVariant
                font: Theme.bodyFont(Theme.textSize.note)
                wrapMode: Text.Wrap
            }

            Heading { text: qsTr("AI 专家分析与下周建议") }

            Card {
                objectName: "reportCard"
                Layout.fillWidth: true
                padding: 20
                spacing: 16

                // Pending.
                ColumnLayout {
                    objectName: "reportPending"
                    visible: vm.reportStatus === ParentReportViewModel.Pending
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    Layout.bottomMargin: 16
                    spacing: 12
                    BusyIndicator {
                        Layout.alignment: Qt.AlignHCenter
                        running: parent.visible
                        Material.accent: page.theme.primary
                    }
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTr("AI 正在分析本周学习轨迹...")
                        color: page.theme.hint
                        font: Theme.bodyFont(Theme.textSize.body)
                        wrapMode: Text.Wrap
                    }
                }

                // Failed.
                ColumnLayout {
                    objectName: "reportFailed"
                    visible: vm.reportStatus === ParentReportViewModel.Failed
                    Layout.fillWidth: true
                    spacing: 12
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: "❌"
                        font: Theme.bodyFont(Theme.textSize.displayLarge)
                    }
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTr("报告生成失败，请检查 AI 设置")
                        color: page.theme.danger
                        font: Theme.bodyFont(Theme.textSize.button)
                        wrapMode: Text.Wrap
                    }
                    ActionButton {
                        objectName: "retryButton"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.fillWidth: false
                        Layout.preferredWidth: implicitWidth + 32
                        text: qsTr("重试")
                        key: "R"
                        onClicked: vm.load()
                    }
                }

                // Done.
                Text {
                    objectName: "reportText"
                    visible: vm.reportStatus === ParentReportViewModel.Done
                    Layout.fillWidth: true
                    text: vm.displayReport
                    textFormat: Text.MarkdownText
                    wrapMode: Text.Wrap
                    lineHeight: 1.6
                    color: page.theme.bodyLarge.color
                    font: Theme.bodyFont(Theme.textSize.button)
                }
                Rectangle {
                    visible: vm.reportStatus === ParentReportViewModel.Done
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: page.theme.divider
                }
                GridLayout {
                    objectName: "reportActions"
                    visible: vm.reportStatus === ParentReportViewModel.Done
                    Layout.fillWidth: true
                    columns: 2
                    columnSpacing: 12
                    rowSpacing: 12
                    ActionButton {
                        objectName: "speakButton"
                        text: qsTr("语音朗读")
                        iconName: "speaker"
                        onClicked: vm.speakReport()
                    }
                    ActionButton {
                        objectName: "pdfButton"
                        text: qsTr("保存为 PDF")
                        iconName: "download"
                        enabled: !vm.savingPdf
                        onClicked: page.askForPdf()
                    }
                    ActionButton {
                        objectName: "leaveButton"
                        Layout.columnSpan: 2
                        text: qsTr("返回")
                        key: "Esc"
                        outlined: true
                        onClicked: page.leave()
                    }
                }
            }
        }
    }

    MessageBar { id: messageBar; objectName: "messageBar" }
}
