/*
 * Measures how well one colour stands out on another and shifts an ink until it is readable. ratio
 * flattens a translucent foreground with composite, then compares the luminance of both;
 * readableOn calls ratio repeatedly to search for the smallest shift that passes.
 */
#include "core/theme/contrast.h"

#include <QFont>

#include <cmath>

namespace Contrast {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Keeps the alpha of `from`, so translucent ink stays translucent.
QColor mix(const QColor &from, const QColor &to, double t)
{
    const auto m = [t](double a, double b) { return a + (b - a) * t; };
    return QColor::fromRgbF(float(m(from.redF(), to.redF())), float(m(from.greenF(), to.greenF())),
                            float(m(from.blueF(), to.blueF())), float(from.alphaF()));
}

} // namespace

double luminance(const QColor &colour)
{
    const QColor c = colour.toRgb();
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

QColor composite(const QColor &foreground, const QColor &background)
{
    const QColor fg = foreground.toRgb();
    const QColor bg = background.toRgb();
    const double a = fg.alphaF();
    return QColor::fromRgbF(float(fg.redF() * a + bg.redF() * (1 - a)), float(fg.greenF() * a + bg.greenF() * (1 - a)),
                            float(fg.blueF() * a + bg.blueF() * (1 - a)));
}

double ratio(const QColor &foreground, const QColor &background)
{
    const double a = luminance(composite(foreground, background));
    const double b = luminance(background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The 0.18 below is about where white and black contrast equally: 1.05 / 0.23 and 0.23 / 0.05 are
// both near 4.6, so opaque ink can reach the default 4.5 on any opaque background.
QColor readableOn(const QColor &ink, const QColor &background, double minimum)
{
    if (!ink.isValid() || !background.isValid() || ratio(ink, background) >= minimum)
        return ink;
    // Toward the end of the scale that lies away from the background.
    const QColor target = luminance(background) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
    double low = 0;
    double high = 1;
    // The ratio grows with t, so a short bisection finds the least change.
    for (int i = 0; i < 20; ++i) {
        const double t = (low + high) / 2;
        if (ratio(mix(ink, target, t), background) >= minimum)
            high = t;
        else
            low = t;
    }
    // high is the last t that passed, or 1 if none did, which gives full white or black even when
    // the minimum is out of reach.
    return mix(ink, target, high);
}

bool isLargeText(qreal pixelSize, int weight)
{
    return pixelSize >= 24 || (pixelSize >= 18.66 && weight >= QFont::Bold);
}

} // namespace Contrast
