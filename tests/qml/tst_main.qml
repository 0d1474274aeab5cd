import QtQuick
import QtTest
import Lumora

TestCase {
    id: testCase

    name: "Main"
    when: windowShown

    Component {
        id: appComponent

        Loader {
            source: "qrc:/Lumora/views/Main.qml"
        }
    }

    function cleanup() {
        AppContext.settings.updateTheme(ThemeMode.Light)
        tryCompare(Theme, "dark", false)
    }

    function test_windowTitleAndTheme() {
        const loader = createTemporaryObject(appComponent, testCase)
        tryVerify(() => loader.status === Loader.Ready)
        const window = loader.item
        compare(window.title, "澜朵英语")
        compare(window.color, Theme.current.background)

        const lightBackground = window.color
        AppContext.settings.updateTheme(ThemeMode.Dark)
        // The window follows the fade, not a jump: right after the switch it is still light.
        compare(window.color, lightBackground)
        tryCompare(window, "color", Qt.color("#0f172a"), 1000)
        window.close()
    }
}
