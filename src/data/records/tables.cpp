/*
 * Defines the database tables once, as data, and turns each definition into its SQL. Small helpers
 * build columns, each function in Tables assembles one schema on first use and returns the same
 * object from then on, and createStatement renders it. The record readers take these same schemas,
 * so a column's name and kind here must agree with the fromMap and toMap code that uses it. The
 * list at the end gathers the tables for code that handles them all.
 */
#include "data/records/tables.h"

#include <QStringList>

namespace {

// The default is SQL source, placed unquoted after DEFAULT, so a text default brings its own
// quotes: "'new'" becomes DEFAULT 'new'. Leaving the argument out gives a column without a DEFAULT
// clause, whereas "''" declares the empty text as its default.
Column text(const char *name, const char *defaultValue = "")
{
    return {QString::fromUtf8(name), ColumnKind::Text, QString::fromUtf8(defaultValue)};
}

// The default is SQL source here too, passed as text: "0" becomes DEFAULT 0.
Column integer(const char *name, const char *defaultValue = "")
{
    return {QString::fromUtf8(name), ColumnKind::Integer, QString::fromUtf8(defaultValue)};
}

// The book and unit columns that words, phrases and sentences share.
QList<Column> bookColumns()
{
    // Returns a fresh list on each call, which the callers append between their own columns. A
    // change here alters words, phrases and sentences together.
    return {text("book_version"), text("publisher"), integer("grade"), text("semester"),
            text("book_name"),    integer("unit_no"), text("unit_title"), integer("unit_order")};
}

} // namespace

TableSchema::TableSchema(QString name, QList<Column> columns, QString constraint)
    : m_name(std::move(name)), m_columns(std::move(columns)), m_constraint(std::move(constraint))
{
}

// Renders the id column, then the columns in list order, then the table constraint. IF NOT EXISTS
// leaves an existing table as it is, so a column added to a schema reaches only newly created
// tables through this statement; older databases need a separate ALTER TABLE.
QString TableSchema::createStatement() const
{
    // The id is added here for each table and is not part of m_columns.
    QStringList parts{QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (const Column &column : m_columns) {
        // NOT NULL applies to all listed columns, so an insert must supply a value for each one
        // that has no DEFAULT. For example, status in item_progress becomes status TEXT NOT NULL
        // DEFAULT 'new'.
        QString part = column.name + (column.kind == ColumnKind::Integer ? QStringLiteral(" INTEGER NOT NULL")
                                                                         : QStringLiteral(" TEXT NOT NULL"));
        if (column.unique)
            part += QStringLiteral(" UNIQUE");
        if (!column.defaultValue.isEmpty())
            part += QStringLiteral(" DEFAULT ") + column.defaultValue;
        parts.append(part);
    }
    // SQL wants table constraints after the column definitions, so this must stay last.
    if (!m_constraint.isEmpty())
        parts.append(m_constraint);
    // The two-argument arg() fills both places in one pass, so a percent sign inside a column
    // definition is not taken for a placeholder.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(m_name, parts.join(QStringLiteral(", ")));
}

namespace Tables {

const TableSchema &learningPacks()
{
    // A function-local static is built once, on the first call, even with several threads, and
    // lives until the program ends. That is why callers may keep the reference. The lambda exists
    // to set the unique flag, which text() does not offer.
    static const TableSchema table(QStringLiteral("learning_packs"), [] {
        Column packId = text("pack_id");
        packId.unique = true;
        return QList<Column>{packId,
                             text("title"),
                             text("subtitle"),
                             text("source_type"),
                             text("book_version"),
                             text("publisher"),
                             integer("grade"),
                             text("semester"),
                             text("description", "''"),
                             text("cover_icon", "'📚'"),
                             integer("word_count", "0"),
                             integer("phrase_count", "0"),
                             integer("sentence_count", "0"),
                             integer("is_builtin", "1"),
                             integer("is_enabled", "1"),
                             integer("sort_order", "0"),
                             text("created_at"),
                             text("updated_at")};
    }());
    return table;
}

const TableSchema &words()
{
    // A raw_id is unique only within its pack: two packs may both hold raw_id 5, but one pack may
    // not hold it twice. No column here has a DEFAULT, so an insert must supply them all.
    static const TableSchema table(QStringLiteral("words"), [] {
        QList<Column> columns{text("pack_id"),       text("raw_id"),        text("word"),
                              text("category_id"),   text("part_of_speech"), text("meaning_zh_cn"),
                              text("meaning_zh_tw"), text("phonetic_us"),   text("phonetic_uk"),
                              text("en"),            text("example_en"),    text("example_zh_cn"),
                              text("example_zh_tw"), text("audio_us_url"),  text("audio_uk_url"),
                              text("core_sense"),    text("synonyms")};
        columns += bookColumns();
        columns += {integer("word_order"), text("source_note")};
        return columns;
    }(), QStringLiteral("UNIQUE(pack_id, raw_id)"));
    return table;
}

const TableSchema &phrases()
{
    // The translation columns are meaning_zh and example_zh, without the separate _cn and _tw
    // columns that words has; this is why Phrase converts its texts from a single stored form.
    static const TableSchema table(QStringLiteral("phrases"), [] {
        QList<Column> columns{text("pack_id"),        text("raw_id"),        text("phrase"),
                              text("normalized_phrase"), text("meaning_zh"), text("phonetic"),
                              text("example_en"),     text("example_zh"),    text("usage_note_zh"),
                              text("related_words"),  text("related_word_ids"), text("grammar_points"),
                              text("tags"),           integer("difficulty_level"), text("source_type")};
        columns += bookColumns();
        columns += {integer("phrase_order")};
        return columns;
    }(), QStringLiteral("UNIQUE(pack_id, raw_id)"));
    return table;
}

const TableSchema &sentences()
{
    static const TableSchema table(QStringLiteral("sentences"), [] {
        QList<Column> columns{text("pack_id"),     text("raw_id"),       text("sentence_en"),
                              text("sentence_zh"), text("normalized_sentence"), text("category_code"),
                              text("category_en"), text("category_zh")};
        columns += bookColumns();
        // needs_english_alignment is the only column of this table with a DEFAULT; an insert has
        // to name the others.
        columns += {integer("sentence_order"),
                    text("related_words"),
                    text("related_word_ids"),
                    text("related_phrases"),
                    text("related_phrase_ids"),
                    text("grammar_points"),
                    text("sentence_type"),
                    integer("difficulty_level"),
                    text("tags"),
                    text("source_type"),
                    text("source_note"),
                    integer("needs_english_alignment", "0"),
                    text("ai_generated_sentence_en"),
                    text("ai_generation_note")};
        return columns;
    }(), QStringLiteral("UNIQUE(pack_id, raw_id)"));
    return table;
}

const TableSchema &itemProgress()
{
    // The four-column constraint allows one progress row per learner and item. It includes
    // item_type, so a word and a phrase with the same item_id in one pack keep separate rows.
    static const TableSchema table(QStringLiteral("item_progress"),
                                   {text("user_id", "'default'"),
                                    text("pack_id"),
                                    text("item_type"),
                                    text("item_id"),
                                    text("status", "'new'"),
                                    integer("mastery_score", "0"),
                                    integer("recognition_score", "0"),
                                    integer("meaning_score", "0"),
                                    integer("listening_score", "0"),
                                    integer("spelling_score", "0"),
                                    integer("usage_score", "0"),
                                    integer("review_count", "0"),
                                    integer("correct_count", "0"),
                                    integer("wrong_count", "0"),
                                    text("last_studied_at", "''"),
                                    text("next_review_at", "''"),
                                    integer("is_favorite", "0")},
                                   QStringLiteral("UNIQUE(user_id, pack_id, item_type, item_id)"));
    return table;
}

const TableSchema &mistakeItems()
{
    // There is no UNIQUE constraint, so the table itself accepts several rows for the same item
    // and mistake type; keeping one open row per mistake is up to the writing code. An empty
    // resolved_at, the default, marks a mistake as open.
    static const TableSchema table(QStringLiteral("mistake_items"),
                                   {text("user_id", "'default'"),
                                    text("pack_id"),
                                    text("item_type"),
                                    text("item_id"),
                                    text("mistake_type"),
                                    text("question", "''"),
                                    text("user_answer"),
                                    text("correct_answer"),
                                    integer("mistake_count", "1"),
                                    text("last_mistake_at"),
                                    text("resolved_at", "''")});
    return table;
}

const TableSchema &studySessions()
{
    // StudySession::toMap names all of these columns, including the ones with a DEFAULT, so a
    // column added here without a DEFAULT must be added there as well.
    static const TableSchema table(QStringLiteral("study_sessions"),
                                   {text("user_id", "'default'"),
                                    text("pack_id"),
                                    text("session_type"),
                                    text("started_at"),
                                    text("ended_at"),
                                    integer("duration_seconds"),
                                    integer("studied_words_count", "0"),
                                    integer("studied_phrases_count", "0"),
                                    integer("studied_sentences_count", "0"),
                                    integer("correct_count"),
                                    integer("wrong_count")});
    return table;
}

const TableSchema &rewards()
{
    // The table does not enforce unique reward names, although the name identifies a reward; a
    // second row with the same name would be accepted.
    static const TableSchema table(QStringLiteral("rewards"),
                                   {text("reward_type"), text("reward_name"), integer("reward_value"),
                                    text("unlocked_at")});
    return table;
}

const QList<const TableSchema *> &all()
{
    // The pointers stay valid because they refer to the static objects above. A new table has to
    // be added here as well, or code that walks this list will not see it.
    static const QList<const TableSchema *> tables{&learningPacks(), &words(),         &phrases(),
                                                   &sentences(),     &itemProgress(),  &mistakeItems(),
                                                   &studySessions(), &rewards()};
    return tables;
}

} // namespace Tables
