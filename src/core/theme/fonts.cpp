/*
 * Loads the bundled fonts and makes the heading and body fonts with shared fallbacks. install
 * needs a QGuiApplication to exist and belongs before the first text is drawn, as it registers
 * font files that the other functions only refer to by family name.
 */
#include "core/theme/fonts.h"

#include "core/log.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>

namespace Fonts {

namespace {

QStringList familiesWithFallbacks(const QString &family)
{
    // Order matters: a glyph the first family lacks is looked for in the next.
    return {family, QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Color Emoji")};
}

QFont make(const QString &family, qreal pixelSize, QFont::Weight weight)
{
    QFont font(family);
    font.setFamilies(familiesWithFallbacks(family));
    // Sizes are logical pixels, as on the phone-sized layouts the screens follow.
    font.setPixelSize(qRound(pixelSize));
    font.setWeight(weight);
    return font;
}

} // namespace

void install()
{
    QDirIterator it(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf")}, QDir::Files, QDirIterator::Subdirectories);
    int loaded = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        // A font that fails to load is logged and skipped; the rest still load.
        if (QFontDatabase::addApplicationFont(file) < 0)
            qCWarning(lcTheme).noquote() << "Cannot load font" << file;
        else
            ++loaded;
    }
    if (loaded == 0)
        qCWarning(lcTheme) << "Outfit is not bundled; headings use the default font";
    QGuiApplication::setFont(body(14));
}

QFont heading(qreal pixelSize, QFont::Weight weight)
{
    return make(kHeading, pixelSize, weight);
}

QFont body(qreal pixelSize, QFont::Weight weight)
{
    return make(kBody, pixelSize, weight);
}

} // namespace Fonts
