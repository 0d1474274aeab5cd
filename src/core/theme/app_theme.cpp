/*
 * Builds the light and dark themes as complete ThemeData values and blends between two themes for
 * a gradual change. Each builder fills a fresh struct from literal colours and from fonts made in
 * Fonts; the swatches common to both come from one helper, after which a theme may replace single
 * ones. ThemeData::lerp mixes two finished themes field by field, so a new colour has to be set in
 * both builders and added there too. Category colours stand apart and do not depend on the theme.
 */
#include "core/theme/app_theme.h"

#include "core/theme/fonts.h"

#include <QHash>

namespace {

// Only stored in the themes' seed field: no colour here is computed from it, so a new value would
// not shift the other roles.
constexpr QRgb kSeed = 0xFF1E3A8A;

TextStyle style(const QFont &font, QRgb color)
{
    // fromRgba keeps the top byte as alpha; QColor's plain QRgb constructor would drop it and make
    // the colour opaque.
    return {font, QColor::fromRgba(color)};
}

QColor blend(const QColor &from, const QColor &to, qreal t)
{
    // An invalid colour has no channels worth mixing, so the result switches halfway. Going from
    // light to dark, defaultButtonColor stays navy below t 0.5 and is invalid from 0.5 on.
    if (!from.isValid() || !to.isValid())
        return t < 0.5 ? from : to;
    // Straight interpolation of each channel, alpha included: the page's red goes from 240 in
    // light to 15 in dark, so t 0.25 gives 240 - 225 * 0.25, about 184.
    const auto mix = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

TextStyle blend(const TextStyle &from, const TextStyle &to, qreal t)
{
    // Fonts are not mixed, so the new one applies from the first step. The builders give each role
    // the same font in both themes, so between them only the colour moves.
    return {to.font, blend(from.color, to.color, t)};
}

// The swatches that read the same on light and dark backgrounds.
void setFixedColours(ThemeData &theme)
{
    theme.success = QColor::fromRgba(Palette::green);
    theme.danger = QColor::fromRgba(Palette::red);
    theme.warning = QColor::fromRgba(Palette::orange);
    theme.info = QColor::fromRgba(Palette::blue);
    theme.teal = QColor::fromRgba(Palette::teal);
    theme.purple = QColor::fromRgba(Palette::purple);
    theme.deepPurple = QColor::fromRgba(Palette::deepPurple);
    theme.amber = QColor::fromRgba(Palette::amber);
    theme.hint = QColor::fromRgba(Palette::grey);
}

} // namespace

ThemeData ThemeData::lerp(const ThemeData &from, const ThemeData &to, qreal t)
{
    // The ends return the theme untouched, so a finished change compares equal to its target, and
    // a t outside 0..1 never reaches the blends, where it could push a channel out of range.
    if (t <= 0)
        return from;
    if (t >= 1)
        return to;
    // Starting from the target means that what is not blended below, such as dark, the radii and
    // buttonFont, jumps at once: at t 0.1 from light to dark, dark is already true while the page
    // is still nine tenths light. A colour left out below would jump too.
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
    mixed.success = blend(from.success, to.success, t);
    mixed.danger = blend(from.danger, to.danger, t);
    mixed.warning = blend(from.warning, to.warning, t);
    mixed.info = blend(from.info, to.info, t);
    mixed.teal = blend(from.teal, to.teal, t);
    mixed.purple = blend(from.purple, to.purple, t);
    mixed.deepPurple = blend(from.deepPurple, to.deepPurple, t);
    mixed.amber = blend(from.amber, to.amber, t);
    mixed.amberStrong = blend(from.amberStrong, to.amberStrong, t);
    mixed.hint = blend(from.hint, to.hint, t);
    mixed.inactive = blend(from.inactive, to.inactive, t);
    mixed.divider = blend(from.divider, to.divider, t);
    mixed.hairline = blend(from.hairline, to.hairline, t);
    mixed.raisedTop = blend(from.raisedTop, to.raisedTop, t);
    mixed.raisedBottom = blend(from.raisedBottom, to.raisedBottom, t);
    mixed.successBorder = blend(from.successBorder, to.successBorder, t);
    mixed.successBottom = blend(from.successBottom, to.successBottom, t);
    mixed.successText = blend(from.successText, to.successText, t);
    mixed.snackBackground = blend(from.snackBackground, to.snackBackground, t);
    mixed.barShadow = blend(from.barShadow, to.barShadow, t);
    mixed.scrim = blend(from.scrim, to.scrim, t);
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
    // cardElevation, cardRadius and buttonRadius are set by neither builder and keep the defaults
    // from the struct: 2, 16 and 30.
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
    // The navy of primary again, as is defaultButtonColor; they are separate literals, so a change
    // to primary has to be repeated here.
    theme.buttonBackground = QColor::fromRgba(0xFF1E3A8A);
    theme.buttonForeground = Qt::white;
    theme.buttonFont = Fonts::body(16, QFont::DemiBold);
    theme.defaultButtonColor = QColor::fromRgba(0xFF1E3A8A);
    // Has to come before hint is set, since it writes the palette's grey there and would undo the
    // darker one.
    setFixedColours(theme);
    // The palette's grey is too faint for text on the light page.
    theme.hint = QColor::fromRgba(0xFF6E6E6E);
    theme.amberStrong = QColor::fromRgba(0xFFB45309);
    theme.inactive = QColor::fromRgba(0xFFBDBDBD);
    theme.divider = QColor::fromRgba(0xFFE5E7EB);
    theme.hairline = QColor::fromRgba(0xFFE0E0E0);
    theme.raisedTop = Qt::white;
    theme.raisedBottom = QColor::fromRgba(0xFFF8FAFC);
    theme.successBorder = QColor::fromRgba(0xFFDCFCE7);
    theme.successBottom = QColor::fromRgba(0xFFF0FDF4);
    theme.successText = QColor::fromRgba(0xFF2E7D32);
    theme.snackBackground = QColor::fromRgba(0xFF323232);
    // The top byte is the alpha: 0x14 is 20 of 255, about 8% black, and 0x66 below is 40%.
    theme.barShadow = QColor::fromRgba(0x14000000);
    theme.scrim = QColor::fromRgba(0x66000000);
    theme.displayLarge = style(Fonts::heading(32, QFont::Bold), 0xFF1E293B);
    theme.headlineMedium = style(Fonts::heading(24, QFont::DemiBold), 0xFF1E293B);
    theme.titleLarge = style(Fonts::heading(20, QFont::DemiBold), 0xFF1E293B);
    theme.bodyLarge = style(Fonts::body(16), 0xFF1E293B);
    theme.bodyMedium = style(Fonts::body(14), 0xFF5E6E84);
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
    // Not the dark primary: white text reaches about 5.2:1 on this blue but only about 2.5:1 on
    // primary, which is paired with a dark onPrimary.
    theme.buttonBackground = QColor::fromRgba(0xFF2563EB);
    theme.buttonForeground = Qt::white;
    theme.buttonFont = Fonts::body(16, QFont::DemiBold);
    theme.defaultButtonColor = QColor(); // the dark theme sets none
    setFixedColours(theme);
    theme.amberStrong = QColor::fromRgba(0xFFFFCA28);
    theme.inactive = QColor::fromRgba(0xFFBDBDBD);
    // Translucent white lightens what lies beneath: on the card, red 30 becomes 30 + 225 * 0.12 =
    // 57.
    theme.divider = QColor::fromRgbF(1, 1, 1, 0.12f);
    theme.hairline = QColor::fromRgbF(1, 1, 1, 0.18f);
    // The gradient runs from the card colour to the page colour, so its two ends have to follow a
    // change there.
    theme.raisedTop = QColor::fromRgba(0xFF1E293B);
    theme.raisedBottom = QColor::fromRgba(0xFF0F172A);
    theme.successBorder = QColor::fromRgba(0x4010B981);
    theme.successBottom = QColor::fromRgba(0xFF064E3B);
    theme.successText = QColor::fromRgba(0xFF81C784);
    theme.snackBackground = QColor::fromRgba(0xFF424242);
    theme.barShadow = QColor::fromRgba(0x40000000);
    // Darker than the page, never lighter: a light veil would wash the dark theme out.
    theme.scrim = QColor::fromRgba(0x99000000);
    theme.displayLarge = style(Fonts::heading(32, QFont::Bold), 0xFFFFFFFF);
    theme.headlineMedium = style(Fonts::heading(24, QFont::DemiBold), 0xFFFFFFFF);
    theme.titleLarge = style(Fonts::heading(20, QFont::DemiBold), 0xFFFFFFFF);
    theme.bodyLarge = style(Fonts::body(16), 0xFFE2E8F0);
    theme.bodyMedium = style(Fonts::body(14), 0xFF94A3B8);
    theme.bodySmall = style(Fonts::body(12), 0xFFC6C5D0);
    theme.labelLarge = style(Fonts::body(14, QFont::Medium), 0xFFE4E1E9);
    return theme;
}

QColor categoryColor(const QString &categoryId)
{
    // Built on the first call and kept. The match is exact, so "OP" or an empty id falls through
    // to navy.
    static const QHash<QString, QRgb> colours{
        {QStringLiteral("op"), 0xFFB45309}, {QStringLiteral("gt"), 0xFF166534}, {QStringLiteral("pt"), 0xFFA16207},
        {QStringLiteral("qg"), 0xFF1E40AF}, {QStringLiteral("qo"), 0xFF7C3AED},
    };
    return QColor::fromRgba(colours.value(categoryId, Palette::navy));
}

} // namespace AppTheme
