import QtQuick
import QtTest
import Lumora
import LumoraTest

// The report screen against the AI stand-in: which parts show in each state,
// and what the buttons and keys do. The figures come from the shared test store.
TestCase {
    id: testCase

    name: "ParentReportView"
    when: windowShown
    width: 440
    height: 820

    Component {
        id: reportComponent
        AiParentReportView { width: testCase.width; height: testCase.height }
    }

    function build(status, answer) {
        Router.go("/")
        Router.push("/parent-report")
        return createTemporaryObject(reportComponent, testCase.Window.contentItem,
                                     { settings: StandInAi.settings(status, answer) })
    }

    function shown(page, name) {
        const item = findChild(page, name)
        verify(item, name)
        return item.visible
    }

    function settle(page) {
        tryVerify(() => !page.viewModel.loading, 60000)
        tryVerify(() => page.viewModel.reportStatus !== ParentReportViewModel.Pending, 20000)
    }

    function cleanup() {
        Router.go("/")
    }

    function test_doneShowsTheReportAndItsButtons() {
        const page = build(200, "## 本周亮点\n\n坚持了**三天**")
        // While the figures are gathered only the indicator shows.
        compare(shown(page, "loadingIndicator"), page.viewModel.loading)
        compare(shown(page, "reportScroller"), !page.viewModel.loading)
        settle(page)
        compare(page.viewModel.reportStatus, ParentReportViewModel.Done)
        verify(!shown(page, "loadingIndicator"))
        verify(shown(page, "figureGrid"))
        for (let i = 0; i < 3; ++i)
            compare(findChild(findChild(page, "figure" + i), "figureValue").text, page.viewModel.figures[i].value)
        verify(shown(page, "reportText"))
        compare(findChild(page, "reportText").textFormat, Text.MarkdownText)
        verify(!shown(page, "reportPending"))
        verify(!shown(page, "reportFailed"))
        for (const name of ["speakButton", "pdfButton", "leaveButton"])
            verify(shown(page, name), name)
        compare(findChild(page, "speakButton").text, "语音朗读")
        compare(findChild(page, "pdfButton").text, "保存为 PDF")

        // The save button offers the dated file name.
        mouseClick(findChild(page, "pdfButton"))
        tryVerify(() => page.pdfDialog.visible)
        compare(String(page.pdfDialog.selectedFile), String(page.viewModel.suggestedPdfFile))
        verify(String(page.pdfDialog.selectedFile).endsWith("/" + page.viewModel.pdfFileName))
        page.pdfDialog.reject()
        tryVerify(() => !page.pdfDialog.visible)

        mouseClick(findChild(page, "leaveButton"))
        compare(Router.depth, 1)
    }

    function test_failureThenRetry_data() {
        return [
            { tag: "button", byKey: false },
            { tag: "R key", byKey: true },
        ]
    }
    function test_failureThenRetry(data) {
        const page = build(500, "")
        settle(page)
        compare(page.viewModel.reportStatus, ParentReportViewModel.Failed)
        verify(shown(page, "reportFailed"))
        verify(shown(page, "retryButton"))
        verify(!shown(page, "reportText"))
        verify(!shown(page, "pdfButton"))
        verify(shown(page, "figureGrid")) // the figures stay

        const before = StandInAi.requestCount
        StandInAi.reply(200, "好的")
        if (data.byKey)
            keyClick(Qt.Key_R)
        else
            mouseClick(findChild(page, "retryButton"))
        verify(!shown(page, "reportFailed"))
        settle(page)
        compare(StandInAi.requestCount, before + 1)
        compare(page.viewModel.reportStatus, ParentReportViewModel.Done)
        verify(shown(page, "reportText"))
        verify(!shown(page, "retryButton"))
    }

    function test_escapeLeaves() {
        const page = build(200, "好的")
        compare(Router.depth, 2)
        keyClick(Qt.Key_Escape)
        compare(Router.depth, 1)
    }
}
