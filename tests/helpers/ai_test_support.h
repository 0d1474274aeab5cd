#pragma once

// Shared by the tests of the AI screens: what an OpenAI-compatible server
// answers, and words in a test pack.

#include "core/database/database_helper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The body of a chat completion whose answer is `text`.
inline QByteArray openAiAnswer(const QString &text)
{
    return QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{{"message", QJsonObject{{"content", text}}}}}}})
        .toJson(QJsonDocument::Compact);
}

// A word of the pack with raw id "r<order>"; a studied one also gets a progress row.
inline void addWord(DatabaseHelper &db, const QString &pack, int order, const QString &word, bool studied)
{
    const QString rawId = QStringLiteral("r%1").arg(order);
    db.database().execute(
        "INSERT INTO words (pack_id, raw_id, word, category_id, part_of_speech, meaning_zh_cn, meaning_zh_tw, "
        "phonetic_us, phonetic_uk, en, example_en, example_zh_cn, example_zh_tw, audio_us_url, audio_uk_url, "
        "core_sense, synonyms, book_version, publisher, grade, semester, book_name, unit_no, unit_title, unit_order, "
        "word_order, source_note) VALUES (?, ?, ?, '', '', '词', '', '', '', '', '', '', '', '', '', '', '', '', '', "
        "0, '', '', 1, '', 1, ?, '')",
        {pack, rawId, word, order});
    if (studied)
        db.database().execute("INSERT INTO item_progress (pack_id, item_type, item_id, status, last_studied_at) "
                              "VALUES (?, 'word', ?, 'learning', '2026-12-14T08:00:00.000')",
                              {pack, rawId});
}
