// Checks the six junior-middle-school term packs as they sit in the source tree, so that a
// broken entry is caught here instead of being silently skipped by the importer or leaving a
// word card without its phrase and sentence.

#include "unit/pronunciation_tables.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <tuple>

namespace {

// The kinds of entry a term pack has; the file, its top-level member and the entry's text.
struct Kind
{
    QString name;    // "words": directory, file suffix and top-level member
    QString textKey; // the member the importer cannot do without, besides "id"
    QString orderKey;
    // Members that must be strings with more than white space in them. For "sentences" the
    // textKey, sentence_zh, stands here too, so an entry without it is reported under two faults.
    QStringList requiredTexts;
    // Members that must be JSON numbers without a fraction; "7" in quotes does not pass.
    QStringList integers;
    // Members that must be arrays of strings. An empty array passes, but the member may not be
    // left out.
    QStringList lists;
};

// The table that drives loadPack() and the per-kind loops of the tests. A member added to a row
// here is checked by entriesComplete() without further code.
const QList<Kind> &kinds()
{
    // A function-local static is built once, on the first call, and lives until the program ends,
    // so references into it, such as those kind() returns, stay valid.
    static const QList<Kind> all{
        {"words",
         "word",
         "word_order",
         {"part_of_speech", "meaning_zh", "phonetic", "phonetic_uk", "definition_en", "example_en", "example_zh",
          "core_sense_zh", "category_code"},
         {"grade", "unit_no", "unit_order", "word_order"},
         {"synonyms"}},
        {"phrases",
         "phrase",
         "phrase_order",
         {"meaning_zh", "example_en", "example_zh"},
         {"grade", "unit_no", "unit_order", "phrase_order", "difficulty_level"},
         {"related_words", "related_word_ids", "grammar_points", "tags"}},
        {"sentences",
         "sentence_zh",
         "sentence_order",
         {"sentence_en", "sentence_zh"},
         {"grade", "unit_no", "unit_order", "sentence_order", "difficulty_level"},
         {"related_words", "related_word_ids", "related_phrases", "related_phrase_ids",
          "grammar_points", "tags"}},
    };
    return all;
}

// Looks a row up by its name and returns a reference into the static table. A name that is not
// there is a mistake in the test, not in the data, so it ends the whole run instead of being
// reported as a failure.
const Kind &kind(const QString &name)
{
    for (const Kind &k : kinds())
        if (k.name == name)
            return k;
    // qFatal() does not return, which is why the function needs no value after the loop.
    qFatal("unknown kind");
}

// Lower bounds for one term, not for all six together. sizes() accepts a count equal to its bound.
constexpr int kMinWords = 200;
constexpr int kMinUnits = 6;
constexpr int kMinPhrases = 60;
constexpr int kMinSentences = 60;
// A share of the word entries, from 0 to 1, that wordsReachPhrasesOrSentences() demands as a
// minimum.
constexpr double kMinLinkedShare = 0.60;

QString packPath(const QString &term, const QString &kindName)
{
    // The two-argument arg() fills both places in one pass, and each marker may occur more than
    // once: "grade7a" and "words" give a file below assets/words whose directory and file name
    // both hold grade7a_words.
    return QStringLiteral(LUMORA_SOURCE_DIR "/assets/%2/fltrp_%1_%2_structured/fltrp_%1_%2.json")
        .arg(term, kindName);
}

// One term as read from disk. A kind has a key in entries only if its file passed all the checks
// of loadPack(); otherwise errors holds a line about it. Looking up a kind that is not there
// yields an empty array, over which the checks would pass without testing anything, so errors must
// be looked at first, as LOAD_PACK does.
struct Pack
{
    QHash<QString, QJsonArray> entries; // by kind name
    QStringList errors;                 // files missing or not of the expected shape
};

// Reads the three files of a term. A bad file is noted and the loop goes on, so one run names the
// trouble in each of them. Nothing is thrown or asserted here, since the QtTest macros that fail a
// test belong in the test function itself.
Pack loadPack(const QString &term)
{
    Pack pack;
    for (const Kind &k : kinds()) {
        QFile file(packPath(term, k.name));
        if (!file.open(QIODevice::ReadOnly)) {
            pack.errors << QStringLiteral("cannot read %1").arg(file.fileName());
            continue;
        }
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            pack.errors << QStringLiteral("%1: %2 at offset %3")
                               .arg(file.fileName(), parseError.errorString())
                               .arg(parseError.offset);
            continue;
        }
        // The kind's name is also the top-level member, so a phrases file must hold an object with
        // an array under "phrases".
        if (!doc.isObject() || !doc.object().value(k.name).isArray()) {
            pack.errors << QStringLiteral("%1: not of the shape {\"%2\": [...]}")
                               .arg(file.fileName(), k.name);
            continue;
        }
        // The tests call toObject() on entries without asking, and that turns a number or string
        // into an empty object. Such entries are refused here, by position, so that they do not
        // show up later as objects lacking every member.
        const QJsonArray items = doc.object().value(k.name).toArray();
        QStringList notObjects;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (!items.at(i).isObject())
                notObjects << QStringLiteral("#%1").arg(i);
        if (!notObjects.isEmpty()) {
            pack.errors << QStringLiteral("%1: entries that are not objects: %2")
                               .arg(file.fileName(), notObjects.mid(0, 10).join(", "));
            continue;
        }
        pack.entries.insert(k.name, items);
    }
    return pack;
}

// Gives an empty string both for a member that is missing and for one that is not a string.
// Callers that must tell these from a real empty string have to look at the value itself.
QString text(const QJsonObject &entry, const QString &key)
{
    return entry.value(key).toString();
}

// How failures name an entry: its id, or its position when it has none.
QString label(const QJsonObject &entry, qsizetype index)
{
    // Only the test for emptiness depends on trimming: an id of blanks counts as none, and the
    // entry at index 4 is then called "#4", counted from zero.
    const QString id = text(entry, "id").trimmed();
    return id.isEmpty() ? QStringLiteral("#%1").arg(index) : id;
}

// Keeps a failure readable when a fault runs through a whole pack: 12 offenders give the first ten
// and then " ... (12 in all)", while exactly ten are listed without a tail.
QString firstTen(const QStringList &offenders)
{
    QString out = offenders.mid(0, 10).join(", ");
    if (offenders.size() > 10)
        out += QStringLiteral(" ... (%1 in all)").arg(offenders.size());
    return out;
}

// JSON has one number type, and Qt reports it as a double, so being whole has to be tested by
// value: 3 and 3.0 pass, while 3.5 becomes 3 in the cast and no longer compares equal.
bool isInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    return d == double(qint64(d));
}

// True for an empty array, since all_of() finds nothing against it. Callers that need at least one
// item must ask for that themselves.
bool isStringArray(const QJsonValue &value)
{
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    return std::all_of(array.begin(), array.end(), [](const QJsonValue &v) { return v.isString(); });
}

// Lenient on purpose of use: a value that is no array gives an empty list, and an item that is no
// string gives an empty string, so the positions of the other items are kept. Whether the types
// are right is for isStringArray() to say.
QStringList strings(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &v : value.toArray())
        out << v.toString();
    return out;
}

// Collects failures by kind of fault, each with the entries it was found in.
class Faults
{
public:
    // The fault text is the key, so it must be worded the same for each entry it applies to.
    // Details that differ from entry to entry belong in who; in the fault they would give every
    // entry a line of its own and defeat the shortening in report().
    void add(const QString &fault, const QString &who)
    {
        if (!m_byFault.contains(fault))
            m_order << fault;
        m_byFault[fault] << who;
    }
    bool isEmpty() const { return m_order.isEmpty(); }
    QString report() const
    {
        QStringList lines;
        for (const QString &fault : m_order)
            lines << QStringLiteral("%1: %2").arg(fault, firstTen(m_byFault.value(fault)));
        return lines.join("\n");
    }

private:
    // The faults in the order they were first met. QHash has no order to rely on, so report()
    // walks this list and takes the entries from the hash.
    QStringList m_order;
    QHash<QString, QStringList> m_byFault;
};

// An example or sentence of a pack, with the Chinese that goes with it.
struct Example
{
    QString who; // the entry's id
    QString english;
    QString chinese;
};

// Brings the three kinds into one list, words first, then phrases, then sentences, so that an
// example of a word can be compared with a sentence. Entries lacking a text are kept with an empty
// string.
QList<Example> examples(const Pack &pack)
{
    QList<Example> out;
    for (const auto &[kindName, en, zh] : {std::tuple{"words", "example_en", "example_zh"},
                                           std::tuple{"phrases", "example_en", "example_zh"},
                                           std::tuple{"sentences", "sentence_en", "sentence_zh"}}) {
        const QJsonArray items = pack.entries.value(QString::fromLatin1(kindName));
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QJsonObject e = items.at(i).toObject();
            out.append({label(e, i), text(e, QString::fromLatin1(en)), text(e, QString::fromLatin1(zh))});
        }
    }
    return out;
}

// The words of an English text, lower case, without punctuation: what a learner compares.
QStringList wordsOf(const QString &english)
{
    // Letters and digits form words, and an apostrophe followed by letters stays inside one: "It's
    // 10:30." gives "it's", "10" and "30". Anything else separates, so a hyphenated word counts as
    // two.
    static const QRegularExpression word(QStringLiteral("[a-z0-9]+(?:'[a-z]+)?"));
    QStringList out;
    QString lower = english.toLower();
    // The pattern knows only the straight apostrophe. Without this step "don’t" would fall into
    // "don" and "t" and differ from "don't".
    lower.replace(QChar(0x2019), QLatin1Char('\''));
    for (auto it = word.globalMatch(lower); it.hasNext();)
        out << it.next().captured();
    return out;
}

// Words added, dropped or changed to turn one text into the other.
qsizetype wordDistance(const QStringList &a, const QStringList &b)
{
    QList<qsizetype> previous(b.size() + 1);
    // Row zero: making j words out of none takes j additions, hence 0, 1, 2 and so on.
    std::iota(previous.begin(), previous.end(), 0);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // The braces make a list with the single element i, the cost of dropping i words. With
        // round brackets it would be a list of i elements.
        QList<qsizetype> current{i};
        for (qsizetype j = 1; j <= b.size(); ++j)
            current << std::min({previous[j] + 1, current[j - 1] + 1,
                                 previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        previous = current;
    }
    return previous.last();
}

// The speakers an exchange names, in order: "A: ... B: ..." and "A：……B：……".
QString turns(const QString &textWithTurns, const QRegularExpression &mark)
{
    // Joins the first captured group of each match, so "A: Hi. B: Hello." becomes "AB". The
    // pattern passed in must therefore capture the speaker's letter as group 1. A text without
    // marks gives an empty string.
    QString out;
    for (auto it = mark.globalMatch(textWithTurns); it.hasNext();)
        out += it.next().captured(1);
    return out;
}

// Leaves a const pack in the caller's scope, so it cannot be wrapped in a block of its own and can
// be used once per scope. QFAIL returns from the function it stands in, which must therefore
// return void; when it does, the checks after the macro do not run.
#define LOAD_PACK(term)                                                                             \
    const Pack pack = loadPack(term);                                                               \
    if (!pack.errors.isEmpty())                                                                     \
        QFAIL(qPrintable(pack.errors.join("\n")));

// Meant for the end of a test: the faults are gathered over the whole pack first and then shown
// together, instead of stopping at the first bad entry.
#define VERIFY_NO_FAULTS(faults) QVERIFY2((faults).isEmpty(), qPrintable("\n" + (faults).report()))

} // namespace

class TestTextbookAssets : public QObject
{
    Q_OBJECT

private:
    QList<pronunciation::Heteronym> m_heteronyms;
    pronunciation::Fixes m_fixes;

    // The rows shared by the data functions that run a test once for each term. It is not a slot,
    // so QtTest does not take it for a test. The values streamed into a row must follow the order
    // in which the columns were added, and their types must match.
    static void terms()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<int>("grade");
        QTest::addColumn<QString>("semester");
        for (int grade = 7; grade <= 9; ++grade) {
            for (const auto &[half, semester] : {std::pair{"a", "上册"}, std::pair{"b", "下册"}}) {
                // 7 and "a" give "grade7a", which serves as the row's name in the output and as
                // the part of the path that packPath() fills in.
                const QString term = QStringLiteral("grade%1%2").arg(grade).arg(half);
                QTest::newRow(qPrintable(term)) << term << grade << QString::fromUtf8(semester);
            }
        }
    }

private slots:
    // QtTest runs this before the tests and skips them if it fails, so they can count on both
    // tables being loaded. The first check returns on an error, so the second call starts with an
    // empty error string.
    void initTestCase()
    {
        QString error;
        m_heteronyms = pronunciation::heteronyms(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        m_fixes = pronunciation::fixes(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // The readers below must find what they look for and nothing looser, or the checks that use
    // them could never fail.
    void tableReadersAreExact_data()
    {
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<QString>("pos");
        QTest::addColumn<QString>("sense");
        QTest::newRow("one part of speech") << "v. 原谅" << "v." << "原谅";
        QTest::newRow("two joined") << "int. & v. 欢迎；你好" << "int. & v." << "欢迎";
        // A meaning may go on with further readings and parts of speech. Only what stands at its
        // head may be returned, here "n." and "铅", not the verb or the second noun sense.
        QTest::newRow("later senses") << "n. 铅；另读 /liːd/：n. 领先；v. 带领" << "n." << "铅";
        QTest::newRow("no space") << "n.眼泪;泪水" << "n." << "眼泪";
        // Without a part of speech the whole text is the sense, and the expected part of speech is
        // empty.
        QTest::newRow("no part of speech") << "毕业" << "" << "毕业";
    }
    void tableReadersAreExact()
    {
        QFETCH(QString, meaning);
        QTEST(pronunciation::leadingPos(meaning), "pos");
        QTEST(pronunciation::firstSense(meaning), "sense");
    }

    void compoundStressReader_data()
    {
        QTest::addColumn<QString>("ipa");
        QTest::addColumn<bool>("first");
        // The reader is expected to ask for a main stress on the first word and none on a later
        // one. A secondary stress further on does no harm, as the next row shows, while a text
        // with no marks at all does not count as stressed.
        QTest::newRow("first word, rest unmarked") << "ˈdaɪnɪŋ hɔl" << true;
        QTest::newRow("first word, secondary later") << "ˈpoʊst ˌɔfɪs" << true;
        QTest::newRow("last word") << "ˌdaɪnɪŋ ˈhɔl" << false;
        QTest::newRow("both words") << "ˈsit ˈbɛlt" << false;
        QTest::newRow("unmarked") << "sit bɛlt" << false;
        // A single word is no compound, so the expected answer is false although it begins with a
        // stress mark.
        QTest::newRow("one word") << "ˈwikɛnd" << false;
    }
    void compoundStressReader()
    {
        QFETCH(QString, ipa);
        QTEST(pronunciation::stressedOnFirstWord(ipa), "first");
    }

    // Each word spelt like another with another sound is listed with both readings, so the list
    // decides between sounds; a row that only repeats a reading decides nothing.
    void heteronymsHaveTwoSounds()
    {
        QHash<QString, QSet<QString>> sounds;
        // A reading is the pair of both accents, so two rows that differ in only one of them count
        // as two sounds. The bar keeps the two parts from running together.
        for (const pronunciation::Heteronym &h : std::as_const(m_heteronyms))
            sounds[h.word].insert(h.us + u'|' + h.uk);
        QStringList single;
        for (auto it = sounds.cbegin(); it != sounds.cend(); ++it)
            if (it->size() < 2)
                single << it.key();
        // The keys come out of a hash in no fixed order; sorting keeps the failure message the
        // same from run to run.
        single.sort();
        QVERIFY2(single.isEmpty(), qPrintable("one sound only: " + firstTen(single)));
    }

    // An entry of a heteronym is transcribed as the reading of its part of speech and sense.
    void heteronymsFollowTheirEntry_data() { terms(); }
    void heteronymsFollowTheirEntry()
    {
        QFETCH(QString, term);
        LOAD_PACK(term);

        Faults faults;
        const QJsonArray words = pack.entries.value("words");
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QJsonObject w = words.at(i).toObject();
            const QString word = text(w, "word");
            if (!pronunciation::isHeteronym(m_heteronyms, word))
                continue;
            const QString who = label(w, i) + " (" + word + " " + text(w, "part_of_speech") + ")";
            // The table is asked with what the entry says of itself. No match means that the table
            // lacks this use of the word, and several mean that it cannot decide; both are faults,
            // and fits.first() is read only once there is exactly one.
            const auto fits = pronunciation::readingsOf(m_heteronyms, word, text(w, "part_of_speech"),
                                                        text(w, "meaning_zh"));
            if (fits.size() != 1)
                faults.add("heteronym without exactly one reading for its part of speech and sense", who);
            else if (text(w, "phonetic") != fits.first().us || text(w, "phonetic_uk") != fits.first().uk)
                faults.add("heteronym not transcribed as its reading", who);
        }
        VERIFY_NO_FAULTS(faults);
    }

    // English stresses a noun of several words on the first (ˈdaɪnɪŋ hɔl), unless a reviewed row
    // gives another stress (ˌfɝst ˈeɪd).
    void nounCompoundsStressTheFirstWord_data() { terms(); }
    void nounCompoundsStressTheFirstWord()
    {
        QFETCH(QString, term);
        LOAD_PACK(term);

        Faults faults;
        const QJsonArray words = pack.entries.value("words");
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QJsonObject w = words.at(i).toObject();
            const QString word = text(w, "word");
            const QString pos = text(w, "part_of_speech");
            // "n. & v." is taken in, "num." is not. simplified() trims the word and shrinks runs
            // of blanks, so a stray blank at the end does not make a compound; a hyphen does not
            // count as a gap between words.
            if (!pos.startsWith("n.") || word.simplified().count(u' ') < 1)
                continue;
            const QString keys[] = {"phonetic", "phonetic_uk"};
            // The accents are judged apart, so a reviewed row for one does not excuse the other.
            // The position in keys is also the accent number given to isFixed(), so the order of
            // the two keys must not be changed alone.
            for (int accent = 0; accent < 2; ++accent) {
                if (pronunciation::isFixed(m_fixes, word, pos, accent))
                    continue;
                if (!pronunciation::stressedOnFirstWord(text(w, keys[accent])))
                    faults.add("noun compound " + keys[accent] + " not stressed on its first word",
                               label(w, i) + " (" + word + ")");
            }
        }
        VERIFY_NO_FAULTS(faults);
    }

    void sizes_data() { terms(); }
    void sizes()
    {
        QFETCH(QString, term);
        LOAD_PACK(term);

        const QJsonArray words = pack.entries.value("words");
        // Counts distinct unit numbers, not entries. Unit 0 is a value like the others, and
        // entries without a number share the single value -1.
        QSet<int> units;
        for (const QJsonValue &w : words)
            units.insert(w.toObject().value("unit_no").toInt(-1));

        QStringList shortfalls;
        // Notes a shortfall instead of failing at once, so one run shows every count that is too
        // low.
        auto atLeast = [&](const char *what, qsizetype have, qsizetype need) {
            if (have < need)
                shortfalls << QStringLiteral("%1 %2, need at least %3").arg(what).arg(have).arg(need);
        };
        atLeast("words", words.size(), kMinWords);
        atLeast("units", units.size(), kMinUnits);
        atLeast("phrases", pack.entries.value("phrases").size(), kMinPhrases);
        atLeast("sentences", pack.entries.value("sentences").size(), kMinSentences);
        QVERIFY2(shortfalls.isEmpty(), qPrintable(shortfalls.join("; ")));
    }

    // Every member the app reads is there, of its kind, and storable.
    void entriesComplete_data() { terms(); }
    void entriesComplete()
    {
        QFETCH(QString, term);
        QFETCH(int, grade);
        QFETCH(QString, semester);
        LOAD_PACK(term);

        Faults faults;
        for (const Kind &k : kinds()) {
            const QJsonArray items = pack.entries.value(k.name);
            for (qsizetype i = 0; i < items.size(); ++i) {
                const QJsonObject e = items.at(i).toObject();
                const QString who = label(e, i);
                const QString where = k.name + " ";
                if (text(e, "id").trimmed().isEmpty() || text(e, k.textKey).trimmed().isEmpty())
                    faults.add(where + "skipped by the importer (no id or " + k.textKey + ")", who);
                for (const QString &key : k.requiredTexts)
                    if (!e.value(key).isString() || text(e, key).trimmed().isEmpty())
                        faults.add(where + "missing or empty \"" + key + "\"", who);
                for (const QString &key : k.integers)
                    if (!isInteger(e.value(key)))
                        faults.add(where + "\"" + key + "\" is not an integer", who);
                for (const QString &key : k.lists) {
                    // The items are looked at only when the types are right. strings() would turn
                    // a number into an empty string and so report the wrong fault.
                    if (!isStringArray(e.value(key))) {
                        faults.add(where + "\"" + key + "\" is not an array of strings", who);
                        continue;
                    }
                    // Each item has to stand for one thing: "look, after" is refused for its
                    // comma, and so is an item of blanks.
                    for (const QString &item : strings(e.value(key)))
                        if (item.contains(',') || item.trimmed().isEmpty())
                            faults.add(where + "\"" + key + "\" has an empty item or one with a comma",
                                       who);
                }
                if (e.value("grade").toInt() != grade || text(e, "semester") != semester)
                    faults.add(where + "grade or semester not those of the term", who);
                // Phrases and sentences must have this member, through their integers, while for
                // words it is checked only if present. A value that is no whole number reads as 0
                // here and so falls outside the range too.
                if (e.contains("difficulty_level")) {
                    const int level = e.value("difficulty_level").toInt();
                    if (level < 1 || level > 3)
                        faults.add(where + "difficulty_level outside 1..3", who);
                }
                if (k.name == "words") {
                    // Unit 0 has the code "st" and unit 3 has "u3". Without a unit_no the value is
                    // -1, which asks for "u-1", so the entry does not pass by being read as unit
                    // 0.
                    const int unit = e.value("unit_no").toInt(-1);
                    const QString expected = unit == 0 ? QStringLiteral("st")
                                                       : QStringLiteral("u%1").arg(unit);
                    if (text(e, "category_code") != expected)
                        faults.add(where + "category_code is not that of its unit_no", who);
                }
            }
        }
        VERIFY_NO_FAULTS(faults);
    }

    // Ids carry a learner's progress, and a word text names its card: neither may repeat.
    void noRepeats_data() { terms(); }
    void noRepeats()
    {
        QFETCH(QString, term);
        LOAD_PACK(term);

        Faults faults;
        for (const Kind &k : kinds()) {
            // A fresh set for each kind: ids are compared within the words, within the phrases and
            // within the sentences, but not across them.
            QSet<QString> ids;
            for (const QJsonValue &v : pack.entries.value(k.name)) {
                const QString id = text(v.toObject(), "id");
                // entriesComplete() reports missing ids; counted here, they would appear as
                // repeats of one another.
                if (id.isEmpty())
                    continue;
                if (ids.contains(id))
                    faults.add(k.name + " id repeats", id);
                ids.insert(id);
            }
        }
        QHash<QString, QString> firstByWord; // lower-cased text -> id
        for (const QJsonValue &v : pack.entries.value("words")) {
            const QJsonObject w = v.toObject();
            // Case and outer blanks are ignored, so "May" and "may" clash within a term. The first
            // entry keeps its place in the hash, and later ones are reported against it.
            const QString key = text(w, "word").trimmed().toLower();
            if (key.isEmpty())
                continue;
            if (firstByWord.contains(key))
                faults.add("word text repeats in the term",
                           text(w, "id") + " (\"" + text(w, "word") + "\" as in " + firstByWord[key] + ")");
            else
                firstByWord.insert(key, text(w, "id"));
        }
        VERIFY_NO_FAULTS(faults);
    }

    // A learner meets each example once a term: no text twice, and no two that differ in one
    // word only ("We have PE three times a week." beside "... four times a week.").
    void examplesDiffer_data() { terms(); }
    void examplesDiffer()
    {
        QFETCH(QString, term);
        LOAD_PACK(term);

        const QList<Example> all = examples(pack);
        // Holds the words of all[i] at the same index i. They are split once here because the
        // loops below compare each text with all those after it.
        QList<QStringList> words;
        for (const Example &e : all)
            words << wordsOf(e.english);
        Faults faults;
        for (qsizetype i = 0; i < all.size(); ++i) {
            for (qsizetype j = i + 1; j < all.size(); ++j) {
                const QStringList &a = words[i];
                const QStringList &b = words[j];
                // Texts whose lengths differ by two words or more are at least two edits apart, so
                // the costlier comparison can be left out for them. Texts without English words
                // are passed over, or they would count as repeats of each other.
                if (a.isEmpty() || std::abs(a.size() - b.size()) > 1)
                    continue;
                const QString pair = all[i].who + " and " + all[j].who + " (\"" + all[j].english + "\")";
                if (a == b)
                    faults.add("example or sentence repeats", pair);
                else if (std::min(a.size(), b.size()) >= 3 && wordDistance(a, b) <= 1)
                    faults.add("examples one word apart", pair);
            }
        }
        VERIFY_NO_FAULTS(faults);
    }

    // Two speakers are marked alike in both languages, "A: ... B: ..." and "A：……B：……", and
    // never with the dashes that leave the English reading as one sentence.
    void exchangesMarked_data() { terms(); }
    void exchangesMarked()
    {
        QFETCH(QString, term);
        LOAD_PACK(term);

        // The English mark needs a blank or the start of the text before the letter and a blank
        // after the colon. The Chinese mark is the letter with a full-width colon, with or without
        // a blank around it.
        static const QRegularExpression englishTurn(QStringLiteral("(?:^|\\s)([AB]):\\s"));
        static const QRegularExpression chineseTurn(QStringLiteral("([AB])\uff1a"));
        // A dash is taken for a turn only at the start of the text or after the end of a sentence,
        // so one in the middle of a sentence is allowed. The Chinese pattern asks for the doubled
        // dash in the same places.
        static const QRegularExpression englishDash(QStringLiteral("(?:^|[.?!]\\s*)\u2014"));
        static const QRegularExpression chineseDash(QStringLiteral("(?:^|[\u3002\uff1f\uff01])\u2014\u2014"));
        Faults faults;
        for (const Example &e : examples(pack)) {
            const QString en = turns(e.english, englishTurn);
            const QString zh = turns(e.chinese, chineseTurn);
            if (e.english.contains(englishDash) || e.chinese.contains(chineseDash))
                faults.add("turns marked with dashes", e.who);
            // Once both languages are known to name the same turns, checking the English ones
            // covers the Chinese as well. "AB" and "ABA" pass; "A" alone, "BA" and "AAB" do not,
            // nor does an exchange of more than eight turns.
            if (en != zh)
                faults.add("turns differ between English and Chinese", e.who + " (" + en + " / " + zh + ")");
            else if (!en.isEmpty() && (en.size() < 2 || !QStringLiteral("ABABABAB").startsWith(en)))
                faults.add("turns do not start with A and take turns", e.who + " (" + en + ")");
        }
        VERIFY_NO_FAULTS(faults);
    }

    // A phrase is taught in one term; a later term teaches another in its place.
    void phrasesTaughtOnce()
    {
        QHash<QString, QString> firstTerm; // lower-cased phrase -> the id that teaches it
        Faults faults;
        for (int grade = 7; grade <= 9; ++grade) {
            for (const char *half : {"a", "b"}) {
                const QString term = QStringLiteral("grade%1%2").arg(grade).arg(QLatin1String(half));
                LOAD_PACK(term);
                // Kept apart from firstTerm until the term is done, so that a phrase standing
                // twice in one term is not reported as taught in an earlier one.
                QHash<QString, QString> thisTerm;
                for (const QJsonValue &v : pack.entries.value("phrases")) {
                    const QJsonObject p = v.toObject();
                    // Blanks and case are evened out, so "Look  after" and "look after" are the
                    // same phrase.
                    const QString key = text(p, "phrase").simplified().toLower();
                    if (firstTerm.contains(key))
                        faults.add("phrase taught in an earlier term",
                                   text(p, "id") + " (\"" + text(p, "phrase") + "\" as " + firstTerm[key] + ")");
                    thisTerm.insert(key, text(p, "id"));
                }
                firstTerm.insert(thisTerm);
            }
        }
        VERIFY_NO_FAULTS(faults);
    }

    // The word -> phrase -> sentence links point at entries of the same pack, pairwise.
    void linksResolve_data() { terms(); }
    void linksResolve()
    {
        QFETCH(QString, term);
        LOAD_PACK(term);

        // Maps the exact text of an entry to its id, without trimming or changing case. A link
        // must therefore spell its target just as the entry does: "english" does not find
        // "English".
        auto index = [&](const QString &kindName) {
            QHash<QString, QString> idByText;
            for (const QJsonValue &v : pack.entries.value(kindName)) {
                const QJsonObject e = v.toObject();
                idByText.insert(text(e, kind(kindName).textKey), text(e, "id"));
            }
            return idByText;
        };
        const QHash<QString, QString> wordIds = index("words");
        const QHash<QString, QString> phraseIds = index("phrases");

        Faults faults;
        auto check = [&](const QString &where, const QString &who, const QJsonObject &e,
                         const QString &textsKey, const QString &idsKey,
                         const QHash<QString, QString> &idByText) {
            const QStringList texts = strings(e.value(textsKey));
            const QStringList ids = strings(e.value(idsKey));
            // Built from the values of the hash, which are the ids, so an id can be looked up
            // without its text.
            const QSet<QString> knownIds(idByText.cbegin(), idByText.cend());
            for (const QString &t : texts)
                if (!idByText.contains(t))
                    faults.add(where + " " + textsKey + " not in the pack", who + " (\"" + t + "\")");
            for (const QString &id : ids)
                if (!knownIds.contains(id))
                    faults.add(where + " " + idsKey + " not in the pack", who + " (" + id + ")");
            // The two lists run side by side: the id at position i must be that of the text at
            // position i. Both may name the right entries and still fail when their order differs.
            // Two empty lists agree.
            bool paired = texts.size() == ids.size();
            for (qsizetype i = 0; paired && i < texts.size(); ++i)
                paired = idByText.value(texts.at(i)) == ids.at(i);
            if (!paired)
                faults.add(where + " " + textsKey + " and " + idsKey + " disagree", who);
        };

        const QJsonArray phrases = pack.entries.value("phrases");
        for (qsizetype i = 0; i < phrases.size(); ++i) {
            const QJsonObject p = phrases.at(i).toObject();
            check("phrase", label(p, i), p, "related_words", "related_word_ids", wordIds);
            // Empty lists pass the check above, so a phrase linked to no word has to be caught
            // separately. Sentences may have empty lists.
            if (strings(p.value("related_words")).isEmpty())
                faults.add("phrase without related_words", label(p, i));
        }
        const QJsonArray sentences = pack.entries.value("sentences");
        for (qsizetype i = 0; i < sentences.size(); ++i) {
            const QJsonObject s = sentences.at(i).toObject();
            check("sentence", label(s, i), s, "related_words", "related_word_ids", wordIds);
            check("sentence", label(s, i), s, "related_phrases", "related_phrase_ids", phraseIds);
        }
        VERIFY_NO_FAULTS(faults);
    }

    // Progress is stored under the id: entries added to a term must not move the shipped ones.
    void shippedIdsStay()
    {
        QFile file(QStringLiteral(LUMORA_SOURCE_DIR "/tests/fixtures/shipped_ids.tsv"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QHash<QString, QHash<QString, QString>> textById; // term -> id -> word or phrase
        QStringList moved;
        int checked = 0;
        while (!file.atEnd()) {
            // readLine() keeps the line end, which would otherwise become part of the last field
            // and make each comparison fail.
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const QStringList f = line.split(u'\t');
            // The fields are the term, the id and the text that belongs to it, parted by tabs. The
            // check comes before f[1] and f[2] are read.
            QCOMPARE(f.size(), 3);
            const QString &term = f[0];
            // A term's pack is loaded when its first line turns up and then kept, as parsing three
            // files for each line would be wasteful.
            if (!textById.contains(term)) {
                LOAD_PACK(term);
                for (const char *kindName : {"words", "phrases"}) {
                    const QString key = kind(QString::fromLatin1(kindName)).textKey;
                    for (const QJsonValue &v : pack.entries.value(QString::fromLatin1(kindName)))
                        textById[term].insert(text(v.toObject(), "id"), text(v.toObject(), key));
                }
            }
            // An id no longer in the pack gives an empty text and so counts as moved. Entries that
            // are in the pack but not in the fixture are not looked at, which leaves room for
            // additions.
            const QString now = textById[term].value(f[1]);
            if (now != f[2])
                moved << QStringLiteral("%1 was \"%2\", is \"%3\"").arg(f[1], f[2], now);
            ++checked;
        }
        // An emptied or truncated fixture would leave nothing to compare and pass, so a minimum of
        // compared lines is required.
        QVERIFY(checked > 100);
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join(u'\n')));
    }

    // A word card shows its phrase and sentence, so most words must be used by one.
    void wordsReachPhrasesOrSentences_data() { terms(); }
    void wordsReachPhrasesOrSentences()
    {
        QFETCH(QString, term);
        LOAD_PACK(term);

        // Holds the texts as the links spell them. The lookup below is exact, so a link in another
        // case does not count as a use of the word.
        QSet<QString> used;
        for (const QString &kindName : {QStringLiteral("phrases"), QStringLiteral("sentences")})
            for (const QJsonValue &v : pack.entries.value(kindName))
                for (const QString &w : strings(v.toObject().value("related_words")))
                    used.insert(w);

        const QJsonArray words = pack.entries.value("words");
        // Keeps the division below from having zero as its divisor.
        QVERIFY(!words.isEmpty());
        QStringList unused;
        for (const QJsonValue &v : words)
            if (!used.contains(text(v.toObject(), "word")))
                unused << text(v.toObject(), "id");
        // With 250 words of which 90 are not used the share is 1 - 90/250 = 0.64, which is enough.
        const double share = 1.0 - double(unused.size()) / double(words.size());
        QVERIFY2(share >= kMinLinkedShare,
                 qPrintable(QStringLiteral("only %1 % of the words appear in a phrase or sentence; "
                                           "not used: %2")
                                .arg(qRound(share * 100))
                                .arg(firstTen(unused))));
    }
};

// Supplies main() without a GUI application, so no display is needed. As the Q_OBJECT class is
// defined in a .cpp file, its generated code has to be included after it, at the end.
QTEST_GUILESS_MAIN(TestTextbookAssets)
#include "tst_textbook_assets.moc"
