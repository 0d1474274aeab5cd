#pragma once

#include <QColor>

// Contrast of text against what it is drawn on, in the terms of the WCAG
// (relative luminance of sRGB, ratio 1..21).
namespace Contrast {

inline constexpr double kNormalText = 4.5;
inline constexpr double kLargeText = 3.0;

double luminance(const QColor &colour);
// A translucent foreground is first laid over the (opaque) background.
double ratio(const QColor &foreground, const QColor &background);
QColor composite(const QColor &foreground, const QColor &background);
// The same colour, mixed toward white (on dark) or black (on light) just as far
// as it takes to reach `minimum` against `background`; unchanged when it already does.
QColor readableOn(const QColor &ink, const QColor &background, double minimum = kNormalText);
// WCAG's large text: 24 px, or 18.66 px in bold.
bool isLargeText(qreal pixelSize, int weight);

} // namespace Contrast
