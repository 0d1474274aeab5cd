import QtQuick
import QtTest
import Lumora

// The study card's turning, keys and finished view. No verdict is given here:
// the test database is shared with the other QML tests.
TestCase {
    id: testCase

    name: "StudyCardView"
    when: windowShown
    width: 440
    height: 560

    Component {
        id: studyComponent
        StudyCardView { width: testCase.width; height: testCase.height }
    }

    function findByName(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findByName(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function waitForState() {
        tryVerify(() => !Providers.pack.state.isLoading && Providers.pack.state.hasCurrentPack, 30000)
        tryVerify(() => Providers.study.state.isInitialized && !Providers.study.state.isLoading, 30000)
    }

    function cleanup() {
        Providers.settings.updateChineseMode("hans")
        Router.go("/")
    }

    function test_cardTurnsByClickAndKeyboard() {
        waitForState()
        const state = Providers.study.state
        if (state.newWordCount + state.reviewWordCount === 0)
            skip("no words due in the test database")
        const page = createTemporaryObject(studyComponent, testCase.Window.contentItem, { itemType: "word" })
        const vm = page.viewModel
        tryVerify(() => vm.started)
        verify(!vm.finished)
        compare(vm.progressText, "1/" + vm.count)

        const front = findByName(page, "cardFront")
        const back = findByName(page, "cardBack")
        compare(findByName(page, "frontWord").text, vm.current.word)
        verify(front.visible && !back.visible)

        mouseClick(findByName(page, "card"))
        verify(vm.flipped)
        tryVerify(() => back.visible && !front.visible) // past half a turn
        compare(findByName(page, "backWord").text, vm.current.word)

        keyClick(" ")
        verify(!vm.flipped)
        tryVerify(() => front.visible)
        keyClick(Qt.Key_Return)
        verify(vm.flipped)
        tryVerify(() => findByName(page, "card").angle === Math.PI) // the turn has ended

        // The AI is off in the test settings: the orange message instead of a sheet.
        mouseClick(findByName(page, "explainButton"))
        const snack = findByName(page, "snackBar")
        verify(snack.visible)
        compare(snack.text, "请先在设置页中开启 AI 助手并配置 API Key")
    }

    function test_textsFollowTheScript() {
        waitForState()
        const page = createTemporaryObject(studyComponent, testCase.Window.contentItem, { itemType: "word" })
        tryVerify(() => page.viewModel.started)
        compare(findByName(page, "knowButton").text, "认识")
        Providers.settings.updateChineseMode("hant")
        compare(findByName(page, "knowButton").text, "認識")
        compare(findByName(page, "dontKnowButton").text, "不認識")
        compare(findByName(page, "blurryButton").text, "模糊")
    }

    function test_escapeLeavesForTheMainLayout() {
        waitForState()
        const state = Providers.study.state
        if (state.newWordCount + state.reviewWordCount === 0)
            skip("no words due in the test database")
        Router.go("/")
        Router.push("/study?type=word")
        const page = createTemporaryObject(studyComponent, testCase.Window.contentItem, { itemType: "word" })
        tryVerify(() => page.viewModel.started)
        keyClick(Qt.Key_Escape)
        compare(Router.location, "/")
        compare(Router.depth, 1)
    }

    function test_emptyQueueShowsTheFinishedView() {
        waitForState()
        const state = Providers.study.state
        if (state.newSentenceCount + state.reviewSentenceCount !== 0)
            skip("the current pack has sentences due")
        const page = createTemporaryObject(studyComponent, testCase.Window.contentItem, { itemType: "sentence" })
        tryVerify(() => page.viewModel.finished)
        const finished = findByName(page, "finishedView")
        tryVerify(() => finished.item !== null)
        compare(findByName(finished.item, "figure_correct").text, "0")
        compare(findByName(finished.item, "figure_wrong").text, "0")
        compare(findByName(finished.item, "finishedTitle").text, "恭喜完成今日学习！")
    }
}
