import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Dialogs
import Lumora

// The settings tab's learning-record card: back up to a file, restore from
// one, start over. The work and its checks are DataSafetyViewModel's; every
// outcome is told in a dialog, which also says when nothing was changed.
ColumnLayout {
    id: section

    readonly property alias viewModel: vm
    readonly property var theme: Theme.current

    // Called by the file dialogs (and the tests) with the chosen file.
    function backupChosen(file) { resultDialog.operation = qsTr("备份学习记录"); vm.backupTo(file) }
    function restoreChosen(file) { resultDialog.operation = qsTr("恢复学习记录"); vm.restoreFrom(file) }

    spacing: 10

    DataSafetyViewModel {
        id: vm

        onFinished: (text, ok) => resultDialog.tell(text, ok)
    }

    component ActionRow: Item {
        id: row

        property string title
        property string subtitle
        property string iconName: "chevron-right"
        property bool danger: false

        signal clicked()

        Layout.fillWidth: true
        implicitHeight: Math.max(64, texts.implicitHeight + 24)
        enabled: !vm.busy
        opacity: enabled ? 1 : 0.5
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: row.title
        Accessible.description: row.subtitle
        Accessible.onPressAction: row.clicked()
        Keys.onReturnPressed: row.clicked()
        Keys.onEnterPressed: row.clicked()
        Keys.onSpacePressed: row.clicked()

        Rectangle {
            anchors.fill: parent
            radius: Theme.current.cardRadius
            color: "transparent"
            border.width: row.activeFocus ? 2 : 0
            border.color: Theme.current.primary
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: row.clicked()
        }
        ColumnLayout {
            id: texts

            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: icon.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                Layout.fillWidth: true
                text: row.title
                font: Theme.restyled(Theme.current.bodyLarge.font, Theme.textSize.subtitle, Font.Medium)
                color: row.danger ? Theme.current.error : Theme.current.onSurface
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                text: row.subtitle
                font: Theme.restyled(Theme.current.bodySmall.font, Theme.textSize.note)
                color: Theme.current.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
        AppIcon {
            id: icon

            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            sourceSize: Qt.size(22, 22)
            iconName: row.iconName
            color: Theme.current.hint
        }
    }

    SectionHeading {
        Layout.topMargin: 12
        Layout.leftMargin: 4
        text: qsTr("学习记录")
    }

    Card {
        Layout.fillWidth: true

        ActionRow {
            objectName: "backupRow"
            title: qsTr("备份学习记录")
            subtitle: qsTr("把学习进度、错题和学习记录保存到您选择的文件")
            iconName: "save"
            onClicked: {
                backupDialog.selectedFile = vm.suggestedFolder + "/" + vm.suggestedFileName
                backupDialog.open()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            implicitHeight: 1
            color: Theme.current.outlineVariant
            opacity: 0.6
        }
        ActionRow {
            objectName: "restoreRow"
            title: qsTr("恢复学习记录")
            subtitle: qsTr("从备份文件恢复，当前记录会先自动备份")
            iconName: "sync"
            onClicked: restoreDialog.open()
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            implicitHeight: 1
            color: Theme.current.outlineVariant
            opacity: 0.6
        }
        ActionRow {
            objectName: "resetRow"
            title: qsTr("重置学习进度")
            subtitle: qsTr("清空进度、错题和学习记录，从头开始")
            iconName: "close"
            danger: true
            onClicked: resetDialog.open()
        }
        BusyIndicator {
            objectName: "dataSafetyBusy"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 8
            visible: vm.busy
            running: vm.busy
            Material.accent: section.theme.primary
        }
    }

    FileDialog {
        id: backupDialog

        objectName: "backupFileDialog"
        title: qsTr("备份学习记录")
        fileMode: FileDialog.SaveFile
        acceptLabel: qsTr("保存")
        rejectLabel: qsTr("取消")
        defaultSuffix: "db"
        currentFolder: vm.suggestedFolder
        nameFilters: [qsTr("学习记录备份 (*.db)"), qsTr("所有文件 (*)")]
        onAccepted: section.backupChosen(selectedFile)
    }

    FileDialog {
        id: restoreDialog

        objectName: "restoreFileDialog"
        title: qsTr("恢复学习记录")
        fileMode: FileDialog.OpenFile
        acceptLabel: qsTr("恢复")
        rejectLabel: qsTr("取消")
        currentFolder: vm.suggestedFolder
        nameFilters: [qsTr("学习记录备份 (*.db)"), qsTr("所有文件 (*)")]
        onAccepted: section.restoreChosen(selectedFile)
    }

    AppDialog {
        id: resetDialog

        objectName: "resetDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 48 : 340, 360)
        modal: true
        title: qsTr("重置学习进度")
        font: section.theme.bodyLarge.font
        Material.background: section.theme.surface
        Material.foreground: section.theme.onSurface

        Text {
            width: parent.width
            text: qsTr("所有词书的学习进度、错题本、学习记录和奖励都会被清空，词书内容不受影响。重置前会自动保存一份备份。确定要重置吗？")
            wrapMode: Text.Wrap
            font: Theme.restyled(section.theme.bodyMedium.font, Theme.textSize.body)
            color: section.theme.onSurface
        }

        footer: DialogButtonBox {
            Material.background: "transparent"
            DialogButton {
                objectName: "resetCancelButton"
                text: qsTr("取消")
                onClicked: resetDialog.close()
            }
            DialogButton {
                objectName: "resetConfirmButton"
                text: qsTr("重置")
                Material.foreground: section.theme.error
                onClicked: {
                    resetDialog.close()
                    resultDialog.operation = qsTr("重置学习进度")
                    vm.resetProgress()
                }
            }
        }
    }

    // What came of it: a restore's counts, or why nothing was changed.
    AppDialog {
        id: resultDialog

        property string operation
        property bool ok: true

        function tell(text, succeeded) {
            resultText.text = text
            ok = succeeded
            open()
        }

        objectName: "dataSafetyResult"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 48 : 340, 360)
        modal: true
        title: operation
        font: section.theme.bodyLarge.font
        Material.background: section.theme.surface
        Material.foreground: section.theme.onSurface

        Text {
            id: resultText

            objectName: "dataSafetyResultText"
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font: Theme.restyled(section.theme.bodyMedium.font, Theme.textSize.body)
            color: resultDialog.ok ? section.theme.onSurface : section.theme.error
        }

        footer: DialogButtonBox {
            Material.background: "transparent"
            DialogButton {
                text: qsTr("确定")
                onClicked: resultDialog.close()
            }
        }
    }
}
