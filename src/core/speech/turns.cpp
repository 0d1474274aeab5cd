#include "core/speech/turns.h"

#include <QRegularExpression>

namespace Turns {

namespace {

// A speaker's mark: a capital A or B and a colon (ASCII or full-width), at the
// start or after the end of the previous turn. Only a text that opens with
// "A" and has a "B" later counts as an exchange ("Plan A: …" does not).
const QRegularExpression &mark()
{
    static const QRegularExpression re(QStringLiteral(R"((^|(?<=[.!?。！？…”"]))\s*([AB])[:：]\s*)"));
    return re;
}

bool isExchange(const QString &text)
{
    static const QRegularExpression opens(QStringLiteral(R"(^\s*A[:：])"));
    static const QRegularExpression answers(QStringLiteral(R"([.!?。！？…”"]\s*B[:：])"));
    return opens.match(text).hasMatch() && answers.match(text).hasMatch();
}

} // namespace

QString shown(const QString &text)
{
    if (!isExchange(text))
        return text;
    QString out;
    qsizetype last = 0;
    auto it = mark().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        if (m.capturedStart() > 0)
            out += u'\n';
        const bool fullWidth = m.captured().contains(u'：');
        out += m.captured(2) + (fullWidth ? QStringLiteral("：") : QStringLiteral(": "));
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

QString spoken(const QString &text)
{
    if (!isExchange(text))
        return text;
    QString out = text;
    out.replace(mark(), QStringLiteral(" "));
    return out.trimmed();
}

} // namespace Turns
