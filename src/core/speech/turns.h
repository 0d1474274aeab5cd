#pragma once

#include <QString>

// Two-speaker examples are written "A: … B: …" (Chinese "A：…B：…"). A card
// shows each turn on its own line; speech reads the words, not the letters.
namespace Turns {

// The text with every turn after the first on a new line; other text unchanged.
QString shown(const QString &text);
// The text without its turn marks; other text unchanged.
QString spoken(const QString &text);

} // namespace Turns
