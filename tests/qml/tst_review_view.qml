import QtQuick
import QtTest
import Lumora

// The practice tab's tabs, dashboard and quiz screen. No answer is given here:
// the test database is shared with the other QML tests.
TestCase {
    id: testCase

    name: "ReviewView"
    when: windowShown
    width: 440
    height: 560

    Component {
        id: reviewComponent
        ReviewView { width: testCase.width; height: testCase.height }
    }

    function waitForState() {
        tryVerify(() => !AppContext.pack.state.isLoading && AppContext.pack.state.hasCurrentPack, 30000)
        tryVerify(() => AppContext.study.state.isInitialized && !AppContext.study.state.isLoading, 30000)
    }

    function build(properties) {
        return createTemporaryObject(reviewComponent, testCase.Window.contentItem, properties || {})
    }

    function cleanup() {
        AppContext.reviewTab = 0
    }

    function test_tabsFollowTheSharedTab() {
        AppContext.reviewTab = 0
        const page = build()
        const tabBar = findChild(page, "reviewTabBar")
        const pages = findChild(page, "reviewPages")
        compare(tabBar.currentIndex, 0)

        // Another screen asks for the mistakes book while the tab is built.
        AppContext.reviewTab = 1
        compare(tabBar.currentIndex, 1)
        compare(pages.currentIndex, 1)

        // The learner's own switch is written back.
        // A press on a sliding page would only stop the slide.
        tryVerify(() => Math.abs(pages.contentItem.contentX - pages.width) < 0.5)
        mouseClick(findChild(page, "reviewTab0"))
        compare(tabBar.currentIndex, 0)
        compare(AppContext.reviewTab, 0)
    }

    function test_startTab_data() {
        return [
            { tag: "main layout reads the shared tab", initialTab: 0, shared: 1, expected: 1 },
            { tag: "mistakes route", initialTab: 1, shared: 0, expected: 1 },
        ]
    }
    function test_startTab(data) {
        AppContext.reviewTab = data.shared
        const page = build({ initialTab: data.initialTab })
        compare(findChild(page, "reviewTabBar").currentIndex, data.expected)
        compare(AppContext.reviewTab, data.shared) // opening writes nothing
    }

    function test_mistakesBookMatchesTheEngine() {
        waitForState()
        const page = build({ initialTab: 1 })
        const count = AppContext.study.state.activeMistakeCount
        // The book reads its rows on the database thread after the page is built.
        tryCompare(findChild(page, "noMistakes"), "visible", count === 0)
        if (count > 0)
            tryCompare(findChild(page, "mistakesHeader"), "text", count + " 个错词需要消灭")
        compare(findChild(page, "reviewTab1").text, "错题本")
        compare(findChild(page, "reviewTitle").text, "强化练习 & 错题")
    }

    function test_quizOpensAndClosesByKeyboard() {
        waitForState()
        const page = build()
        const vm = page.viewModel
        findChild(page, "startButton4").clicked() // 词义选择, below the fold
        tryVerify(() => vm.quizRunning, 20000)
        tryVerify(() => vm.options.length === 4, 20000)
        compare(vm.mode, QuizMode.Meaning)
        compare(findChild(page, "quizTitle").text, "强化训练: 词义选择")
        verify(findChild(page, "quizScreen").visible)
        verify(!findChild(page, "reviewPages").visible)
        compare(findChild(page, "option3").text, vm.options[3])
        compare(findChild(page, "meaningPrompt").text, vm.promptMeaning)
        compare(findChild(page, "quizCounter").text, "1 / " + vm.count)
        keyClick(Qt.Key_Escape)
        verify(!vm.quizRunning)
        verify(findChild(page, "reviewPages").visible)
        verify(!findChild(page, "snackBar").visible)
        compare(findChild(page, "reviewTabBar").currentIndex, 0)
    }

    function test_spellingQuestionShowsTheHint() {
        waitForState()
        const page = build()
        const vm = page.viewModel
        findChild(page, "startButton5").clicked() // 拼写冲关
        tryVerify(() => vm.quizRunning, 20000)
        compare(vm.mode, QuizMode.Spelling)
        compare(findChild(page, "quizTitle").text, "强化训练: 拼写冲关")
        verify(findChild(page, "checkButton").visible)
        verify(!findChild(page, "option0") || !findChild(page, "option0").visible)
        mouseClick(findChild(page, "hintButton"))
        compare(findChild(page, "hintLabel").text, vm.hintText)
        verify(vm.hintText.startsWith("提示: "))
        // Typing reaches the view-model; digits are letters here, not option keys.
        keyClick("a")
        keyClick("1")
        compare(vm.spellingInput, "a1")
        verify(!vm.answered)
        vm.closeQuiz()
    }

    // Enter on a blank field (a second Enter after "下一题", say) is no answer.
    function test_enterOnABlankFieldIsNoAnswer_data() {
        return [
            { tag: "empty", spaces: 0 },
            { tag: "blanks", spaces: 3 },
        ]
    }
    function test_enterOnABlankFieldIsNoAnswer(data) {
        waitForState()
        const page = build()
        const vm = page.viewModel
        findChild(page, "startButton5").clicked() // 拼写冲关
        tryVerify(() => vm.quizRunning, 20000)
        tryVerify(() => findChild(page, "spellingField").activeFocus)
        for (let i = 0; i < data.spaces; ++i)
            keyClick(Qt.Key_Space)
        compare(vm.spellingInput.length, data.spaces)
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Enter)
        verify(!vm.answered)
        verify(findChild(page, "checkButton").visible)
        verify(!findChild(page, "verdictBox").visible)
        vm.closeQuiz()
    }
}
