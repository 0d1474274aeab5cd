#pragma once

// The reviewed pronunciation tables next to the textbook sheets (tools/textbooks/*.tsv), read the
// way tools/ipa.py reads them, for the asset tests that hold the packs to them.

#include <QFile>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace pronunciation {

// The rows of a tab-separated table, comments and blank lines skipped; a malformed line is an error.
inline QList<QStringList> readTable(const QString &relativePath, int columns, QString *error)
{
    QFile file(QStringLiteral(LUMORA_SOURCE_DIR "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(file.fileName());
        return {};
    }
    QList<QStringList> rows;
    int lineNo = 0;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        ++lineNo;
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        QStringList cols = line.split(u'\t');
        for (QString &c : cols)
            c = c.trimmed();
        if (cols.size() != columns || cols.contains(QString())) {
            *error = QStringLiteral("%1:%2: want %3 non-empty columns").arg(relativePath).arg(lineNo).arg(columns);
            return {};
        }
        rows << cols;
    }
    return rows;
}

inline const QRegularExpression &posRun()
{
    static const QRegularExpression re(QStringLiteral("^\\s*(?:[a-z]+\\.\\s*(?:&\\s*)?)+"));
    return re;
}

// The parts of speech a meaning starts with: "n. 铅；v. 带领" -> "n.".
inline QString leadingPos(const QString &meaning)
{
    const QRegularExpressionMatch m = posRun().match(meaning);
    return m.hasMatch() ? m.captured().simplified() : QString();
}

// The sense an entry teaches first: "n. 铅；领先" -> "铅".
inline QString firstSense(const QString &meaning)
{
    QString rest = meaning;
    rest.remove(posRun());
    static const QRegularExpression separator(QStringLiteral("[；;]"));
    return rest.split(separator).first().trimmed();
}

struct Heteronym
{
    QString word, pos;
    QStringList senses;
    QString us, uk;
};

inline QList<Heteronym> heteronyms(QString *error)
{
    QList<Heteronym> out;
    for (const QStringList &c : readTable(QStringLiteral("tools/textbooks/heteronyms.tsv"), 5, error))
        out << Heteronym{c[0], c[1], c[2].split(u'/'), c[3], c[4]};
    return out;
}

// The readings an entry fits: its part of speech, and a sense found in the sense it teaches first.
inline QList<Heteronym> readingsOf(const QList<Heteronym> &table, const QString &word, const QString &pos,
                                   const QString &meaning)
{
    const QString sense = firstSense(meaning);
    QList<Heteronym> fits;
    for (const Heteronym &h : table) {
        if (h.word != word || h.pos != pos)
            continue;
        for (const QString &alt : h.senses)
            if (sense.contains(alt)) {
                fits << h;
                break;
            }
    }
    return fits;
}

inline bool isHeteronym(const QList<Heteronym> &table, const QString &word)
{
    for (const Heteronym &h : table)
        if (h.word == word)
            return true;
    return false;
}

// (word, part of speech or "*") -> {us, uk}, "-" where the generated form stands.
using Fixes = QHash<QString, QStringList>;

inline Fixes fixes(QString *error)
{
    Fixes out;
    for (const QStringList &c : readTable(QStringLiteral("tools/textbooks/pronunciations.tsv"), 5, error))
        out.insert(c[0] + u'\t' + c[1], {c[2], c[3]});
    return out;
}

// True when a reviewed row gives this entry's transcription for the accent (0 us, 1 uk).
inline bool isFixed(const Fixes &table, const QString &word, const QString &pos, int accent)
{
    for (const QString &key : {word + u'\t' + pos, word + QStringLiteral("\t*")}) {
        const auto it = table.constFind(key);
        if (it != table.cend())
            return it->at(accent) != QStringLiteral("-");
    }
    return false;
}

// True when the first word of a transcription of several words carries its only primary stress.
inline bool stressedOnFirstWord(const QString &ipa)
{
    const QStringList words = ipa.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2 || !words.first().contains(u'ˈ'))
        return false;
    return ipa.count(u'ˈ') == 1;
}

} // namespace pronunciation
