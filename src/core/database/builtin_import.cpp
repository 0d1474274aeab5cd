// Fills the database with the built-in packs from the JSON asset files: one
// transaction per pack, its counts included, so an interrupted import leaves
// each pack either complete or empty; a damaged file leaves nothing of itself.

#include "core/database/builtin_import.h"
#include "core/database/database_error.h"
#include "core/database/database_helper.h"
#include "core/log.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>
#include <optional>

namespace {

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

const char *const kTextbookKeys[] = {"grade7a", "grade7b", "grade8a", "grade8b", "grade9a", "grade9b"};

const QString kOgdenPack = QStringLiteral("ogden_850");

// A file that cannot be imported as it stands.
class ImportError : public std::runtime_error
{
public:
    explicit ImportError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

QJsonDocument readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ImportError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        throw ImportError(QStringLiteral("%1 is not valid JSON: %2 at offset %3")
                              .arg(path, error.errorString())
                              .arg(error.offset));
    return document;
}

// A JSON number as a 64-bit integer when it is a whole number in range.
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    // The parser keeps a whole number that fits in 64 bits exactly.
    const QVariant exact = value.toVariant();
    if (exact.typeId() == QMetaType::LongLong)
        return exact.toLongLong();
    const double number = value.toDouble();
    // The range is checked before the cast: converting a double outside it is undefined.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (std::isfinite(number) && number >= -kTwoTo63 && number < kTwoTo63 && std::trunc(number) == number)
        return qint64(number);
    return std::nullopt;
}

// A JSON value as the column value it is written as: strings and numbers as
// found, missing and null as the fallback.
QVariant columnValue(const QJsonValue &value, const QString &member, const QVariant &fallback)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return fallback;
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        if (const auto whole = wholeNumber(value))
            return *whole;
        return value.toDouble();
    case QJsonValue::Bool:
        return qint64(value.toBool());
    default:
        throw ImportError(QStringLiteral("member \"%1\" holds an array or object").arg(member));
    }
}

// Reads one entry's members the way the textbook files define them.
class Entry
{
public:
    explicit Entry(const QJsonObject &object) : m_object(object) {}

    QVariant text(const char *member) const { return columnValue(get(member), QLatin1String(member), QString()); }
    // A number here must be whole and fit in 64 bits: anything else would be
    // stored as a real number the pack's readers refuse, so it fails the file.
    QVariant integer(const char *member, qint64 fallback) const
    {
        const QJsonValue value = get(member);
        if (value.isDouble() && !wholeNumber(value))
            throw ImportError(
                QStringLiteral("member \"%1\" must be a whole number of at most 64 bits").arg(QLatin1String(member)));
        return columnValue(value, QLatin1String(member), fallback);
    }
    QVariant orDefault(const char *member, const char *fallback) const
    {
        return columnValue(get(member), QLatin1String(member), QString::fromUtf8(fallback));
    }
    // A member that must be a string when present.
    QString string(const char *member) const
    {
        const QJsonValue value = get(member);
        if (value.isNull() || value.isUndefined())
            return {};
        if (!value.isString())
            throw ImportError(QStringLiteral("member \"%1\" must be a string").arg(QLatin1String(member)));
        return value.toString();
    }
    // The entry's id in text form: a number becomes its decimal text.
    QString id() const
    {
        const QVariant value = columnValue(get("id"), QStringLiteral("id"), QString());
        return value.toString();
    }
    // An array joined with ","; missing or null is the empty text.
    QString list(const char *member) const
    {
        const QJsonValue value = get(member);
        if (value.isNull() || value.isUndefined())
            return {};
        if (!value.isArray())
            throw ImportError(QStringLiteral("member \"%1\" must be an array").arg(QLatin1String(member)));
        QStringList items;
        for (const QJsonValue &item : value.toArray())
            items.append(columnValue(item, QLatin1String(member), QString()).toString());
        return items.join(QLatin1Char(','));
    }

private:
    QJsonValue get(const char *member) const { return m_object.value(QLatin1String(member)); }

    const QJsonObject &m_object;
};

// The entries of a textbook file: {"words": [...]} or the bare array.
QJsonArray textbookEntries(const QJsonDocument &document, const char *member)
{
    if (document.isArray())
        return document.array();
    if (!document.isObject())
        return {};
    const QJsonValue value = document.object().value(QLatin1String(member));
    if (value.isNull() || value.isUndefined())
        return {};
    if (!value.isArray())
        throw ImportError(QStringLiteral("member \"%1\" must be an array").arg(QLatin1String(member)));
    return value.toArray();
}

// The book and unit columns every textbook row carries, in table order.
QVariantList bookColumns(const Entry &entry)
{
    return {entry.text("book_version"), entry.text("publisher"),   entry.integer("grade", 0),
            entry.text("semester"),     entry.text("book_name"),   entry.integer("unit_no", 0),
            entry.text("unit_title"),   entry.integer("unit_order", 0)};
}

QString placeholders(int count)
{
    return QStringList(count, QStringLiteral("?")).join(QLatin1Char(','));
}

struct TextbookKind
{
    const char *member;       // "words", "phrases", "sentences"
    const char *folder;       // asset folder and file suffix
    const char *failureLine;  // diagnostic when the file cannot be imported
    QString insertSql;
    // The row of one entry, or an empty list when the entry is skipped.
    QVariantList (*row)(const Entry &entry, const QString &packId);
};

QVariantList wordRow(const Entry &entry, const QString &packId)
{
    const QString id = entry.id();
    const QString word = entry.string("word");
    if (id.isEmpty() || word.isEmpty())
        return {};
    return QVariantList{packId,
                        id,
                        word,
                        entry.text("category_code"),
                        entry.text("part_of_speech"),
                        entry.text("meaning_zh"),
                        QString(),
                        entry.text("phonetic"),
                        entry.text("phonetic_uk"),
                        entry.text("definition_en"),
                        entry.text("example_en"),
                        entry.text("example_zh"),
                        QString(),
                        QString(),
                        QString(),
                        entry.text("core_sense_zh"),
                        entry.list("synonyms")} +
           bookColumns(entry) + QVariantList{entry.integer("word_order", 0), entry.text("source_note")};
}

QVariantList phraseRow(const Entry &entry, const QString &packId)
{
    const QString id = entry.id();
    const QString phrase = entry.string("phrase");
    if (id.isEmpty() || phrase.isEmpty())
        return {};
    return QVariantList{packId,
                        id,
                        phrase,
                        entry.text("normalized_phrase"),
                        entry.text("meaning_zh"),
                        entry.text("phonetic"),
                        entry.text("example_en"),
                        entry.text("example_zh"),
                        entry.text("usage_note_zh"),
                        entry.list("related_words"),
                        entry.list("related_word_ids"),
                        entry.list("grammar_points"),
                        entry.list("tags"),
                        entry.integer("difficulty_level", 1),
                        entry.orDefault("source_type", "textbook_phrase")} +
           bookColumns(entry) + QVariantList{entry.integer("phrase_order", 0)};
}

QVariantList sentenceRow(const Entry &entry, const QString &packId)
{
    const QString id = entry.id();
    const QString english = entry.string("sentence_en");
    const QString chinese = entry.string("sentence_zh");
    if (id.isEmpty() || chinese.isEmpty())
        return {};
    return QVariantList{packId,
                        id,
                        english,
                        chinese,
                        entry.text("normalized_sentence"),
                        entry.text("category_code"),
                        entry.text("category_en"),
                        entry.text("category_zh")} +
           bookColumns(entry) +
           QVariantList{entry.integer("sentence_order", 0),
                        entry.list("related_words"),
                        entry.list("related_word_ids"),
                        entry.list("related_phrases"),
                        entry.list("related_phrase_ids"),
                        entry.list("grammar_points"),
                        entry.text("sentence_type"),
                        entry.integer("difficulty_level", 1),
                        entry.list("tags"),
                        entry.orDefault("source_type", "textbook_sentence"),
                        entry.text("source_note"),
                        english.isEmpty() ? 1 : 0, // waits for an English text
                        QString(),
                        QString()};
}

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

} // namespace

void DatabaseHelper::loadBuiltinLearningPacks(const std::optional<QString> &only)
{
    sqlite::Connection &db = database();
    const QString now = m_clock.nowStamp();

    {
        sqlite::Transaction transaction(db);
        sqlite::Statement insert = db.prepare(
            QStringLiteral("INSERT OR IGNORE INTO learning_packs (pack_id, title, subtitle, source_type, "
                           "book_version, publisher, grade, semester, description, cover_icon, word_count, "
                           "phrase_count, sentence_count, is_builtin, is_enabled, created_at, updated_at) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 1, 1, ?, ?)"));
        for (const CatalogueEntry &pack : kCatalogue) {
            insert.reset();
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

    // A pack's counts are written in the same transaction as its content, so a
    // pack with counts is complete; one without (an import killed half-way, or
    // by an older build that committed file by file) is imported again.
    QSet<QString> complete;
    for (const RowMap &row : db.select(QStringLiteral("SELECT pack_id FROM learning_packs WHERE "
                                                      "word_count + phrase_count + sentence_count > 0")))
        complete.insert(row.value(QStringLiteral("pack_id")).toString());

    const auto wanted = [&](const QString &packId) { return !complete.contains(packId) && (!only || *only == packId); };
    if (wanted(kOgdenPack)) {
        try {
            loadOgden(db);
        } catch (const std::exception &error) {
            qCWarning(lcDb).noquote() << QStringLiteral("Failed to load Ogden 850: ") +
                                             QString::fromUtf8(error.what());
        }
    }

    for (const char *key : kTextbookKeys) {
        const QString packId = QStringLiteral("fltrp_") + QLatin1String(key);
        if (wanted(packId))
            loadTextbookPack(db, QString::fromLatin1(key));
    }
}

void DatabaseHelper::loadOgden(sqlite::Connection &db)
{
    const QJsonDocument words = readJson(m_assetRoot + QStringLiteral("/assets/words.json"));
    const QJsonDocument ipa = readJson(m_assetRoot + QStringLiteral("/assets/ipa.json"));
    if (!words.isArray())
        throw ImportError(QStringLiteral("assets/words.json must hold an array"));
    if (!ipa.isObject())
        throw ImportError(QStringLiteral("assets/ipa.json must hold an object"));
    const QJsonArray entries = words.array();
    const QJsonObject dictionary = ipa.object();

    const auto string = [](const QJsonObject &object, const char *member) -> QString {
        const QJsonValue value = object.value(QLatin1String(member));
        if (value.isNull() || value.isUndefined())
            return {};
        if (!value.isString())
            throw ImportError(QStringLiteral("Ogden member \"%1\" must be a string").arg(QLatin1String(member)));
        return value.toString();
    };

    sqlite::Transaction transaction(db);
    sqlite::Statement insert = db.prepare(
        QStringLiteral("INSERT OR REPLACE INTO words (pack_id, raw_id, word, category_id, part_of_speech, "
                       "meaning_zh_cn, meaning_zh_tw, phonetic_us, phonetic_uk, en, example_en, example_zh_cn, "
                       "example_zh_tw, audio_us_url, audio_uk_url, core_sense, synonyms, book_version, publisher, "
                       "grade, semester, book_name, unit_no, unit_title, unit_order, word_order, source_note) "
                       "VALUES (?, ?, ?, ?, '', ?, '', ?, ?, ?, ?, ?, '', '', '', ?, ?, 'Ogden 850', "
                       "'Orthological Institute', 0, '全部', 'Ogden Basic English 850', 0, '', 0, 0, "
                       "'Built-in Ogden 850')"));
    for (const QJsonValue &element : entries) {
        if (!element.isObject())
            throw ImportError(QStringLiteral("an element of assets/words.json is not an object"));
        const QJsonObject entry = element.toObject();
        const QString word = string(entry, "w");

        // Exact key first, then the lower-case one.
        QJsonValue pronunciation = dictionary.value(word);
        if (pronunciation.isNull() || pronunciation.isUndefined())
            pronunciation = dictionary.value(word.toLower());
        const QJsonObject transcriptions = pronunciation.toObject();

        const QJsonValue synonyms = entry.value(QLatin1String("s"));
        QStringList synonymList;
        if (!synonyms.isNull() && !synonyms.isUndefined()) {
            if (!synonyms.isArray())
                throw ImportError(QStringLiteral("Ogden member \"s\" must be an array"));
            for (const QJsonValue &item : synonyms.toArray()) {
                if (!item.isString())
                    throw ImportError(QStringLiteral("Ogden synonyms must be strings"));
                synonymList.append(item.toString());
            }
        }

        insert.reset();
        insert
            .bindAll({kOgdenPack, word, word, string(entry, "c"), string(entry, "zh"),
                      string(transcriptions, "us"), string(transcriptions, "uk"), string(entry, "en"),
                      string(entry, "ex"), string(entry, "exz"), string(entry, "core"),
                      synonymList.join(QLatin1Char(','))})
            .run();
    }
    db.execute(QStringLiteral("UPDATE learning_packs SET word_count = ? WHERE pack_id = ?"),
               {entries.size(), kOgdenPack});
    transaction.commit();
}

void DatabaseHelper::loadTextbookPack(sqlite::Connection &db, const QString &key)
{
    const QString packId = QStringLiteral("fltrp_") + key;
    sqlite::Transaction pack(db);
    QList<qint64> counts;
    for (const TextbookKind &kind : textbookKinds()) {
        const QString folder = QLatin1String(kind.folder);
        const QString path = QStringLiteral("%1/assets/%2/fltrp_%3_%2_structured/fltrp_%3_%2.json")
                                 .arg(m_assetRoot, folder, key);
        try {
            const QJsonArray entries = textbookEntries(readJson(path), kind.member);
            sqlite::Transaction file(db); // a damaged file takes back only its own rows
            sqlite::Statement insert = db.prepare(kind.insertSql);
            for (const QJsonValue &element : entries) {
                const QJsonObject object = element.toObject();
                const QVariantList row = kind.row(Entry(object), packId);
                if (row.isEmpty())
                    continue; // skipped, but still counted
                insert.reset();
                insert.bindAll(row).run();
            }
            file.commit();
            counts.append(entries.size());
        } catch (const std::exception &error) {
            qCWarning(lcDb).noquote() << QLatin1String(kind.failureLine) + packId + QStringLiteral(": ") +
                                             QString::fromUtf8(error.what());
            counts.append(0);
        }
    }
    db.execute(QStringLiteral("UPDATE learning_packs SET word_count = ?, phrase_count = ?, sentence_count = ? "
                              "WHERE pack_id = ?"),
               {counts[0], counts[1], counts[2], packId});
    pack.commit();
}

QList<QVariantList> BuiltinImport::textbookRows(const QByteArray &json, Content content, const QString &packId)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw ImportError(QStringLiteral("not valid JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset));
    const TextbookKind &kind = textbookKinds().at(int(content));
    QList<QVariantList> rows;
    for (const QJsonValue &element : textbookEntries(document, kind.member)) {
        const QJsonObject object = element.toObject();
        QVariantList row = kind.row(Entry(object), packId);
        if (!row.isEmpty())
            rows.append(std::move(row));
    }
    return rows;
}
