// Fills the database with the built-in packs from the JSON asset files: one
// transaction, each pack with its counts a savepoint of it, so an interrupted
// import leaves each pack either complete or empty; a damaged file leaves
// nothing of itself.

#include "core/database/builtin_import.h"
#include "core/database/database_error.h"
#include "core/database/database_helper.h"
#include "core/log.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Marks a pack as filled from this build's files; a later build with other
// files for it fills it again (new entries, mended texts), keeping every id.
void markRevision(sqlite::Connection &db, const QString &packId)
{
    // Replacing on the pack's primary key keeps one revision row per pack. Both loaders call this
    // inside the transaction that writes the pack's rows, so a rollback takes the mark back too.
    db.execute(QStringLiteral("INSERT OR REPLACE INTO builtin_revisions (pack_id, revision) VALUES (?, ?)"),
               {packId, BuiltinImport::revision(packId)});
}

// The text fields are UTF-8 literals, decoded when the catalogue is inserted. The order here is
// not the column order of that insert, which takes the description before the cover icon.
struct CatalogueEntry
{
    const char *packId;
    const char *title;
    const char *subtitle;
    const char *sourceType;
    const char *bookVersion;
    const char *publisher;
    int grade;
    const char *semester;
    const char *coverIcon;
    const char *description;
};

// Rows go into learning_packs with INSERT OR IGNORE, so a changed title here does not reach a
// database that already has the pack. The ids must equal kOgdenPack or "fltrp_" plus a key of
// kTextbookKeys: the loaders store the counts with a plain UPDATE, which changes nothing when the
// pack has no row.
const CatalogueEntry kCatalogue[] = {
    {"ogden_850", "Ogden Basic English 850", "核心基础词汇", "builtin", "Ogden 850", "Orthological Institute", 0,
     "全部", "🌱", "Ogden 850 词汇是通用英语的基石，学完即可应对日常表达。"},
    {"fltrp_grade7a", "外研版七年级上册", "七上同步单词/短语/句子", "textbook", "新外研版英语",
     "外语教学与研究出版社", 7, "上册", "📚", "初一上学期同步教材，夯实基础知识。"},
    {"fltrp_grade7b", "外研版七年级下册", "七下同步单词/短语/句子", "textbook", "新外研版英语",
     "外语教学与研究出版社", 7, "下册", "📚", "初一下学期同步教材，拓展语言积累。"},
    {"fltrp_grade8a", "外研版八年级上册", "八上同步单词/短语/句子", "textbook", "新外研版英语",
     "外语教学与研究出版社", 8, "上册", "📘", "初二上学期同步教材，迎接词汇分水岭。"},
    {"fltrp_grade8b", "外研版八年级下册", "八下同步单词/短语/句子", "textbook", "新外研版英语",
     "外语教学与研究出版社", 8, "下册", "📘", "初二下学期同步教材，培养篇章理解能力。"},
    {"fltrp_grade9a", "外研版九年级上册", "九上同步单词/短语/句子", "textbook", "新外研版英语",
     "外语教学与研究出版社", 9, "上册", "📙", "初三上学期同步教材，冲刺中考核心考点。"},
    {"fltrp_grade9b", "外研版九年级下册", "九下同步单词/短语/句子", "textbook", "新外研版英语",
     "外语教学与研究出版社", 9, "下册", "📙", "初三下学期同步教材，中考总复习与知识对齐。"},
};

// Each key gives both the pack id and the file paths: "grade7a" stands for pack "fltrp_grade7a"
// and, for its words, assets/words/fltrp_grade7a_words_structured/fltrp_grade7a_words.json.
const char *const kTextbookKeys[] = {"grade7a", "grade7b", "grade8a", "grade8b", "grade9a", "grade9b"};

// The same id is spelled out in kCatalogue and as the pack cell in loadOgden(); the three have to
// change together.
const QString kOgdenPack = QStringLiteral("ogden_850");

// A file that cannot be imported as it stands.
class ImportError : public std::runtime_error
{
public:
    // toStdString() writes UTF-8, which is why the handlers that log what() decode it with
    // fromUtf8() and Chinese paths survive.
    explicit ImportError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The whole file, parsed. Strings are validated UTF-8; nesting is parsed
// without recursion, so no file can exhaust the stack.
class JsonFile
{
public:
    // The name serves the error messages only: a path when the file comes from disk, a neutral
    // phrase when textbookRows() passes bytes. Construction either yields a usable root or throws,
    // so the readers below never meet a half-parsed document.
    JsonFile(QByteArray bytes, const QString &name) : m_bytes(std::move(bytes))
    {
        constexpr unsigned kFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;
        m_document.Parse<kFlags>(m_bytes.constData(), size_t(m_bytes.size()));
        if (m_document.HasParseError())
            throw ImportError(QStringLiteral("%1 is not valid JSON: %2 at offset %3")
                                  .arg(name, QString::fromUtf8(rapidjson::GetParseError_En(m_document.GetParseError())))
                                  .arg(m_document.GetErrorOffset()));
        // A document is an object or an array; a bare number or text is not one.
        if (!m_document.IsObject() && !m_document.IsArray())
            throw ImportError(QStringLiteral("%1 is not valid JSON: no object or array at offset 0").arg(name));
    }
    static JsonFile read(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw ImportError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return JsonFile(file.readAll(), path);
    }
    // The reference, and each Cell::text() view taken from it, is valid only while this JsonFile
    // lives. Rows must therefore be bound or converted before it goes out of scope.
    const rapidjson::Value &root() const { return m_document; }

private:
    QByteArray m_bytes;
    rapidjson::Document m_document;
};

// A member of an object; with a repeated name the last one counts. Null when absent.
const rapidjson::Value *member(const rapidjson::Value &object, const char *name)
{
    const size_t length = std::strlen(name);
    const rapidjson::Value *found = nullptr;
    // The scan runs to the end instead of stopping at the first match; that is what lets the last
    // duplicate win, so {"id": 1, "id": 2} gives 2. The caller must pass an object, since
    // rapidjson's member iterators require one.
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        if (it->name.GetStringLength() == length && std::memcmp(it->name.GetString(), name, length) == 0)
            found = &it->value;
    }
    return found;
}

// An absent member and an explicit null are treated alike. Once this returns false the pointer may
// be dereferenced, which the callers rely on.
bool isAbsent(const rapidjson::Value *value)
{
    return !value || value->IsNull();
}

// A JSON number as a 64-bit integer when it is a whole number in range.
std::optional<qint64> wholeNumber(const rapidjson::Value &value)
{
    // The value must already be known to be a number. Plain integers leave here exactly, without a
    // detour through double, which would round large ones beyond 2^53.
    if (value.IsInt64())
        return value.GetInt64();
    const double number = value.GetDouble();
    // The range is checked before the cast: converting a double outside it is undefined.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // Accepts whole numbers written as reals: 3.0 gives 3 and 1e3 gives 1000, while 2.5 fails the
    // trunc test. The lower bound is inclusive because -2^63 is itself a qint64; 2^63 is not, so
    // the upper bound is exclusive.
    if (std::isfinite(number) && number >= -kTwoTo63 && number < kTwoTo63 && std::trunc(number) == number)
        return qint64(number);
    return std::nullopt;
}

// One column value of a row: text (a view into the parsed file, or its own
// bytes), a whole number or a real one.
struct Cell
{
    // Says which of the fields below holds the value; the others keep their defaults. A default
    // cell is empty text.
    enum class Kind { Text, Integer, Real } kind = Kind::Text;
    // Not owned: the parsed JSON, the pack id's bytes or a literal must outlive the cell.
    std::string_view view;
    std::string owned;
    // A flag rather than a view pointed at owned: rows move and copy cells, and a short string
    // keeps its characters inside the object, so such a view would still point into the old cell.
    // bytes() makes the view afresh each time.
    bool isOwned = false;
    qint64 integer = 0;
    double real = 0;

    static Cell text(std::string_view text) { return {Kind::Text, text}; }
    // For text that is put together during the import, such as a joined list or a number turned
    // into an id, and so has no bytes in the parsed file to point at.
    static Cell own(std::string text)
    {
        Cell cell;
        cell.owned = std::move(text);
        cell.isOwned = true;
        return cell;
    }
    static Cell whole(qint64 value) { return {Kind::Integer, {}, {}, false, value}; }
    static Cell fraction(double value) { return {Kind::Real, {}, {}, false, 0, value}; }

    // Meaningful for text cells; a number cell gives an empty view. For owned text the view ends
    // with the cell, so it must be read before the cell is moved.
    std::string_view bytes() const { return isOwned ? std::string_view(owned) : view; }
    // Copies text into a QString, so the result no longer depends on the parsed file.
    // textbookRows() needs that, as its JsonFile is gone when it returns.
    QVariant toVariant() const
    {
        switch (kind) {
        case Kind::Integer:
            return QVariant::fromValue<qint64>(integer);
        case Kind::Real:
            return real;
        case Kind::Text:
            break;
        }
        const std::string_view text = bytes();
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    // A number as the text an id or a list item becomes.
    std::string asText() const
    {
        switch (kind) {
        case Kind::Integer:
            return std::to_string(integer);
        case Kind::Real:
            // Reached only by numbers wholeNumber() turned down: 2.5 becomes "2.5", while 7.0 has
            // already become an integer cell and reads "7".
            return QVariant(real).toString().toStdString();
        case Kind::Text:
            break;
        }
        return std::string(bytes());
    }
};

using Row = std::vector<Cell>;

// A JSON value as the column value it is written as: strings and numbers as
// found, missing and null as the fallback.
Cell columnValue(const rapidjson::Value *value, const char *name, const Cell &fallback)
{
    // The fallback is for missing and null only; an empty string in the file is a value and stays
    // empty.
    if (isAbsent(value))
        return fallback;
    if (value->IsString())
        return Cell::text({value->GetString(), value->GetStringLength()});
    // Whole values are stored as integers however they were written, so 4 and 4.0 end up the same
    // in the column; 4.5 stays real.
    if (value->IsNumber()) {
        if (const auto whole = wholeNumber(*value))
            return Cell::whole(*whole);
        return Cell::fraction(value->GetDouble());
    }
    if (value->IsBool())
        return Cell::whole(value->GetBool() ? 1 : 0);
    // One nested value makes the whole file fail instead of leaving a gap in the row. The name is
    // there for this message.
    throw ImportError(QStringLiteral("member \"%1\" holds an array or object").arg(QLatin1String(name)));
}

// Reads one entry's members the way the textbook files define them.
class Entry
{
public:
    // Keeps a reference, so the element must outlive the Entry. An element that is no object is
    // accepted: each of its members then reads as missing, its id is empty, and the row builders
    // skip it.
    explicit Entry(const rapidjson::Value &object) : m_object(object) {}

    // No type check despite the name: a number in the file stays a number cell and is bound as
    // one. Members that must be strings go through string() instead.
    Cell text(const char *name) const { return columnValue(get(name), name, Cell::text({})); }
    // A number here must be whole and fit in 64 bits: anything else would be
    // stored as a real number the pack's readers refuse, so it fails the file.
    Cell integer(const char *name, qint64 fallback) const
    {
        const rapidjson::Value *value = get(name);
        // Only numbers are tested: 7 and 7.0 give 7, while 7.5 or 1e30 throws. A string or a
        // boolean passes on to columnValue(), which keeps the string as text and turns true into
        // 1.
        if (value && value->IsNumber() && !wholeNumber(*value))
            throw ImportError(
                QStringLiteral("member \"%1\" must be a whole number of at most 64 bits").arg(QLatin1String(name)));
        return columnValue(value, name, Cell::whole(fallback));
    }
    Cell orDefault(const char *name, const char *fallback) const
    {
        // The default becomes a view, not a copy, so it has to be a literal or something else that
        // outlives the row.
        return columnValue(get(name), name, Cell::text(fallback));
    }
    // A member that must be a string when present.
    Cell string(const char *name) const
    {
        const rapidjson::Value *value = get(name);
        if (isAbsent(value))
            return Cell::text({});
        // Stricter than text(): a number here fails the file. The row builders use it for the
        // word, phrase or sentence itself.
        if (!value->IsString())
            throw ImportError(QStringLiteral("member \"%1\" must be a string").arg(QLatin1String(name)));
        return Cell::text({value->GetString(), value->GetStringLength()});
    }
    // The entry's id in text form: a number becomes its decimal text.
    Cell id() const
    {
        // Ids are kept as text, so 12, 12.0 and "12" name the same row. A missing id comes out
        // empty, which makes the row builders skip the entry.
        const Cell value = columnValue(get("id"), "id", Cell::text({}));
        return value.kind == Cell::Kind::Text ? value : Cell::own(value.asText());
    }
    // An array joined with ","; missing or null is the empty text.
    Cell list(const char *name) const
    {
        const rapidjson::Value *value = get(name);
        if (isAbsent(value))
            return Cell::text({});
        if (!value->IsArray())
            throw ImportError(QStringLiteral("member \"%1\" must be an array").arg(QLatin1String(name)));
        std::string joined;
        bool first = true;
        // Numbers are joined by their text and a null item leaves an empty place: ["a", 3, null]
        // gives "a,3,". A nested array or object throws.
        for (const rapidjson::Value &item : value->GetArray()) {
            if (!first)
                joined += ',';
            // A flag of its own, since joined may still be empty after the first item: ["", "b"]
            // has to give ",b".
            first = false;
            joined += columnValue(&item, name, Cell::text({})).asText();
        }
        return Cell::own(std::move(joined));
    }

private:
    // The object check comes first because member() may be called on objects only.
    const rapidjson::Value *get(const char *name) const { return m_object.IsObject() ? member(m_object, name) : nullptr; }

    const rapidjson::Value &m_object;
};

// The entries of a textbook file: {"words": [...]} or the bare array.
const rapidjson::Value *textbookEntries(const rapidjson::Value &root, const char *name)
{
    // Three outcomes to keep apart: an array is imported; a missing or null member gives a null
    // pointer, which loadTextbookPack() takes as an empty list, deleting the old rows and counting
    // 0; a member of another type throws, which keeps the old rows and count.
    if (root.IsArray())
        return &root;
    if (!root.IsObject())
        return nullptr;
    const rapidjson::Value *value = member(root, name);
    if (isAbsent(value))
        return nullptr;
    if (!value->IsArray())
        throw ImportError(QStringLiteral("member \"%1\" must be an array").arg(QLatin1String(name)));
    return value;
}

// The book and unit columns every textbook row carries, in table order.
void appendBookColumns(Row &row, const Entry &entry)
{
    // Eight cells, in the order book_version to unit_order that the three INSERT statements of
    // textbookKinds() name as one block. Binding is by position, so a change here must be made in
    // all three.
    row.push_back(entry.text("book_version"));
    row.push_back(entry.text("publisher"));
    row.push_back(entry.integer("grade", 0));
    row.push_back(entry.text("semester"));
    row.push_back(entry.text("book_name"));
    row.push_back(entry.integer("unit_no", 0));
    row.push_back(entry.text("unit_title"));
    row.push_back(entry.integer("unit_order", 0));
}

// Three gives "?,?,?". The count passed in must equal the number of cells the matching row
// function pushes.
QString placeholders(int count)
{
    return QStringList(count, QStringLiteral("?")).join(QLatin1Char(','));
}

// What differs between words, phrases and sentences. The loader and textbookRows() share these
// entries, so both build the same rows from the same JSON.
struct TextbookKind
{
    const char *member;       // "words", "phrases", "sentences"
    // Also the name of the table that loadTextbookPack() clears before it inserts, so folder and
    // table must stay named alike.
    const char *folder;       // asset folder and file suffix
    // The pack id is appended directly, hence the space at the end of each text.
    const char *failureLine;  // diagnostic when the file cannot be imported
    QString insertSql;
    // The row of one entry, or an empty row when the entry is skipped.
    Row (*row)(const Entry &entry, std::string_view packId);
};

// Returns 27 cells in the column order of the words INSERT. The pack id and most texts are views,
// so packId and the parsed file must outlive the row.
Row wordRow(const Entry &entry, std::string_view packId)
{
    Cell id = entry.id();
    Cell word = entry.string("word");
    // Tested before the two cells are moved into the row, as a moved-from cell no longer holds its
    // text. Without an id or a word the entry is skipped, not treated as an error.
    if (id.bytes().empty() || word.bytes().empty())
        return {};
    Row row;
    row.reserve(27);
    row.push_back(Cell::text(packId));
    row.push_back(std::move(id));
    row.push_back(std::move(word));
    row.push_back(entry.text("category_code"));
    row.push_back(entry.text("part_of_speech"));
    row.push_back(entry.text("meaning_zh"));
    // meaning_zh_tw: no member is read for it, but the place must be filled to keep the later
    // cells on their columns.
    row.push_back(Cell::text({}));
    row.push_back(entry.text("phonetic"));
    row.push_back(entry.text("phonetic_uk"));
    row.push_back(entry.text("definition_en"));
    row.push_back(entry.text("example_en"));
    row.push_back(entry.text("example_zh"));
    // example_zh_tw and the two audio URLs, likewise written empty to hold their places.
    row.push_back(Cell::text({}));
    row.push_back(Cell::text({}));
    row.push_back(Cell::text({}));
    row.push_back(entry.text("core_sense_zh"));
    row.push_back(entry.list("synonyms"));
    appendBookColumns(row, entry);
    row.push_back(entry.integer("word_order", 0));
    row.push_back(entry.text("source_note"));
    return row;
}

// Returns 24 cells in the column order of the phrases INSERT; as with words, an entry without an
// id or its main text is skipped.
Row phraseRow(const Entry &entry, std::string_view packId)
{
    Cell id = entry.id();
    Cell phrase = entry.string("phrase");
    if (id.bytes().empty() || phrase.bytes().empty())
        return {};
    Row row;
    row.reserve(24);
    row.push_back(Cell::text(packId));
    row.push_back(std::move(id));
    row.push_back(std::move(phrase));
    row.push_back(entry.text("normalized_phrase"));
    row.push_back(entry.text("meaning_zh"));
    row.push_back(entry.text("phonetic"));
    row.push_back(entry.text("example_en"));
    row.push_back(entry.text("example_zh"));
    row.push_back(entry.text("usage_note_zh"));
    row.push_back(entry.list("related_words"));
    // Ids in the list may be numbers or strings: [12, "13"] is stored as "12,13".
    row.push_back(entry.list("related_word_ids"));
    row.push_back(entry.list("grammar_points"));
    row.push_back(entry.list("tags"));
    // A missing difficulty counts as 1, whereas the order and unit numbers fall back to 0.
    row.push_back(entry.integer("difficulty_level", 1));
    row.push_back(entry.orDefault("source_type", "textbook_phrase"));
    appendBookColumns(row, entry);
    row.push_back(entry.integer("phrase_order", 0));
    return row;
}

// Returns 30 cells in the column order of the sentences INSERT. The Chinese text is the one
// required here; an entry without English is kept and marked instead of skipped.
Row sentenceRow(const Entry &entry, std::string_view packId)
{
    Cell id = entry.id();
    Cell english = entry.string("sentence_en");
    Cell chinese = entry.string("sentence_zh");
    if (id.bytes().empty() || chinese.bytes().empty())
        return {};
    // Taken before english is moved into the row; afterwards the cell could no longer tell.
    const bool waitsForEnglish = english.bytes().empty();
    Row row;
    row.reserve(30);
    row.push_back(Cell::text(packId));
    row.push_back(std::move(id));
    row.push_back(std::move(english));
    row.push_back(std::move(chinese));
    row.push_back(entry.text("normalized_sentence"));
    row.push_back(entry.text("category_code"));
    row.push_back(entry.text("category_en"));
    row.push_back(entry.text("category_zh"));
    appendBookColumns(row, entry);
    row.push_back(entry.integer("sentence_order", 0));
    row.push_back(entry.list("related_words"));
    row.push_back(entry.list("related_word_ids"));
    row.push_back(entry.list("related_phrases"));
    row.push_back(entry.list("related_phrase_ids"));
    row.push_back(entry.list("grammar_points"));
    row.push_back(entry.text("sentence_type"));
    row.push_back(entry.integer("difficulty_level", 1));
    row.push_back(entry.list("tags"));
    row.push_back(entry.orDefault("source_type", "textbook_sentence"));
    row.push_back(entry.text("source_note"));
    row.push_back(Cell::whole(waitsForEnglish ? 1 : 0)); // waits for an English text
    // ai_generated_sentence_en and ai_generation_note. As a refill deletes and rewrites the pack's
    // rows, both columns are empty again after it.
    row.push_back(Cell::text({}));
    row.push_back(Cell::text({}));
    return row;
}

// The order is fixed: textbookRows() uses its Content value as the index, and loadTextbookPack()
// matches positions to the word, phrase and sentence counts. The list is built once, on first use.
const QList<TextbookKind> &textbookKinds()
{
    static const QList<TextbookKind> kinds{
        {"words", "words", "No words loaded for ",
         QStringLiteral("INSERT OR REPLACE INTO words (pack_id, raw_id, word, category_id, part_of_speech, "
                        "meaning_zh_cn, meaning_zh_tw, phonetic_us, phonetic_uk, en, example_en, example_zh_cn, "
                        "example_zh_tw, audio_us_url, audio_uk_url, core_sense, synonyms, book_version, publisher, "
                        "grade, semester, book_name, unit_no, unit_title, unit_order, word_order, source_note) "
                        "VALUES (%1)")
             .arg(placeholders(27)),
         wordRow},
        {"phrases", "phrases", "No phrases loaded for ",
         QStringLiteral("INSERT OR REPLACE INTO phrases (pack_id, raw_id, phrase, normalized_phrase, meaning_zh, "
                        "phonetic, example_en, example_zh, usage_note_zh, related_words, related_word_ids, "
                        "grammar_points, tags, difficulty_level, source_type, book_version, publisher, grade, "
                        "semester, book_name, unit_no, unit_title, unit_order, phrase_order) VALUES (%1)")
             .arg(placeholders(24)),
         phraseRow},
        {"sentences", "sentences", "No sentences loaded for ",
         QStringLiteral("INSERT OR REPLACE INTO sentences (pack_id, raw_id, sentence_en, sentence_zh, "
                        "normalized_sentence, category_code, category_en, category_zh, book_version, publisher, "
                        "grade, semester, book_name, unit_no, unit_title, unit_order, sentence_order, "
                        "related_words, related_word_ids, related_phrases, related_phrase_ids, grammar_points, "
                        "sentence_type, difficulty_level, tags, source_type, source_note, needs_english_alignment, "
                        "ai_generated_sentence_en, ai_generation_note) VALUES (%1)")
             .arg(placeholders(30)),
         sentenceRow},
    };
    return kinds;
}

// Runs a prepared insert for one row. Each cell goes to the parameter at its position, so the row
// must be as long as the statement's parameter list; a full row also overwrites whatever the
// previous one had bound.
void bindRow(sqlite::Statement &insert, const Row &row)
{
    insert.reset();
    for (size_t i = 0; i < row.size(); ++i) {
        const Cell &cell = row[i];
        // SQLite numbers parameters from 1.
        const int index = int(i) + 1;
        switch (cell.kind) {
        case Cell::Kind::Integer:
            insert.bindInteger(index, cell.integer);
            break;
        case Cell::Kind::Real:
            insert.bindReal(index, cell.real);
            break;
        case Cell::Kind::Text: {
            const std::string_view bytes = cell.bytes();
            // Bound by length, not up to a NUL. The bytes belong to the row or to what it views,
            // and both are still alive when run() is called below.
            insert.bindText(index, bytes.data(), qsizetype(bytes.size()));
            break;
        }
        }
    }
    insert.run();
}

} // namespace

// Enters the catalogue, works out which packs are already complete, then fills the others. The
// argument limits the filling to one pack; the catalogue is entered for all of them either way.
// Calling it again is harmless to complete packs, which is how restoreFrom() can use it to fill
// gaps.
void DatabaseHelper::loadBuiltinLearningPacks(const std::optional<QString> &only)
{
    sqlite::Connection &db = database();
    const QString now = m_clock.nowStamp();
    // One commit for the whole import (each pack is a savepoint inside it): a
    // commit waits for the disk, and a first start has eight of them otherwise.
    sqlite::Transaction all(db);

    {
        sqlite::Transaction transaction(db);
        // A pack already present keeps its row and counts. A new one starts with three zero
        // counts, so the completeness query below passes over it until a loader has stored real
        // ones.
        sqlite::Statement insert = db.prepare(
            QStringLiteral("INSERT OR IGNORE INTO learning_packs (pack_id, title, subtitle, source_type, "
                           "book_version, publisher, grade, semester, description, cover_icon, word_count, "
                           "phrase_count, sentence_count, is_builtin, is_enabled, created_at, updated_at) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 1, 1, ?, ?)"));
        for (const CatalogueEntry &pack : kCatalogue) {
            insert.reset();
            // Values go by position: description precedes cover icon here, the reverse of
            // CatalogueEntry. The same time stamp serves as created_at and updated_at.
            insert
                .bindAll({QString::fromUtf8(pack.packId), QString::fromUtf8(pack.title),
                          QString::fromUtf8(pack.subtitle), QString::fromUtf8(pack.sourceType),
                          QString::fromUtf8(pack.bookVersion), QString::fromUtf8(pack.publisher), pack.grade,
                          QString::fromUtf8(pack.semester), QString::fromUtf8(pack.description),
                          QString::fromUtf8(pack.coverIcon), now, now})
                .run();
        }
        transaction.commit();
    }

    // A pack's counts and revision are written in the same transaction as its
    // content, so a pack with counts and this build's revision is complete. One
    // without (an import killed half-way, by an older build, or of other files)
    // is filled again: rows are replaced by their ids, so progress stays on them.
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS builtin_revisions "
                           "(pack_id TEXT PRIMARY KEY, revision TEXT NOT NULL)"));
    // The inner join leaves out packs without a revision row, and the sum leaves out those with no
    // content. Either way the pack is missing from this set and gets filled.
    QSet<QString> complete;
    for (const RowMap &row :
         db.select(QStringLiteral("SELECT l.pack_id, r.revision FROM learning_packs l JOIN builtin_revisions r "
                                  "USING (pack_id) WHERE l.word_count + l.phrase_count + l.sentence_count > 0"))) {
        const QString packId = row.value(QStringLiteral("pack_id")).toString();
        if (row.value(QStringLiteral("revision")).toString() == BuiltinImport::revision(packId))
            complete.insert(packId);
    }

    // Tests both conditions, so naming a pack in the argument does not force a refill of one that
    // is complete.
    const auto wanted = [&](const QString &packId) { return !complete.contains(packId) && (!only || *only == packId); };
    try {
        if (wanted(kOgdenPack)) {
            // A handler of its own, so that a missing or damaged Ogden file costs a warning and
            // the textbooks are still loaded.
            try {
                loadOgden(db);
            } catch (const std::exception &error) {
                qCWarning(lcDb).noquote() << QStringLiteral("Failed to load Ogden 850: ") +
                                                 QString::fromUtf8(error.what());
            }
        }

        for (const char *key : kTextbookKeys) {
            // The loader takes the bare key, not the pack id, because it also builds file paths
            // from it.
            const QString packId = QStringLiteral("fltrp_") + QLatin1String(key);
            if (wanted(packId))
                loadTextbookPack(db, QString::fromLatin1(key));
        }
    } catch (...) {
        // The packs completed before the failure stay; the failed one took back its own part.
        all.commit();
        // The caller still learns of the failure, although the packs before it are now stored.
        // Those are marked complete, so the next call starts with the rest.
        throw;
    }
    all.commit();
}

// Both files are read and their outer shape checked before the transaction opens, so a missing
// file changes nothing in the database. The two JsonFile objects must live to the end, as the
// dictionary and the cells point into them.
void DatabaseHelper::loadOgden(sqlite::Connection &db)
{
    const JsonFile words = JsonFile::read(m_assetRoot + QStringLiteral("/assets/words.json"));
    const JsonFile ipa = JsonFile::read(m_assetRoot + QStringLiteral("/assets/ipa.json"));
    if (!words.root().IsArray())
        throw ImportError(QStringLiteral("assets/words.json must hold an array"));
    if (!ipa.root().IsObject())
        throw ImportError(QStringLiteral("assets/ipa.json must hold an object"));
    const rapidjson::Value &entries = words.root();
    // The dictionary by key; with a repeated key the last one counts.
    QHash<QByteArrayView, const rapidjson::Value *> dictionary;
    dictionary.reserve(qsizetype(ipa.root().MemberCount()));
    for (auto it = ipa.root().MemberBegin(); it != ipa.root().MemberEnd(); ++it)
        dictionary.insert(QByteArrayView(it->name.GetString(), qsizetype(it->name.GetStringLength())), &it->value);

    // Stricter than columnValue(): a number or boolean throws too. Called within the row loop,
    // such a throw undoes the whole pack, including the DELETE, so the earlier rows come back.
    const auto string = [](const rapidjson::Value &object, const char *name) -> Cell {
        const rapidjson::Value *value = object.IsObject() ? member(object, name) : nullptr;
        if (isAbsent(value))
            return Cell::text({});
        if (!value->IsString())
            throw ImportError(QStringLiteral("Ogden member \"%1\" must be a string").arg(QLatin1String(name)));
        return Cell::text({value->GetString(), value->GetStringLength()});
    };
    // A key whose value is null counts as not found, which lets the lower-case lookup have its
    // turn.
    const auto lookUp = [&dictionary](QByteArrayView key) -> const rapidjson::Value * {
        const rapidjson::Value *found = dictionary.value(key, nullptr);
        return isAbsent(found) ? nullptr : found;
    };

    sqlite::Transaction transaction(db);
    // Filled again from a newer list: a word it no longer has goes too.
    db.execute(QStringLiteral("DELETE FROM words WHERE pack_id = ?"), {kOgdenPack});
    sqlite::Statement insert = db.prepare(
        QStringLiteral("INSERT OR REPLACE INTO words (pack_id, raw_id, word, category_id, part_of_speech, "
                       "meaning_zh_cn, meaning_zh_tw, phonetic_us, phonetic_uk, en, example_en, example_zh_cn, "
                       "example_zh_tw, audio_us_url, audio_uk_url, core_sense, synonyms, book_version, publisher, "
                       "grade, semester, book_name, unit_no, unit_title, unit_order, word_order, source_note) "
                       "VALUES (?, ?, ?, ?, '', ?, '', ?, ?, ?, ?, ?, '', '', '', ?, ?, 'Ogden 850', "
                       "'Orthological Institute', 0, '全部', 'Ogden Basic English 850', 0, '', 0, 0, "
                       "'Built-in Ogden 850')"));
    const Cell pack = Cell::text("ogden_850");
    // Stands in when a word has no dictionary entry: the string lambda reads a non-object as
    // having no members, so both phonetic columns stay empty and the word is still imported.
    const rapidjson::Value noObject(rapidjson::kNullType);
    for (const rapidjson::Value &entry : entries.GetArray()) {
        // Unlike the textbook files, where an element of another type is skipped, here it fails
        // the pack.
        if (!entry.IsObject())
            throw ImportError(QStringLiteral("an element of assets/words.json is not an object"));
        const Cell word = string(entry, "w");

        // Exact key first, then the lower-case one.
        const std::string_view text = word.bytes();
        const rapidjson::Value *pronunciation = lookUp(QByteArrayView(text.data(), qsizetype(text.size())));
        // "April" is tried as written, then as "april". Lower-casing goes through QString so that
        // letters beyond ASCII are handled; the temporary bytes live until the lookup returns.
        if (!pronunciation)
            pronunciation = lookUp(QString::fromUtf8(text.data(), qsizetype(text.size())).toLower().toUtf8());
        const rapidjson::Value &transcriptions =
            pronunciation && pronunciation->IsObject() ? *pronunciation : noObject;

        // Safe to call directly, since the entry was checked to be an object above. Items must be
        // strings here, while Entry::list() would also take numbers.
        const rapidjson::Value *synonyms = member(entry, "s");
        std::string synonymList;
        if (!isAbsent(synonyms)) {
            if (!synonyms->IsArray())
                throw ImportError(QStringLiteral("Ogden member \"s\" must be an array"));
            bool first = true;
            for (const rapidjson::Value &item : synonyms->GetArray()) {
                if (!item.IsString())
                    throw ImportError(QStringLiteral("Ogden synonyms must be strings"));
                if (!first)
                    synonymList += ',';
                first = false;
                synonymList.append(item.GetString(), item.GetStringLength());
            }
        }

        // The twelve cells match the twelve question marks, with the columns in between fixed in
        // the SQL. The word is bound twice, as raw_id and as word: it is its own id, so a refill
        // gives it the same one.
        bindRow(insert, {pack, word, word, string(entry, "c"), string(entry, "zh"), string(transcriptions, "us"),
                         string(transcriptions, "uk"), string(entry, "en"), string(entry, "ex"),
                         string(entry, "exz"), string(entry, "core"), Cell::own(std::move(synonymList))});
    }
    // The length of the JSON array, not a count of table rows. It is stored before the commit, so
    // content, count and revision appear together.
    db.execute(QStringLiteral("UPDATE learning_packs SET word_count = ? WHERE pack_id = ?"),
               {qint64(entries.Size()), kOgdenPack});
    markRevision(db, kOgdenPack);
    transaction.commit();
}

// Fills one pack from three files, each under its own savepoint inside the pack's. A file that
// fails is logged and keeps its old rows and count while the other two are still updated; the pack
// then gets no new revision mark, so the next import tries it again.
void DatabaseHelper::loadTextbookPack(sqlite::Connection &db, const QString &key)
{
    const QString packId = QStringLiteral("fltrp_") + key;
    // The rows hold views of these bytes, so the string must stay alive and unchanged through the
    // loops.
    const std::string packBytes = packId.toStdString();
    sqlite::Transaction pack(db);
    // A file that cannot be read keeps the rows, and so the count, it had.
    const QList<RowMap> before = db.select(
        QStringLiteral("SELECT word_count, phrase_count, sentence_count FROM learning_packs WHERE pack_id = ?"), {packId});
    // In the order of textbookKinds(); the handler below picks the column of the failed file by
    // position.
    const QStringList countColumns{QStringLiteral("word_count"), QStringLiteral("phrase_count"),
                                   QStringLiteral("sentence_count")};
    QList<qint64> counts;
    bool allRead = true;
    for (const TextbookKind &kind : textbookKinds()) {
        const QString folder = QLatin1String(kind.folder);
        // The three-argument arg() fills the markers in one pass, so a "%2" that happens to be in
        // the asset root is left alone.
        const QString path = QStringLiteral("%1/assets/%2/fltrp_%3_%2_structured/fltrp_%3_%2.json")
                                 .arg(m_assetRoot, folder, key);
        try {
            // Parsed before anything is deleted, so an unreadable file never reaches the DELETE.
            const JsonFile file = JsonFile::read(path);
            const rapidjson::Value *entries = textbookEntries(file.root(), kind.member);
            sqlite::Transaction rows(db); // a damaged file takes back only its own rows
            // Filled again from a newer file: an entry it no longer has goes too.
            db.execute(QStringLiteral("DELETE FROM %1 WHERE pack_id = ?").arg(folder), {packId});
            sqlite::Statement insert = db.prepare(kind.insertSql);
            qint64 count = 0;
            if (entries) {
                for (const rapidjson::Value &element : entries->GetArray()) {
                    ++count; // a skipped entry still counts
                    // The temporary Entry may go after this call: the row's views point into the
                    // parsed file, not into the Entry.
                    const Row row = kind.row(Entry(element), packBytes);
                    if (!row.empty())
                        bindRow(insert, row);
                }
            }
            rows.commit();
            // Comes after the commit as the last step of the try block, so each file adds exactly
            // one count: this one or the one in the handler.
            counts.append(count);
        } catch (const std::exception &error) {
            qCWarning(lcDb).noquote() << QLatin1String(kind.failureLine) + packId + QStringLiteral(": ") +
                                             QString::fromUtf8(error.what());
            // Nothing was added for the failed file yet, so the size is its position: if the
            // phrases fail, counts holds one number and index 1 is phrase_count.
            const QString column = countColumns.at(counts.size());
            counts.append(before.isEmpty() ? 0 : before.first().value(column).toLongLong());
            allRead = false;
        }
    }
    // With one file unread the old mark, if there is one, stays as it was. It differs from this
    // build's revision, or else the pack would not have been chosen for filling, so the pack
    // remains due.
    if (allRead)
        markRevision(db, packId);
    // Runs after a partial failure as well, with the old count standing in for the failed file.
    db.execute(QStringLiteral("UPDATE learning_packs SET word_count = ?, phrase_count = ?, sentence_count = ? "
                              "WHERE pack_id = ?"),
               {counts[0], counts[1], counts[2], packId});
    pack.commit();
}

// Builds the rows the loader would insert, without touching a database. Nothing is caught here:
// invalid JSON or one bad member throws, and no partial list is returned.
QList<QVariantList> BuiltinImport::textbookRows(const QByteArray &json, Content content, const QString &packId)
{
    const JsonFile file(json, QStringLiteral("the file"));
    // The enumerator's number is the index, so Content and textbookKinds() must keep the same
    // order.
    const TextbookKind &kind = textbookKinds().at(int(content));
    const std::string packBytes = packId.toStdString();
    QList<QVariantList> rows;
    const rapidjson::Value *entries = textbookEntries(file.root(), kind.member);
    if (!entries)
        return rows;
    for (const rapidjson::Value &element : entries->GetArray()) {
        const Row row = kind.row(Entry(element), packBytes);
        // Skipped entries leave no trace, so the list can be shorter than the count the loader
        // stores for the same file.
        if (row.empty())
            continue;
        QVariantList values;
        values.reserve(qsizetype(row.size()));
        for (const Cell &cell : row)
            values.append(cell.toVariant());
        rows.append(std::move(values));
    }
    return rows;
}
