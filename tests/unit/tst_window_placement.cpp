/*
 * Checks the window geometry rules as plain rectangle arithmetic, then the stored values, and last
 * a keeper attached to a real window. The first two tables require a result that lies wholly
 * inside the free area, once for the bare frame and once with its decoration added. The stored
 * placement goes through an in-memory preference store, which lets a test damage single values
 * between save and load.
 */
#include "fakes/fake_platform.h"
#include "views/window_placement.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

// Where the main window opens and what it remembers.
class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initialGeometry_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("saved"); // invalid: nothing saved
        QTest::addColumn<QRect>("expected");

        // A 1280×800 laptop with a 30-px panel: the phone frame is cut to the free height.
        QTest::newRow("first start, laptop")
            << QRect(0, 30, 1280, 770) << QRect() << QRect(420, 30, 440, 770);
        // With room to spare the 440×820 frame is centred: (1920 - 440) / 2 = 740 and (1050 - 820)
        // / 2 = 115.
        QTest::newRow("first start, large screen")
            << QRect(0, 0, 1920, 1050) << QRect() << QRect(740, 115, 440, 820);
        QTest::newRow("saved frame that fits")
            << QRect(0, 0, 1920, 1050) << QRect(100, 80, 1000, 700) << QRect(100, 80, 1000, 700);
        QTest::newRow("saved frame larger than the screen")
            << QRect(0, 30, 1280, 770) << QRect(0, 0, 1920, 1080) << QRect(0, 30, 1280, 770);
        // A frame that still overlaps the screen keeps its size and is only pushed back: x = 1920
        // - 600 = 1320, y = 1050 - 700 = 350.
        QTest::newRow("saved frame hanging over the edge")
            << QRect(0, 0, 1920, 1050) << QRect(1700, 900, 600, 700) << QRect(1320, 350, 600, 700);
        // A monitor that is gone: the frame comes back centred on this one.
        QTest::newRow("saved on a missing monitor")
            << QRect(0, 0, 1920, 1050) << QRect(2500, 100, 800, 700) << QRect(560, 175, 800, 700);
        QTest::newRow("saved smaller than the minimum")
            << QRect(0, 0, 1920, 1050) << QRect(100, 100, 100, 100) << QRect(100, 100, 360, 560);
        // A tiny screen: even the minimum height gives way to the free area.
        QTest::newRow("tiny screen")
            << QRect(0, 0, 800, 480) << QRect() << QRect(180, 0, 440, 480);
        // The size is raised to 360×560 first, then the height is cut to 480. That leaves y = 0 as
        // the only place, while x = 10 still fits.
        QTest::newRow("tiny screen, small saved frame")
            << QRect(0, 0, 800, 480) << QRect(10, 10, 300, 300) << QRect(10, 0, 360, 480);
    }
    void initialGeometry()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, saved);
        QFETCH(QRect, expected);
        // A default QRect is invalid, so rows without a saved frame pass an empty optional.
        const QRect frame =
            WindowPlacement::initialGeometry(saved.isValid() ? std::optional(saved) : std::nullopt, available);
        QCOMPARE(frame, expected);
        QVERIFY(available.contains(frame));
    }

    void fitWithDecoration_data()
    {
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QMargins>("decoration");
        QTest::addColumn<QRect>("expected");
        // A free area of 1280×770 below a 30-px panel.
        QTest::newRow("fits with its title bar")
            << QRect(100, 100, 440, 600) << QMargins(1, 30, 1, 1) << QRect(100, 100, 440, 600);
        // The 30-px title bar would start at y = 0, so the content moves down to 60. Its height
        // becomes 770 - 30 - 1 = 739 to leave room for the bottom border.
        QTest::newRow("title bar above the panel")
            << QRect(420, 30, 440, 770) << QMargins(1, 30, 1, 1) << QRect(420, 60, 440, 739);
        // The outer right edge would be 840 + 440 + 4 = 1284, four too many, so x drops to 836.
        QTest::newRow("border over the right edge")
            << QRect(840, 100, 440, 600) << QMargins(4, 30, 4, 4) << QRect(836, 100, 440, 600);
        QTest::newRow("no decoration") << QRect(0, 30, 1280, 770) << QMargins() << QRect(0, 30, 1280, 770);
    }
    void fitWithDecoration()
    {
        QFETCH(QRect, geometry);
        QFETCH(QMargins, decoration);
        QFETCH(QRect, expected);
        const QRect available(0, 30, 1280, 770);
        const QRect fitted = WindowPlacement::fitWithDecoration(geometry, decoration, available);
        QCOMPARE(fitted, expected);
        QVERIFY(available.contains(fitted.marginsAdded(decoration)));
    }

    void damagedValuesReadAsAbsent_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text for a number") << QStringLiteral("window_width") << QVariant(QStringLiteral("wide"));
        QTest::newRow("negative size") << QStringLiteral("window_height") << QVariant(-5);
        QTest::newRow("absurd place") << QStringLiteral("window_x") << QVariant(qint64(1) << 40);
    }
    void damagedValuesReadAsAbsent()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        MemoryPreferenceStore preferences;
        WindowPlacement::save(preferences, {QRect(10, 20, 500, 600), false});
        // Loading must work before the damage, otherwise the last check could pass for another
        // reason. One bad value makes the whole placement absent.
        QVERIFY(WindowPlacement::load(preferences).has_value());
        preferences.values.insert(key, value);
        QVERIFY(!WindowPlacement::load(preferences).has_value());
    }

    // The keeper writes the last normal frame, also when the window ends maximised.
    void keeperRemembersTheNormalFrame()
    {
        MemoryPreferenceStore preferences;
        QWindow window;
        window.setGeometry(50, 60, 500, 600);
        WindowKeeper keeper(&window, preferences);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QSignalSpy resized(&window, &QWindow::widthChanged);
        window.setGeometry(80, 90, 520, 640);
        QTRY_VERIFY(!resized.isEmpty());
        // Forget the change from 500 to 520, or the next wait would end before the window is
        // maximised.
        resized.clear();
        window.setWindowStates(Qt::WindowMaximized);
        QTRY_VERIFY(!resized.isEmpty()); // the platform made it fill the screen
        // The maximised width has to differ from the normal one, or the saved geometry could not
        // show which of the two was kept.
        QVERIFY(window.width() != 520);
        keeper.save();

        const auto saved = WindowPlacement::load(preferences);
        QVERIFY(saved.has_value());
        QCOMPARE(saved->geometry, QRect(80, 90, 520, 640));
        QVERIFY(saved->maximized);
    }
};

QTEST_MAIN(TestWindowPlacement)

#include "tst_window_placement.moc"
