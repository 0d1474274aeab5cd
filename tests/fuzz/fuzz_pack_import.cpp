// The built-in pack importer's reading of a textbook file. The first byte
// picks words, phrases or sentences; the rest is the file.

#include "core/database/builtin_import.h"

#include <cstdint>
#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const auto content = BuiltinImport::Content(data[0] % 3);
    // Each table's column count; a row of any other length would bind wrongly.
    const qsizetype columns[] = {27, 24, 30};
    const QByteArray json(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    try {
        for (const QVariantList &row : BuiltinImport::textbookRows(json, content, QStringLiteral("fltrp_fuzz"))) {
            if (row.size() != columns[int(content)])
                std::abort();
        }
    } catch (const std::exception &) {
        // A file refused with a message is the expected end of bad input.
    }
    return 0;
}
