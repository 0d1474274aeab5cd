#include "core/theme/app_theme.h"

#include "core/theme/fonts.h"

namespace {

constexpr QRgb kSeed = 0xFF1E3A8A;

TextStyle style(const QFont &font, QRgb color)
{
    return {font, QColor::fromRgba(color)};
}

QColor blend(const QColor &from, const QColor &to, qreal t)
{
    if (!from.isValid() || !to.isValid())
        return t < 0.5 ? from : to;
    const auto mix = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

TextStyle blend(const TextStyle &from, const TextStyle &to, qreal t)
{
    return {to.font, blend(from.color, to.color, t)};
}

} // namespace

ThemeData ThemeData::lerp(const ThemeData &from, const ThemeData &to, qreal t)
{
    if (t <= 0)
        return from;
    if (t >= 1)
        return to;
    ThemeData mixed = to;
    mixed.primary = blend(from.primary, to.primary, t);
    mixed.onPrimary = blend(from.onPrimary, to.onPrimary, t);
    mixed.primaryContainer = blend(from.primaryContainer, to.primaryContainer, t);
    mixed.secondary = blend(from.secondary, to.secondary, t);
    mixed.background = blend(from.background, to.background, t);
    mixed.surface = blend(from.surface, to.surface, t);
    mixed.surfaceVariant = blend(from.surfaceVariant, to.surfaceVariant, t);
    mixed.onSurface = blend(from.onSurface, to.onSurface, t);
    mixed.onSurfaceVariant = blend(from.onSurfaceVariant, to.onSurfaceVariant, t);
    mixed.outline = blend(from.outline, to.outline, t);
    mixed.outlineVariant = blend(from.outlineVariant, to.outlineVariant, t);
    mixed.error = blend(from.error, to.error, t);
    mixed.card = blend(from.card, to.card, t);
    mixed.cardShadow = blend(from.cardShadow, to.cardShadow, t);
    mixed.buttonBackground = blend(from.buttonBackground, to.buttonBackground, t);
    mixed.buttonForeground = blend(from.buttonForeground, to.buttonForeground, t);
    mixed.defaultButtonColor = blend(from.defaultButtonColor, to.defaultButtonColor, t);
    mixed.displayLarge = blend(from.displayLarge, to.displayLarge, t);
    mixed.headlineMedium = blend(from.headlineMedium, to.headlineMedium, t);
    mixed.titleLarge = blend(from.titleLarge, to.titleLarge, t);
    mixed.bodyLarge = blend(from.bodyLarge, to.bodyLarge, t);
    mixed.bodyMedium = blend(from.bodyMedium, to.bodyMedium, t);
    mixed.bodySmall = blend(from.bodySmall, to.bodySmall, t);
    mixed.labelLarge = blend(from.labelLarge, to.labelLarge, t);
    return mixed;
}

namespace AppTheme {

// Roles the design does not fix come from the tonal palettes of the navy seed
// (tone 40/90 and friends in light, 80/30 in dark).
ThemeData lightTheme()
{
    ThemeData theme;
    theme.dark = false;
    theme.seed = QColor::fromRgba(kSeed);
    theme.primary = QColor::fromRgba(0xFF1E3A8A);
    theme.onPrimary = Qt::white;
    theme.primaryContainer = QColor::fromRgba(0xFFDBE1FF);
    theme.secondary = QColor::fromRgba(0xFFF59E0B);
    theme.background = QColor::fromRgba(0xFFF0F4F8);
    theme.surface = Qt::white;
    theme.surfaceVariant = QColor::fromRgba(0xFFE2E2EC);
    theme.onSurface = QColor::fromRgba(0xFF1B1B21);
    theme.onSurfaceVariant = QColor::fromRgba(0xFF45464F);
    theme.outline = QColor::fromRgba(0xFF767680);
    theme.outlineVariant = QColor::fromRgba(0xFFC6C5D0);
    theme.error = QColor::fromRgba(0xFFBA1A1A);
    theme.card = Qt::white;
    theme.cardShadow = QColor::fromRgbF(0, 0, 0, 0.04f);
    theme.buttonBackground = QColor::fromRgba(0xFF1E3A8A);
    theme.buttonForeground = Qt::white;
    theme.buttonFont = Fonts::body(16, QFont::DemiBold);
    theme.defaultButtonColor = QColor::fromRgba(0xFF1E3A8A);
    theme.displayLarge = style(Fonts::heading(32, QFont::Bold), 0xFF1E293B);
    theme.headlineMedium = style(Fonts::heading(24, QFont::DemiBold), 0xFF1E293B);
    theme.titleLarge = style(Fonts::heading(20, QFont::DemiBold), 0xFF1E293B);
    theme.bodyLarge = style(Fonts::body(16), 0xFF1E293B);
    theme.bodyMedium = style(Fonts::body(14), 0xFF64748B);
    theme.bodySmall = style(Fonts::body(12), 0xFF45464F);
    theme.labelLarge = style(Fonts::body(14, QFont::Medium), 0xFF1B1B21);
    return theme;
}

ThemeData darkTheme()
{
    ThemeData theme;
    theme.dark = true;
    theme.seed = QColor::fromRgba(kSeed);
    theme.primary = QColor::fromRgba(0xFF60A5FA);
    theme.onPrimary = QColor::fromRgba(0xFF0B2A66);
    theme.primaryContainer = QColor::fromRgba(0xFF2B4488);
    theme.secondary = QColor::fromRgba(0xFFF59E0B);
    theme.background = QColor::fromRgba(0xFF0F172A);
    theme.surface = QColor::fromRgba(0xFF1E293B);
    theme.surfaceVariant = QColor::fromRgba(0xFF45464F);
    theme.onSurface = QColor::fromRgba(0xFFE4E1E9);
    theme.onSurfaceVariant = QColor::fromRgba(0xFFC6C5D0);
    theme.outline = QColor::fromRgba(0xFF90909A);
    theme.outlineVariant = QColor::fromRgba(0xFF45464F);
    theme.error = QColor::fromRgba(0xFFFFB4AB);
    theme.card = QColor::fromRgba(0xFF1E293B);
    theme.cardShadow = QColor::fromRgbF(0, 0, 0, 0.20f);
    theme.buttonBackground = QColor::fromRgba(0xFF3B82F6);
    theme.buttonForeground = Qt::white;
    theme.buttonFont = Fonts::body(16, QFont::DemiBold);
    theme.defaultButtonColor = QColor(); // the dark theme sets none
    theme.displayLarge = style(Fonts::heading(32, QFont::Bold), 0xFFFFFFFF);
    theme.headlineMedium = style(Fonts::heading(24, QFont::DemiBold), 0xFFFFFFFF);
    theme.titleLarge = style(Fonts::heading(20, QFont::DemiBold), 0xFFFFFFFF);
    theme.bodyLarge = style(Fonts::body(16), 0xFFE2E8F0);
    theme.bodyMedium = style(Fonts::body(14), 0xFF94A3B8);
    theme.bodySmall = style(Fonts::body(12), 0xFFC6C5D0);
    theme.labelLarge = style(Fonts::body(14, QFont::Medium), 0xFFE4E1E9);
    return theme;
}

} // namespace AppTheme
