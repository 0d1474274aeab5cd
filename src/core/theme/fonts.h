#pragma once

#include <QFont>
#include <QString>

// The two families of the design, with CJK and emoji fallbacks behind each.
namespace Fonts {

inline const QString kHeading = QStringLiteral("Outfit");
inline const QString kBody = QStringLiteral("Inter");

// Registers the bundled fonts and sets the application's default font.
void install();

// A font of the heading or body family with the fallback list set.
QFont heading(qreal pixelSize, QFont::Weight weight);
QFont body(qreal pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace Fonts
