/*
 * Tests how two themes blend and how ThemeController picks one and fades to it. The first two
 * tests work on plain ThemeData values. The others each build a new controller, change its mode or
 * the platform brightness, and let the event loop run until isTransitioning() turns false before
 * they compare current(). isDark() already gives the new answer while the fade is still running.
 */
#include "core/theme/theme_controller.h"

#include <QSignalSpy>
#include <QTest>

// Lets the data table of modeResolvesBrightness carry ThemeMode values, since its cells are stored
// by meta type.
Q_DECLARE_METATYPE(ThemeMode)

class TestTheme : public QObject
{
    Q_OBJECT

private slots:
    void lerpBlendsColoursAndTakesTheRest()
    {
        const ThemeData light = AppTheme::lightTheme();
        const ThemeData dark = AppTheme::darkTheme();
        QCOMPARE(ThemeData::lerp(light, dark, 0), light);
        QCOMPARE(ThemeData::lerp(light, dark, 1), dark);

        const ThemeData half = ThemeData::lerp(light, dark, 0.5);
        // 0xF0F4F8 and 0x0F172A meet half way.
        QCOMPARE(half.background.red(), (0xF0 + 0x0F + 1) / 2);
        // 248 + 42 is even, so blue is exactly 145. Red needs the + 1 above because 240 + 15 is
        // odd and 127.5 rounds up to 128.
        QCOMPARE(half.background.blue(), (0xF8 + 0x2A) / 2);
        // What cannot be blended, such as the flag and the font, already comes from the second
        // theme at 0.5.
        QCOMPARE(half.dark, true);
        QCOMPARE(half.bodyLarge.font, dark.bodyLarge.font);
        QVERIFY(half.bodyLarge.color != light.bodyLarge.color && half.bodyLarge.color != dark.bodyLarge.color);
    }

    void themesDiffer()
    {
        const ThemeData light = AppTheme::lightTheme();
        const ThemeData dark = AppTheme::darkTheme();
        QVERIFY(!light.dark && dark.dark);
        QCOMPARE(light.headlineMedium.font.families().first(), "Outfit");
        QCOMPARE(light.bodyLarge.font.families().first(), "Inter");
        QVERIFY(light.bodyLarge.font.families().contains("Noto Sans CJK SC"));
        QVERIFY(light.defaultButtonColor.isValid());
        QVERIFY(!dark.defaultButtonColor.isValid());
    }

    void modeResolvesBrightness_data()
    {
        QTest::addColumn<ThemeMode>("mode");
        QTest::addColumn<bool>("platformDark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light on dark platform") << ThemeMode::Light << true << false;
        QTest::newRow("dark on light platform") << ThemeMode::Dark << false << true;
        QTest::newRow("system, light platform") << ThemeMode::System << false << false;
        QTest::newRow("system, dark platform") << ThemeMode::System << true << true;
    }
    void modeResolvesBrightness()
    {
        QFETCH(ThemeMode, mode);
        QFETCH(bool, platformDark);
        ThemeController controller(nullptr);
        controller.setPlatformDark(platformDark);
        controller.setMode(mode);
        // Read before any waiting: the brightness is settled by setMode() itself, not by the end
        // of the fade.
        QTEST(controller.isDark(), "dark");
        QTRY_VERIFY(!controller.isTransitioning());
        QCOMPARE(controller.current().dark, controller.isDark());
    }

    void changeFadesOverTwoHundredMilliseconds()
    {
        ThemeController controller(nullptr);
        QSignalSpy changes(&controller, &ThemeController::currentChanged);
        QElapsedTimer timer;
        timer.start();
        controller.setMode(ThemeMode::Dark);
        QVERIFY(controller.isTransitioning());
        QTRY_VERIFY(!controller.isTransitioning());
        QVERIFY(timer.elapsed() >= ThemeController::kTransitionMs);
        // A jump would give only a signal or two, so more than two means that blended themes were
        // shown in between.
        QVERIFY2(changes.size() > 2, "the theme jumped instead of fading");
        QCOMPARE(controller.current(), AppTheme::darkTheme());
    }

    void platformChangeOnlyMattersInSystemMode()
    {
        ThemeController controller(nullptr);
        QSignalSpy darkChanges(&controller, &ThemeController::darkChanged);
        // Flipping the value makes this a real change on a light or a dark machine. A new
        // controller is not in System mode, so no signal may follow.
        controller.setPlatformDark(!controller.platformDark());
        QCOMPARE(darkChanges.size(), 0);
        controller.setMode(ThemeMode::System);
        QCOMPARE(controller.isDark(), controller.platformDark());
    }

    void reversalMidFadeEndsOnTheLastChoice()
    {
        ThemeController controller(nullptr);
        controller.setMode(ThemeMode::Dark);
        // Long enough for the fade to be under way, yet well short of its end, so the second
        // change starts from a blended theme.
        QTest::qWait(50);
        controller.setMode(ThemeMode::Light);
        QTRY_VERIFY(!controller.isTransitioning());
        QCOMPARE(controller.current(), AppTheme::lightTheme());
    }
};

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
