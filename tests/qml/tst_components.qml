import QtQuick
import QtTest
import Lumora

TestCase {
    id: testCase

    name: "Components"
    when: windowShown
    width: 200
    height: 200

    Component {
        id: iconComponent
        AppIcon {}
    }

    Component {
        id: barComponent
        Item {
            anchors.fill: parent
            property alias bar: bar
            MessageBar { id: bar; timeout: 50 }
        }
    }

    // The icons are compiled in and the SVG reader is present.
    function test_iconsLoad_data() {
        return ["speaker", "close", "home", "dumbbell", "chart", "settings", "sparkle"].map(n => ({tag: n, name: n}))
    }

    function test_iconsLoad(data) {
        const icon = createTemporaryObject(iconComponent, testCase, {iconName: data.name})
        tryCompare(icon, "status", Image.Ready)
        verify(icon.implicitWidth > 0)
    }

    function test_messageBarShowsPlainTextAndHides() {
        const holder = createTemporaryObject(barComponent, testCase)
        holder.bar.show("<b>十</b>")
        verify(holder.bar.shown)
        compare(holder.bar.text, "<b>十</b>")
        compare(holder.bar.color, Theme.current.snackBackground)
        tryCompare(holder.bar, "shown", false)
    }
}
