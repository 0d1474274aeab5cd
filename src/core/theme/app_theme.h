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

namespace AppTheme {
ThemeData lightTheme();
ThemeData darkTheme();
} // namespace AppTheme
