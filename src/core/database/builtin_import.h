#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>

// The reading half of the built-in pack import, without a database: what one
// textbook file gives. The import writes these rows; tests and the fuzzer
// reach the parsing through here.
namespace BuiltinImport {

enum class Content { Words, Phrases, Sentences };

// The rows of one textbook file ({"words": [...]} or the bare array), in file
// order and in the column order of the content's table; an entry without an
// id or its text gives no row. Throws std::runtime_error for a file that
// cannot be imported as it stands.
QList<QVariantList> textbookRows(const QByteArray &json, Content content, const QString &packId);

// The fingerprint of a built-in pack's shipped files (written by the build);
// empty for a pack that is not built in.
QString revision(const QString &packId);

} // namespace BuiltinImport
