// The reading half of the built-in import on its own (the fuzzer's way in).

#include "core/database/builtin_import.h"

#include <QTest>

#include <stdexcept>

// Lets Content be carried in a data column and read back by QFETCH.
Q_DECLARE_METATYPE(BuiltinImport::Content)

class TestPackRows : public QObject
{
    Q_OBJECT

private slots:
    // The columns value is the full width of a database row for that kind of content: 27 for
    // words, 24 for phrases and 30 for sentences.
    void rows_data()
    {
        QTest::addColumn<BuiltinImport::Content>("content");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QStringList>("ids"); // one a row, in file order
        using C = BuiltinImport::Content;
        // A numeric id becomes text, 12 giving "12". The entry with an empty id is skipped without
        // failing the rest, so two of three remain.
        QTest::newRow("words in an object")
            << C::Words << QByteArray(R"({"words":[{"id":12,"word":"pen"},{"id":"","word":"x"},{"id":"w2","word":"book"}]})")
            << 27 << QStringList{"12", "w2"};
        // The list may also stand at the top level without an enclosing object. The entry p2 has
        // no phrase and is skipped.
        QTest::newRow("phrases, bare array") << C::Phrases << QByteArray(R"([{"id":"p1","phrase":"a pen"},{"id":"p2"}])")
                                             << 24 << QStringList{"p1"};
        // An entry with only an English sentence is left out; s2 shows this.
        QTest::newRow("sentences need their Chinese")
            << C::Sentences
            << QByteArray(R"({"sentences":[{"id":"s1","sentence_zh":"你好"},{"id":"s2","sentence_en":"Hi"}]})") << 30
            << QStringList{"s1"};
        QTest::newRow("a repeated member: the last counts")
            << C::Words << QByteArray(R"({"words":[{"id":1,"word":"a","id":"w2"}]})") << 27 << QStringList{"w2"};
        // A missing member gives an empty list and no exception, unlike a member that is present
        // but not an array, which is refused in the damaged files below.
        QTest::newRow("no member") << C::Words << QByteArray(R"({"phrases":[{"id":1,"phrase":"x"}]})") << 27
                                   << QStringList{};
    }

    // Column 0 of every row holds the pack id passed in and column 1 the item's own id. Comparing
    // the collected ids as a list checks their order and that none is missing or extra.
    void rows()
    {
        QFETCH(BuiltinImport::Content, content);
        QFETCH(QByteArray, json);
        QFETCH(int, columns);
        QFETCH(QStringList, ids);
        const QList<QVariantList> rows = BuiltinImport::textbookRows(json, content, QStringLiteral("fltrp_grade7a"));
        QStringList seen;
        for (const QVariantList &row : rows) {
            QCOMPARE(row.size(), columns);
            QCOMPARE(row.first().toString(), QStringLiteral("fltrp_grade7a"));
            seen.append(row.at(1).toString());
        }
        QCOMPARE(seen, ids);
    }

    // Whole numbers become integers; an integer member holding a fraction or a
    // number outside the 64-bit range refuses the file (never an undefined cast).
    void numbersKeepTheirValue_data()
    {
        // An invalid QVariant in the expected column stands for "the file is refused".
        QTest::addColumn<QByteArray>("grade");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("whole") << QByteArray("7") << QVariant(qint64(7));
        // This is 2^63 - 1. A double cannot hold it and would round it up to 2^63, so the value
        // only survives if it is never passed through one. The row "just past the range" is
        // exactly one more.
        QTest::newRow("largest") << QByteArray("9223372036854775807") << QVariant(qint64(9223372036854775807));
        QTest::newRow("fraction") << QByteArray("7.5") << QVariant();
        QTest::newRow("huge") << QByteArray("1e300") << QVariant();
        QTest::newRow("just past the range") << QByteArray("9223372036854775808") << QVariant();
        // Below the smallest 64-bit integer, which is about -9.22e18.
        QTest::newRow("hugely negative") << QByteArray("-1e19") << QVariant();
    }

    void numbersKeepTheirValue()
    {
        QFETCH(QByteArray, grade);
        QFETCH(QVariant, expected);
        // The number is spliced in as raw text, so the reader sees exactly the digits of the row;
        // "7" gives {"words":[{"id":1,"word":"a","grade":7}]}.
        const QByteArray json = R"({"words":[{"id":1,"word":"a","grade":)" + grade + "}]}";
        if (!expected.isValid()) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                     BuiltinImport::textbookRows(json, BuiltinImport::Content::Words, "p"));
            return;
        }
        const auto rows = BuiltinImport::textbookRows(json, BuiltinImport::Content::Words, QStringLiteral("p"));
        QCOMPARE(rows.size(), 1);
        // Position 19 of the 27 word columns; a change in the column order has to be followed
        // here.
        const QVariant value = rows.first().at(19); // the grade column
        // The type is compared on its own because QVariant treats equal numbers of different types
        // as equal: a double 7.0 would pass the next line alone.
        QCOMPARE(value.typeId(), expected.typeId());
        QCOMPARE(value, expected);
    }

    // Each document must be refused as a whole with std::runtime_error, even when the words member
    // itself is well formed and only one field inside it is wrong.
    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not JSON") << QByteArray("{\"words\": [");
        QTest::newRow("member not an array") << QByteArray(R"({"words":5})");
        QTest::newRow("word not a string") << QByteArray(R"({"words":[{"id":1,"word":5}]})");
        QTest::newRow("list not an array") << QByteArray(R"({"words":[{"id":1,"word":"a","synonyms":"b"}]})");
        QTest::newRow("object in a column") << QByteArray(R"({"words":[{"id":1,"word":"a","grade":{}}]})");
        // Valid JSON, but neither an object nor an array, so there is no list to read.
        QTest::newRow("a bare number") << QByteArray("5");
        // The byte 0xff never occurs in UTF-8. An ordinary literal is used because a raw string
        // would not turn \xff into that byte.
        QTest::newRow("text not UTF-8") << QByteArray("{\"words\":[{\"id\":1,\"word\":\"\xff\"}]}");
        QTest::newRow("more after the document") << QByteArray(R"({"words":[]} [])");
        // Read without recursion: nesting this deep is refused, not a crash.
        QTest::newRow("deep nesting") << QByteArray(200000, '[');
    }

    // The check fails both when nothing is thrown and when the exception has another type, so
    // callers can rely on catching std::runtime_error.
    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 BuiltinImport::textbookRows(json, BuiltinImport::Content::Words, QStringLiteral("p")));
    }
};

QTEST_GUILESS_MAIN(TestPackRows)
#include "tst_pack_rows.moc"
