import QtQuick
import QtTest
import Lumora

TestCase {
    id: testCase

    name: "AiPracticeView"
    when: windowShown
    width: 440
    height: 820

    Component {
        id: screenComponent
        AiPracticeView { width: 440; height: 820 }
    }

    function initTestCase() {
        tryVerify(() => AppContext.settings.loaded)
    }

    function cleanup() {
        AppContext.activeTab = 0
    }

    function test_lockedWithoutTheAiLeadsToTheSettings() {
        verify(!AppContext.settings.state.aiEnabled)
        const page = createTemporaryObject(screenComponent, testCase.Window.contentItem)
        tryVerify(() => !page.viewModel.loading)
        verify(page.viewModel.locked)
        compare(findChild(page, "titleLabel").text, "AI 小测")
        compare(findChild(page, "lockedView").visible, true)
        compare(findChild(page, "questionCard").visible, false)
        mouseClick(findChild(page, "goToSettings"))
        compare(AppContext.activeTab, 3)
    }
}
