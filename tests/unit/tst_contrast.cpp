/*
 * Measures the contrast of the themes' text colours and fails where a pair falls below its
 * minimum. Tables of member pointers name the colour pairs once, and the data functions read them
 * from the light and the dark theme, so each pair becomes one test row per theme. Contrast::ratio
 * then judges every row, after its own results have been checked against known values. Two further
 * tests cover the scrim behind dialogs and the swatches that readableOn adapts for use as text. A
 * new text role needs an entry in the table to be covered.
 */
#include "core/theme/app_theme.h"
#include "core/theme/contrast.h"

#include <QTest>

// Every text colour of both themes against the background it is drawn on,
// computed from the themes' own values.
class TestContrast : public QObject
{
    Q_OBJECT

    enum class Size { Normal, Large, FromFont };

    // Holds pointers to members and not colours, so a single table serves both themes:
    // theme.*pair.foreground picks the colour from whichever theme the loop is at.
    struct Pair
    {
        const char *name;
        QColor ThemeData::*foreground;
        QColor ThemeData::*background;
    };
    // Like Pair, but the text colour comes from the style, whose font also decides which minimum
    // applies.
    struct StylePair
    {
        const char *name;
        TextStyle ThemeData::*style;
        QColor ThemeData::*background;
    };

private slots:
    // Fixed points for the formula. Black on white is the largest ratio there is, (1 + 0.05) / (0
    // + 0.05) = 21, and a colour on itself the smallest, 1.
    void ratioMatchesKnownValues_data()
    {
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("expected");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        // A QColor made from a plain RGB number ignores the alpha byte, so this one is opaque
        // although the top byte is 0.
        QTest::newRow("same colour") << QColor(0x336699) << QColor(0x336699) << 1.0;
        QTest::newRow("grey 767676 on white") << QColor(0x767676) << QColor(Qt::white) << 4.54;
        // Half-transparent black over white is the 50 % grey (3.98:1).
        QTest::newRow("translucent") << QColor::fromRgbF(0, 0, 0, 0.5f) << QColor(Qt::white) << 3.98;
    }
    void ratioMatchesKnownValues()
    {
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        QFETCH(double, expected);
        // The expected values are rounded to two decimals, hence the tolerance of 0.02.
        QVERIFY2(qAbs(Contrast::ratio(foreground, background) - expected) < 0.02,
                 qPrintable(QString::number(Contrast::ratio(foreground, background))));
    }

    // Builds one row per theme and colour pair. The row name starts with the theme, as in "dark:
    // hint on card", so a failure tells which theme to change.
    void themeTextRoles_data()
    {
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("minimum");

        // Where each role is drawn in the screens.
        const Pair pairs[] = {
            {"onSurface on background", &ThemeData::onSurface, &ThemeData::background},
            {"onSurface on card", &ThemeData::onSurface, &ThemeData::card},
            {"onSurface on surfaceVariant", &ThemeData::onSurface, &ThemeData::surfaceVariant},
            {"onSurfaceVariant on card", &ThemeData::onSurfaceVariant, &ThemeData::card},
            {"onSurfaceVariant on background", &ThemeData::onSurfaceVariant, &ThemeData::background},
            {"hint on card", &ThemeData::hint, &ThemeData::card},
            {"hint on background", &ThemeData::hint, &ThemeData::background},
            {"primary on card", &ThemeData::primary, &ThemeData::card},
            {"primary on background", &ThemeData::primary, &ThemeData::background},
            {"onPrimary on primary", &ThemeData::onPrimary, &ThemeData::primary},
            {"buttonForeground on buttonBackground", &ThemeData::buttonForeground, &ThemeData::buttonBackground},
            {"error on card", &ThemeData::error, &ThemeData::card},
            {"successText on successBottom", &ThemeData::successText, &ThemeData::successBottom},
            {"successText on card", &ThemeData::successText, &ThemeData::card},
            {"amberStrong on card", &ThemeData::amberStrong, &ThemeData::card},
        };
        const StylePair styles[] = {
            {"displayLarge", &ThemeData::displayLarge, &ThemeData::card},
            {"headlineMedium", &ThemeData::headlineMedium, &ThemeData::card},
            {"titleLarge on card", &ThemeData::titleLarge, &ThemeData::card},
            {"titleLarge on background", &ThemeData::titleLarge, &ThemeData::background},
            {"bodyLarge on card", &ThemeData::bodyLarge, &ThemeData::card},
            {"bodyLarge on background", &ThemeData::bodyLarge, &ThemeData::background},
            {"bodyMedium on card", &ThemeData::bodyMedium, &ThemeData::card},
            {"bodyMedium on background", &ThemeData::bodyMedium, &ThemeData::background},
            {"bodySmall on card", &ThemeData::bodySmall, &ThemeData::card},
            {"labelLarge on card", &ThemeData::labelLarge, &ThemeData::card},
        };
        // Both themes are temporaries that live until the loop ends; the rows hold copies of the
        // colours.
        for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
            const char *themeName = theme.dark ? "dark" : "light";
            for (const Pair &pair : pairs)
                QTest::addRow("%s: %s", themeName, pair.name)
                    << theme.*pair.foreground << theme.*pair.background << Contrast::kNormalText;
            for (const StylePair &pair : styles) {
                const TextStyle &style = theme.*pair.style;
                // Decided from the font's pixel size and weight, so making a style smaller or
                // lighter can move it to the minimum for normal text without any change here.
                const bool large = Contrast::isLargeText(style.font.pixelSize(), style.font.weight());
                QTest::addRow("%s: %s", themeName, pair.name)
                    << style.color << theme.*pair.background << (large ? Contrast::kLargeText : Contrast::kNormalText);
            }
            // The message bar's text is white.
            QTest::addRow("%s: message bar", themeName)
                << QColor(Qt::white) << theme.snackBackground << Contrast::kNormalText;
            // The page behind a modal dialog goes darker, in either theme.
            QTest::addRow("%s: scrim darkens", themeName)
                << Contrast::composite(theme.scrim, theme.background) << QColor(Qt::white) << 1.0;
        }
    }
    // Gets the two colours and the minimum from the row and needs no knowledge of the theme or
    // role.
    void themeTextRoles()
    {
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        QFETCH(double, minimum);
        const double ratio = Contrast::ratio(foreground, background);
        // The foreground is printed with its alpha, since a translucent text colour is blended
        // with the background before it is measured. The message gives both colours, the ratio
        // reached and the ratio needed.
        QVERIFY2(ratio >= minimum, qPrintable(QStringLiteral("%1 on %2: %3:1, needs %4:1")
                                                  .arg(foreground.name(QColor::HexArgb), background.name())
                                                  .arg(ratio, 0, 'f', 2)
                                                  .arg(minimum)));
    }

    // Lays the scrim over the page colour and compares luminance before and after. The comparison
    // is strict: a scrim that changes nothing fails, and a pure black page could not pass, as
    // nothing is darker.
    void scrimNeverLightensThePage()
    {
        for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
            const QColor veiled = Contrast::composite(theme.scrim, theme.background);
            QVERIFY(Contrast::luminance(veiled) < Contrast::luminance(theme.background));
        }
    }

    // The named swatches reach text contrast through readableOn on each theme's
    // card and page, and keep their colour where they already read.
    void swatchesAsText_data()
    {
        // Each swatch is tried on the card and on the page of its own theme.
        QTest::addColumn<QColor>("swatch");
        QTest::addColumn<QColor>("background");
        const QColor ThemeData::*swatches[] = {&ThemeData::success, &ThemeData::danger, &ThemeData::warning,
                                               &ThemeData::info, &ThemeData::teal, &ThemeData::purple,
                                               &ThemeData::deepPurple, &ThemeData::amber};
        for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
            // The number in the row name is the position in the list above, so "dark swatch 2 on
            // card" is warning. It goes up only after the second row, which gives both rows of a
            // swatch the same number.
            int i = 0;
            for (const auto swatch : swatches) {
                QTest::addRow("%s swatch %d on card", theme.dark ? "dark" : "light", i) << theme.*swatch << theme.card;
                QTest::addRow("%s swatch %d on background", theme.dark ? "dark" : "light", i++)
                    << theme.*swatch << theme.background;
            }
        }
    }
    // Checks three promises of readableOn: the result is readable, a colour that already reads is
    // returned unchanged, and the hue stays within 12 degrees. The hue is compared only above a
    // saturation of 40 out of 255, because in near-greys it means little and small rounding moves
    // it far.
    void swatchesAsText()
    {
        QFETCH(QColor, swatch);
        QFETCH(QColor, background);
        const QColor ink = Contrast::readableOn(swatch, background);
        QVERIFY(Contrast::ratio(ink, background) >= Contrast::kNormalText);
        if (Contrast::ratio(swatch, background) >= Contrast::kNormalText)
            QCOMPARE(ink, swatch);
        // Still the same hue family: a lighter or darker shade, not another colour.
        if (swatch.hslSaturation() > 40)
            QVERIFY2(qAbs(ink.hslHue() - swatch.hslHue()) <= 12, qPrintable(ink.name()));
    }
};

// No application object is created, so a test that needs an event loop or a window would need
// another main macro.
QTEST_APPLESS_MAIN(TestContrast)

#include "tst_contrast.moc"
