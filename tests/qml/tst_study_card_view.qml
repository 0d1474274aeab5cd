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
        tryVerify(() => !AppContext.pack.state.isLoading && AppContext.pack.state.hasCurrentPack, 30000)
        tryVerify(() => AppContext.study.state.isInitialized && !AppContext.study.state.isLoading, 30000)
    }

    function cleanup() {
        AppContext.settings.updateChineseScript(ChineseScript.Simplified)
        Router.go("/")
    }

    function test_cardTurnsByClickAndKeyboard() {
        waitForState()
        const state = AppContext.study.state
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

    function test_verdictButtons() {
        waitForState()
        const page = createTemporaryObject(studyComponent, testCase.Window.contentItem, { itemType: "word" })
        tryVerify(() => page.viewModel.started)
        compare(findByName(page, "dontKnowButton").text, "不认识")
        compare(findByName(page, "blurryButton").text, "模糊")
        compare(findByName(page, "knowButton").text, "认识")
    }

    function test_escapeLeavesForTheMainLayout() {
        waitForState()
        const state = AppContext.study.state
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
        const state = AppContext.study.state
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

    // The card's request opens the teacher's sheet for the shown word; a failed
    // request says what failed and offers a retry; the cross closes and destroys the sheet.
    function test_aiSheetOpensForTheCard() {
        waitForState()
        const state = AppContext.study.state
        if (state.newWordCount + state.reviewWordCount === 0)
            skip("no words due in the test database")
        const page = createTemporaryObject(studyComponent, testCase.Window.contentItem, { itemType: "word" })
        const vm = page.viewModel
        tryVerify(() => vm.started)
        // Nobody listens on the discard port: the request fails at once, off the network.
        let settings = vm.settings
        settings.baseUrl = "http://127.0.0.1:9/v1"
        vm.settings = settings

        vm.aiExplanationRequested("scenarios")
        const sheet = page.aiSheet
        verify(sheet !== null)
        tryVerify(() => sheet.opened)
        compare(sheet.item.word, vm.current.word)
        compare(findByName(sheet.contentItem, "aiSheetTitle").text, "AI 老师造句")
        const failed = findByName(sheet.contentItem, "aiSheetFailed")
        tryVerify(() => failed.visible, 10000)
        compare(failed.text, "无法连接到 AI 服务器，请检查网络和接口地址") // says what failed
        verify(findByName(sheet.contentItem, "aiSheetRetry").visible)
        verify(!findByName(sheet.contentItem, "aiSheetSpeak").visible)

        mouseClick(findByName(sheet.contentItem, "aiSheetCross"))
        tryVerify(() => page.aiSheet === null)
    }

    // The context chain sheet is built on the first tap, over the whole page,
    // and the card's keys rest while it is open.
    function test_contextChainSheetOpensOnDemand() {
        waitForState()
        const state = AppContext.study.state
        if (state.newWordCount + state.reviewWordCount === 0)
            skip("no words due in the test database")
        const page = createTemporaryObject(studyComponent, testCase.Window.contentItem, { itemType: "word" })
        const vm = page.viewModel
        tryVerify(() => vm.started)
        compare(page.contextChainSheet, null)
        verify(page.keysActive)
        // Shown only for a word with a phrase or sentence; the tap itself is what is tested.
        findByName(page, "contextChainButton").clicked()
        tryVerify(() => page.contextChainSheet !== null && page.contextChainSheet.opened)
        compare(page.contextChainSheet.width, page.width)
        verify(!page.keysActive)
    }
}
