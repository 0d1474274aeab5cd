import QtQuick
import QtTest
import Lumora
import LumoraTest

// The settings tab's learning-record rows: each row reaches its dialog, a chosen
// file reaches the store, and the outcome is told.
TestCase {
    id: testCase

    name: "DataSafetySection"
    when: windowShown
    width: 440
    height: 820

    Component {
        id: screenComponent

        Item {
            width: 440
            height: 820

            SettingsView {}
        }
    }

    function build() {
        const host = createTemporaryObject(screenComponent, testCase.Window.contentItem)
        const section = findChild(host.children[0], "dataSafetySection")
        verify(section)
        return section
    }

    function closeResult(section) {
        const result = findChild(section, "dataSafetyResult")
        tryVerify(() => result.opened)
        const text = findChild(section, "dataSafetyResultText").text
        result.close()
        tryVerify(() => !result.visible)
        return text
    }

    function test_backupRowProposesADatedFile() {
        const section = build()
        const dialog = findChild(section, "backupFileDialog")
        findChild(section, "backupRow").clicked()
        tryVerify(() => dialog.visible)
        verify(String(dialog.selectedFile).endsWith(section.viewModel.suggestedFileName),
               String(dialog.selectedFile))
        dialog.reject()
        tryVerify(() => !dialog.visible)
    }

    function test_chosenFilesAreBackedUpAndRestored() {
        const section = build()
        const file = TestFiles.url("qml-backup.db")
        const backup = findChild(section, "backupFileDialog")
        backup.selectedFile = file
        backup.accepted()
        compare(closeResult(section), "学习记录已备份到 qml-backup.db")
        verify(TestFiles.exists(file))

        const restore = findChild(section, "restoreFileDialog")
        restore.selectedFile = file
        restore.accepted()
        const told = closeResult(section)
        verify(told.startsWith("已恢复："), told)
        verify(!section.viewModel.busy)
    }

    function test_aFileThatIsNoBackupIsRefused() {
        const section = build()
        const file = TestFiles.url("notes.db")
        verify(TestFiles.write(file, "apple 苹果\nbanana 香蕉\n".repeat(10)))
        const restore = findChild(section, "restoreFileDialog")
        restore.selectedFile = file
        restore.accepted()
        compare(closeResult(section), "这个文件不是澜朵英语的备份文件，未做任何改动")
    }

    function test_resetAsksFirst() {
        const section = build()
        const dialog = findChild(section, "resetDialog")
        const result = findChild(section, "dataSafetyResult")
        findChild(section, "resetRow").clicked()
        tryVerify(() => dialog.opened)
        mouseClick(findChild(dialog, "resetCancelButton"))
        tryVerify(() => !dialog.visible)
        verify(!result.visible && !section.viewModel.busy) // a reset would have started on the click

        findChild(section, "resetRow").clicked()
        tryVerify(() => dialog.opened)
        mouseClick(findChild(dialog, "resetConfirmButton"))
        compare(closeResult(section), "学习进度已重置，原来的记录已自动备份")
    }
}
