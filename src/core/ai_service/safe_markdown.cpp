#include "core/ai_service/safe_markdown.h"

#include <QList>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// How far an image's brackets and address or a tag may reach. Anything longer
// is left to the escaping pass, and the work stays close to linear.
constexpr qsizetype kMaxReach = 512;
// Images inside the alt text of images, rewritten this deep; deeper ones are escaped.
constexpr int kMaxNesting = 8;

bool isAsciiPunctuation(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x21 && u <= 0x2F) || (u >= 0x3A && u <= 0x40) || (u >= 0x5B && u <= 0x60)
           || (u >= 0x7B && u <= 0x7E);
}

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Shown exactly as written: every ASCII punctuation mark escaped, line breaks as blanks.
QString literal(QStringView text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (c == u'\n') {
            out += u' ';
            continue;
        }
        if (isAsciiPunctuation(c))
            out += u'\\';
        out += c;
    }
    return out;
}

// ---------------------------------------------------------------- code blocks

struct Fence
{
    QChar mark;
    qsizetype length = 0;
    qsizetype indent = 0;
    QStringView info;
};

qsizetype leadingSpaces(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && i < 4 && line[i] == u' ')
        ++i;
    return i;
}

std::optional<Fence> fenceOpening(QStringView line)
{
    const qsizetype indent = leadingSpaces(line);
    if (indent > 3 || indent >= line.size() || (line[indent] != u'`' && line[indent] != u'~'))
        return std::nullopt;
    const QChar mark = line[indent];
    qsizetype end = indent;
    while (end < line.size() && line[end] == mark)
        ++end;
    const QStringView info = line.mid(end).trimmed();
    if (end - indent < 3 || (mark == u'`' && info.contains(u'`')))
        return std::nullopt;
    return Fence{mark, end - indent, indent, info};
}

bool closesFence(QStringView line, const Fence &fence)
{
    const qsizetype indent = leadingSpaces(line);
    if (indent > 3)
        return false;
    qsizetype end = indent;
    while (end < line.size() && line[end] == fence.mark)
        ++end;
    return end - indent >= fence.length && line.mid(end).trimmed().isEmpty();
}

// The info word kept on a fence when it names a language plainly.
QString language(QStringView info)
{
    const qsizetype blank = info.indexOf(u' ');
    const QStringView word = blank < 0 ? info : info.left(blank);
    if (word.isEmpty() || word.size() > 32)
        return {};
    for (const QChar c : word) {
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != u'_' && c != u'+' && c != u'#' && c != u'.'
            && c != u'-')
            return {};
    }
    return word.toString();
}

// Written with a fence of its own, longer than any run of backticks inside and
// after a blank line, so that nothing before or inside can end it early.
void appendCodeBlock(QString &out, const Fence &fence, const QList<QStringView> &lines)
{
    qsizetype longest = 0;
    for (const QStringView line : lines) {
        qsizetype run = 0;
        for (const QChar c : line) {
            run = c == u'`' ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    const QString ticks(std::max<qsizetype>(3, longest + 1), u'`');
    if (!out.isEmpty()) {
        if (!out.endsWith(u'\n'))
            out += u'\n';
        if (!out.endsWith(u"\n\n"))
            out += u'\n';
    }
    out += ticks + language(fence.info) + u'\n';
    for (const QStringView line : lines) {
        qsizetype strip = 0;
        while (strip < fence.indent && strip < line.size() && line[strip] == u' ')
            ++strip;
        out += line.mid(strip);
        out += u'\n';
    }
    out += ticks + u'\n';
}

// ---------------------------------------------------------------- images and tags

// Where a code span that opens at `at` ends, or the end of its opening run when it does not close.
qsizetype codeSpanEnd(QStringView s, qsizetype at)
{
    qsizetype run = at;
    while (run < s.size() && s[run] == u'`')
        ++run;
    const qsizetype length = run - at;
    const qsizetype limit = std::min(s.size(), run + kMaxReach);
    for (qsizetype i = run; i < limit;) {
        if (s[i] != u'`') {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < s.size() && s[end] == u'`')
            ++end;
        if (end - i == length)
            return end;
        i = end;
    }
    return run;
}

// Where an inline link target "(address "title")" that opens at `open` ends.
std::optional<qsizetype> inlineTargetEnd(QStringView s, qsizetype open)
{
    const qsizetype limit = std::min(s.size(), open + kMaxReach);
    qsizetype i = open + 1;
    const auto skipBlanks = [&] {
        while (i < limit && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n'))
            ++i;
    };
    skipBlanks();
    if (i < limit && s[i] == u'<') {
        for (++i; i < limit && s[i] != u'>' && s[i] != u'\n' && s[i] != u'<'; ++i) {
            if (s[i] == u'\\')
                ++i;
        }
        if (i >= limit || s[i] != u'>')
            return std::nullopt;
        ++i;
    } else {
        int parens = 0;
        while (i < limit) {
            const QChar c = s[i];
            if (c == u'\\' && i + 1 < limit) {
                i += 2;
                continue;
            }
            if (c.isSpace() || c.unicode() < 0x20 || (c == u')' && parens == 0))
                break;
            parens += c == u'(' ? 1 : c == u')' ? -1 : 0;
            ++i;
        }
    }
    skipBlanks();
    if (i < limit && (s[i] == u'"' || s[i] == u'\'' || s[i] == u'(')) {
        const QChar closer = s[i] == u'(' ? QChar(u')') : s[i];
        for (++i; i < limit && s[i] != closer; ++i) {
            if (s[i] == u'\\')
                ++i;
        }
        if (i >= limit)
            return std::nullopt;
        ++i;
        skipBlanks();
    }
    if (i < limit && s[i] == u')')
        return i + 1;
    return std::nullopt;
}

struct Image
{
    QStringView alt;
    qsizetype end;
};

// An image "![alt](address)", "![alt][label]", "![alt][]" or "![alt]" at `at`.
std::optional<Image> imageAt(QStringView s, qsizetype at)
{
    const qsizetype limit = std::min(s.size(), at + kMaxReach);
    qsizetype close = at + 2;
    for (int depth = 1; close < limit; ++close) {
        const QChar c = s[close];
        if (c == u'\\') {
            ++close;
            continue;
        }
        if (c == u'[')
            ++depth;
        else if (c == u']' && --depth == 0)
            break;
    }
    if (close >= limit)
        return std::nullopt;
    Image image{s.mid(at + 2, close - at - 2), close + 1};
    if (close + 1 < s.size() && s[close + 1] == u'(') {
        if (const auto end = inlineTargetEnd(s, close + 1))
            image.end = *end;
    } else if (close + 1 < s.size() && s[close + 1] == u'[') {
        const qsizetype labelLimit = std::min(s.size(), close + 2 + kMaxReach);
        qsizetype i = close + 2;
        for (; i < labelLimit && s[i] != u']' && s[i] != u'['; ++i) {
            if (s[i] == u'\\')
                ++i;
        }
        if (i < labelLimit && s[i] == u']')
            image.end = i + 1;
    }
    return image;
}

const QSet<QString> &knownElements()
{
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const char *name :
             {"a", "abbr", "address", "area", "article", "aside", "audio", "b", "base", "basefont", "bdi", "bdo",
              "big", "blockquote", "body", "br", "button", "canvas", "caption", "center", "cite", "code", "col",
              "colgroup", "dd", "del", "details", "dfn", "dialog", "dir", "div", "dl", "dt", "em", "embed",
              "fieldset", "figcaption", "figure", "font", "footer", "form", "frame", "frameset", "h1", "h2", "h3",
              "h4", "h5", "h6", "head", "header", "hr", "html", "i", "iframe", "image", "img", "input", "ins", "kbd",
              "label", "legend", "li", "link", "main", "map", "mark", "math", "menu", "meta", "meter", "nav",
              "nobr", "noscript", "object", "ol", "optgroup", "option", "p", "param", "picture", "pre", "q", "rp",
              "rt", "ruby", "s", "samp", "script", "section", "select", "small", "source", "span", "strike",
              "strong", "style", "sub", "summary", "sup", "svg", "table", "tbody", "td", "template", "textarea",
              "tfoot", "th", "thead", "title", "tr", "track", "tt", "u", "ul", "var", "video", "wbr", "xmp"})
            set.insert(QString::fromLatin1(name));
        return set;
    }();
    return names;
}

struct Tag
{
    QString replacement;
    qsizetype end;
};

// A comment, or an opening or closing tag of a known HTML element, at `at`.
std::optional<Tag> tagAt(QStringView s, qsizetype at)
{
    const qsizetype limit = std::min(s.size(), at + kMaxReach);
    const QStringView reach = s.left(limit);
    if (reach.mid(at).startsWith(u"<!--")) {
        const qsizetype end = reach.indexOf(u"-->", at + 4);
        if (end < 0)
            return std::nullopt;
        return Tag{QString(), end + 3};
    }
    qsizetype i = at + 1;
    const bool closing = i < limit && s[i] == u'/';
    if (closing)
        ++i;
    const qsizetype nameStart = i;
    while (i < limit && (isAsciiLetter(s[i]) || (i > nameStart && (isAsciiDigit(s[i]) || s[i] == u'-'))))
        ++i;
    const QString name = s.mid(nameStart, i - nameStart).toString().toLower();
    if (!knownElements().contains(name))
        return std::nullopt;

    QString alt;
    bool selfClosing = false;
    while (true) {
        const qsizetype blanksFrom = i;
        while (i < limit && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n'))
            ++i;
        if (i >= limit)
            return std::nullopt;
        if (s[i] == u'>')
            break;
        if (!closing && s[i] == u'/' && i + 1 < limit && s[i + 1] == u'>') {
            selfClosing = true;
            ++i;
            break;
        }
        // An attribute needs a blank before it, and a closing tag has none.
        if (closing || i == blanksFrom)
            return std::nullopt;
        const qsizetype attributeStart = i;
        while (i < limit && (isAsciiLetter(s[i]) || isAsciiDigit(s[i]) || s[i] == u'_' || s[i] == u':'
                             || s[i] == u'.' || s[i] == u'-'))
            ++i;
        if (i == attributeStart)
            return std::nullopt;
        const QString attribute = s.mid(attributeStart, i - attributeStart).toString().toLower();
        qsizetype probe = i;
        while (probe < limit && (s[probe] == u' ' || s[probe] == u'\t' || s[probe] == u'\n'))
            ++probe;
        if (probe >= limit || s[probe] != u'=')
            continue;
        i = probe + 1;
        while (i < limit && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n'))
            ++i;
        if (i >= limit)
            return std::nullopt;
        QStringView value;
        if (s[i] == u'"' || s[i] == u'\'') {
            const qsizetype close = reach.indexOf(s[i], i + 1);
            if (close < 0)
                return std::nullopt;
            value = s.mid(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const qsizetype valueStart = i;
            while (i < limit && !s[i].isSpace() && s[i] != u'"' && s[i] != u'\'' && s[i] != u'=' && s[i] != u'<'
                   && s[i] != u'>' && s[i] != u'`')
                ++i;
            if (i == valueStart)
                return std::nullopt;
            value = s.mid(valueStart, i - valueStart);
        }
        if (attribute == u"alt")
            alt = value.toString();
    }
    qsizetype end = i + 1;

    if (closing)
        return Tag{QString(), end};
    if (name == u"img" || name == u"image")
        return Tag{literal(alt), end};
    if (name == u"br")
        return Tag{QStringLiteral(" "), end};
    if (!selfClosing && (name == u"script" || name == u"style")) {
        // Their content is code, not text: it goes with them when the end tag is near.
        const QString endTag = QStringLiteral("</") + name;
        const qsizetype close = s.left(std::min(s.size(), end + 8 * kMaxReach)).indexOf(endTag, end, Qt::CaseInsensitive);
        const qsizetype closeEnd = close < 0 ? -1 : s.left(std::min(s.size(), close + kMaxReach)).indexOf(u'>', close);
        if (closeEnd >= 0)
            end = closeEnd + 1;
    }
    return Tag{QString(), end};
}

// Images become their alt text and known tags go; a best effort, made safe by escapeActive().
QString rewrite(QStringView s, int depth)
{
    QString out;
    out.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == u'\\' && i + 1 < s.size() && isAsciiPunctuation(s[i + 1])) {
            out += s.mid(i, 2);
            i += 2;
            continue;
        }
        if (c == u'`') {
            const qsizetype end = codeSpanEnd(s, i);
            out += s.mid(i, end - i);
            i = end;
            continue;
        }
        if (c == u'!' && i + 1 < s.size() && s[i + 1] == u'[') {
            if (const auto image = imageAt(s, i)) {
                out += depth < kMaxNesting ? rewrite(image->alt, depth + 1) : literal(image->alt);
                i = image->end;
                continue;
            }
        }
        if (c == u'<') {
            if (const auto tag = tagAt(s, i)) {
                out += tag->replacement;
                i = tag->end;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// ---------------------------------------------------------------- the guarantee

// What may stand before a fence on its line: indentation and the marks of
// quotes and list items (generously: more is only more escaping).
bool isBlockLead(QChar c)
{
    return (c.isSpace() && c != u'\n') || c == QChar(0xFEFF) || c == u'>' || c == u'-' || c == u'+' || c == u'*'
           || c == u'.' || c == u')' || isAsciiDigit(c);
}

// A run of three or more fence marks at `at` that a reader could take for the
// start or end of a code block.
bool couldBeFence(QStringView s, qsizetype at)
{
    const QChar mark = s[at];
    qsizetype end = at;
    while (end < s.size() && s[end] == mark)
        ++end;
    if (end - at < 3)
        return false;
    if (mark == u'~')
        return true;
    // After backticks, another backtick on the line makes it neither.
    const qsizetype lineEnd = s.indexOf(u'\n', end);
    return !s.mid(end, lineEnd < 0 ? -1 : lineEnd - end).contains(u'`');
}

// Escapes every '<', every '!' before '[' and every run of fence marks that
// starts a line, unless an odd run of backslashes escapes it already.
QString escapeActive(QStringView s)
{
    QString out;
    out.reserve(s.size() + s.size() / 8 + 8);
    qsizetype backslashes = 0;
    bool lineLead = true;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (backslashes % 2 == 0) {
            const bool active = c == u'<' || (c == u'!' && i + 1 < s.size() && s[i + 1] == u'[')
                                || (lineLead && (c == u'`' || c == u'~') && couldBeFence(s, i));
            if (active)
                out += u'\\';
        }
        out += c;
        backslashes = c == u'\\' ? backslashes + 1 : 0;
        lineLead = c == u'\n' || (lineLead && isBlockLead(c));
    }
    return out;
}

void appendProse(QString &out, const QString &prose)
{
    if (!prose.isEmpty())
        out += escapeActive(rewrite(prose, 0));
}

} // namespace

QString SafeMarkdown::inert(const QString &markdown)
{
    QString text = markdown;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QList<QStringView> lines = QStringView(text).split(u'\n');
    if (text.endsWith(u'\n'))
        lines.removeLast(); // the empty rest after the last line break

    QString out;
    QString prose;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto fence = fenceOpening(lines[i]);
        if (!fence) {
            prose += lines[i];
            prose += u'\n';
            continue;
        }
        QList<QStringView> code;
        qsizetype next = i + 1;
        while (next < lines.size() && !closesFence(lines[next], *fence))
            code.append(lines[next++]);
        appendProse(out, prose);
        prose.clear();
        appendCodeBlock(out, *fence, code);
        i = next; // the closing line, or past the end
    }
    appendProse(out, prose);
    if (!text.endsWith(u'\n') && out.endsWith(u'\n'))
        out.chop(1);
    return out;
}
