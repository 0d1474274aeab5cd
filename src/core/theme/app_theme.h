#pragma once

#include <QColor>
#include <QFont>
#include <QtQml/qqmlregistration.h>

struct TextStyle
{
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(QColor color MEMBER color)

public:
    QFont font;
    QColor color;

    friend bool operator==(const TextStyle &, const TextStyle &) = default;
};

// Everything a screen takes from the active theme. Colours follow the tonal
// scheme of the navy seed; the fixed brand colours override it.
struct ThemeData
{
    Q_GADGET
    QML_VALUE_TYPE(themeData)
    Q_PROPERTY(bool dark MEMBER dark)
    Q_PROPERTY(QColor seed MEMBER seed)
    Q_PROPERTY(QColor primary MEMBER primary)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary)
    Q_PROPERTY(QColor primaryContainer MEMBER primaryContainer)
    Q_PROPERTY(QColor secondary MEMBER secondary)
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(QColor surface MEMBER surface)
    Q_PROPERTY(QColor surfaceVariant MEMBER surfaceVariant)
    Q_PROPERTY(QColor onSurface MEMBER onSurface)
    Q_PROPERTY(QColor onSurfaceVariant MEMBER onSurfaceVariant)
    Q_PROPERTY(QColor outline MEMBER outline)
    Q_PROPERTY(QColor outlineVariant MEMBER outlineVariant)
    Q_PROPERTY(QColor error MEMBER error)
    Q_PROPERTY(QColor card MEMBER card)
    Q_PROPERTY(QColor cardShadow MEMBER cardShadow)
    Q_PROPERTY(qreal cardElevation MEMBER cardElevation)
    Q_PROPERTY(qreal cardRadius MEMBER cardRadius)
    Q_PROPERTY(QColor buttonBackground MEMBER buttonBackground)
    Q_PROPERTY(QColor buttonForeground MEMBER buttonForeground)
    Q_PROPERTY(qreal buttonRadius MEMBER buttonRadius)
    Q_PROPERTY(QFont buttonFont MEMBER buttonFont)
    Q_PROPERTY(QColor defaultButtonColor MEMBER defaultButtonColor)
    Q_PROPERTY(QColor success MEMBER success)
    Q_PROPERTY(QColor danger MEMBER danger)
    Q_PROPERTY(QColor warning MEMBER warning)
    Q_PROPERTY(QColor info MEMBER info)
    Q_PROPERTY(QColor teal MEMBER teal)
    Q_PROPERTY(QColor purple MEMBER purple)
    Q_PROPERTY(QColor deepPurple MEMBER deepPurple)
    Q_PROPERTY(QColor amber MEMBER amber)
    Q_PROPERTY(QColor amberStrong MEMBER amberStrong)
    Q_PROPERTY(QColor hint MEMBER hint)
    Q_PROPERTY(QColor inactive MEMBER inactive)
    Q_PROPERTY(QColor divider MEMBER divider)
    Q_PROPERTY(QColor hairline MEMBER hairline)
    Q_PROPERTY(QColor raisedTop MEMBER raisedTop)
    Q_PROPERTY(QColor raisedBottom MEMBER raisedBottom)
    Q_PROPERTY(QColor successBorder MEMBER successBorder)
    Q_PROPERTY(QColor successBottom MEMBER successBottom)
    Q_PROPERTY(QColor successText MEMBER successText)
    Q_PROPERTY(QColor snackBackground MEMBER snackBackground)
    Q_PROPERTY(QColor barShadow MEMBER barShadow)
    Q_PROPERTY(QColor scrim MEMBER scrim)
    Q_PROPERTY(TextStyle displayLarge MEMBER displayLarge)
    Q_PROPERTY(TextStyle headlineMedium MEMBER headlineMedium)
    Q_PROPERTY(TextStyle titleLarge MEMBER titleLarge)
    Q_PROPERTY(TextStyle bodyLarge MEMBER bodyLarge)
    Q_PROPERTY(TextStyle bodyMedium MEMBER bodyMedium)
    Q_PROPERTY(TextStyle bodySmall MEMBER bodySmall)
    Q_PROPERTY(TextStyle labelLarge MEMBER labelLarge)

public:
    bool dark = false;
    QColor seed;
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor secondary;
    QColor background;
    QColor surface;
    QColor surfaceVariant;
    QColor onSurface;
    QColor onSurfaceVariant;
    QColor outline;
    QColor outlineVariant;
    QColor error;
    QColor card;
    QColor cardShadow;
    qreal cardElevation = 2;
    qreal cardRadius = 16;
    QColor buttonBackground;
    QColor buttonForeground;
    qreal buttonRadius = 30;
    QFont buttonFont;
    QColor defaultButtonColor; // invalid where the theme sets none
    // Named colours for what screens draw beyond the tonal roles.
    QColor success; // right answers, done states
    QColor danger; // wrong answers, failures
    QColor warning; // "blurry", nudges
    QColor info; // listening, word tasks
    QColor teal; // phrases
    QColor purple; // sentences, spelling
    QColor deepPurple; // AI practice
    QColor amber; // AI sparkle, stars
    QColor amberStrong; // amber text on the card
    QColor hint; // secondary grey text and icons
    QColor inactive; // switched-off dots
    QColor divider; // thin separators and tracks
    QColor hairline; // sheet handles and light rules
    QColor raisedTop; // top of a raised card's gradient
    QColor raisedBottom; // bottom of a raised card's gradient
    QColor successBorder; // border of a done card
    QColor successBottom; // bottom of a done card's gradient
    QColor successText; // green text on a done card
    QColor snackBackground; // message bar
    QColor barShadow; // shadow above the tab bar
    QColor scrim; // dims the window behind a modal dialog or sheet
    TextStyle displayLarge;
    TextStyle headlineMedium;
    TextStyle titleLarge;
    TextStyle bodyLarge;
    TextStyle bodyMedium;
    TextStyle bodySmall;
    TextStyle labelLarge;

    // The theme `t` of the way from `from` to `to` (0..1): colours blend, the
    // rest is taken from `to`.
    static ThemeData lerp(const ThemeData &from, const ThemeData &to, qreal t);

    friend bool operator==(const ThemeData &, const ThemeData &) = default;
};

// The text sizes screens use, in logical pixels, by role.
struct TextSizes
{
    Q_GADGET
    QML_VALUE_TYPE(textSizes)
    Q_PROPERTY(int tiny MEMBER tiny CONSTANT)
    Q_PROPERTY(int caption MEMBER caption CONSTANT)
    Q_PROPERTY(int small MEMBER small CONSTANT)
    Q_PROPERTY(int note MEMBER note CONSTANT)
    Q_PROPERTY(int body MEMBER body CONSTANT)
    Q_PROPERTY(int button MEMBER button CONSTANT)
    Q_PROPERTY(int subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(int title MEMBER title CONSTANT)
    Q_PROPERTY(int titleLarge MEMBER titleLarge CONSTANT)
    Q_PROPERTY(int headline MEMBER headline CONSTANT)
    Q_PROPERTY(int headlineLarge MEMBER headlineLarge CONSTANT)
    Q_PROPERTY(int display MEMBER display CONSTANT)
    Q_PROPERTY(int displayLarge MEMBER displayLarge CONSTANT)
    Q_PROPERTY(int hero MEMBER hero CONSTANT)

public:
    int tiny = 10;          // key caps
    int caption = 11;       // section labels in capitals
    int small = 12;         // badges, footnotes
    int note = 13;          // secondary lines, hints
    int body = 14;
    int button = 15;        // buttons and list rows
    int subtitle = 16;
    int title = 18;         // meanings, card titles
    int titleLarge = 20;
    int headline = 22;
    int headlineLarge = 24;
    int display = 28;       // the word on a card
    int displayLarge = 32;
    int hero = 48;          // emoji and big figures
};

// Fixed colours of the brand and of the material palette, shared by the
// themes and by the view-models that hand colours to screens.
namespace Palette {
inline constexpr QRgb green = 0xFF4CAF50;
inline constexpr QRgb red = 0xFFF44336;
inline constexpr QRgb orange = 0xFFFF9800;
inline constexpr QRgb blue = 0xFF2196F3;
inline constexpr QRgb teal = 0xFF009688;
inline constexpr QRgb purple = 0xFF9C27B0;
inline constexpr QRgb deepPurple = 0xFF673AB7;
inline constexpr QRgb amber = 0xFFFFC107;
inline constexpr QRgb grey = 0xFF9E9E9E;
inline constexpr QRgb navy = 0xFF1E3A8A;
} // namespace Palette

namespace AppTheme {
ThemeData lightTheme();
ThemeData darkTheme();
// The colour of a word category ("op", "gt", "pt", "qg", "qo"); navy for any other.
QColor categoryColor(const QString &categoryId);
} // namespace AppTheme
