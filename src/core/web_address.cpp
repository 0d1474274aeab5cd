#include "core/web_address.h"

namespace {

std::optional<QUrl> withScheme(const QString &text, bool plainHttpToo)
{
    // Blanks, control characters and backslashes would let the shown text
    // differ from what a browser opens.
    for (const QChar c : text) {
        if (c.isSpace() || c == u'\\' || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return std::nullopt;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme(); // QUrl keeps schemes in lower case
    if (scheme != u"https" && !(plainHttpToo && scheme == u"http"))
        return std::nullopt;
    // "https://trusted.example@elsewhere.example" reads as one host and opens another.
    const qsizetype authorityStart = text.indexOf(u"//") + 2;
    qsizetype authorityEnd = authorityStart;
    while (authorityEnd < text.size() && text[authorityEnd] != u'/' && text[authorityEnd] != u'?'
           && text[authorityEnd] != u'#')
        ++authorityEnd;
    if (authorityStart < 2 || QStringView(text).mid(authorityStart, authorityEnd - authorityStart).contains(u'@'))
        return std::nullopt;
    return url;
}

} // namespace

std::optional<QUrl> WebAddress::secureDownload(const QString &text)
{
    return withScheme(text, false);
}

std::optional<QUrl> WebAddress::browsable(const QString &text)
{
    return withScheme(text, true);
}
