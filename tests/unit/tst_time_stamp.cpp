/*
 * Tests the conversion between points in time and time stamp text, and the Clock that produces
 * such stamps. The text is local time without a zone, so the expected strings around kInstant hold
 * only in the tests' time zone. The fraction has three digits for whole milliseconds and six
 * otherwise.
 */
#include "core/time_stamp.h"

#include <QTest>

using namespace std::chrono;

namespace {

// 2026-12-14T20:30:05Z is 2026-12-15 04:30:05 in Shanghai (the tests' TZ).
const TimeStamp::TimePoint kInstant = TimeStamp::TimePoint(seconds(1797280205));

} // namespace

class TestTimeStamp : public QObject
{
    Q_OBJECT

private slots:
    void format_data()
    {
        QTest::addColumn<qint64>("extraMicros");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole second") << qint64(0) << "2026-12-15T04:30:05.000";
        QTest::newRow("milliseconds") << qint64(123000) << "2026-12-15T04:30:05.123";
        // 123456 µs is not a whole number of milliseconds, so all six digits are written; 123000
        // µs above needs only three.
        QTest::newRow("microseconds") << qint64(123456) << "2026-12-15T04:30:05.123456";
        QTest::newRow("only microseconds") << qint64(7) << "2026-12-15T04:30:05.000007";
    }
    void format()
    {
        QFETCH(qint64, extraMicros);
        QTEST(TimeStamp::format(kInstant + microseconds(extraMicros)), "expected");
    }

    void datePartIsLocalDate()
    {
        const QString stamp = TimeStamp::format(kInstant);
        QCOMPARE(TimeStamp::datePart(stamp), "2026-12-15");
        QCOMPARE(TimeStamp::datePart(QString()), QString());
    }

    void textOrderIsTimeOrder()
    {
        // The offsets mix short and long fractions on purpose. ".000" is a prefix of ".000500" and
        // so sorts first, ".000500" sorts before ".001", and "05.999999" before "06.000".
        const QList<microseconds> offsets{microseconds(0), microseconds(500), microseconds(1000),
                                          microseconds(1500), microseconds(999999), seconds(1)};
        for (qsizetype i = 1; i < offsets.size(); ++i) {
            const QString earlier = TimeStamp::format(kInstant + offsets[i - 1]);
            const QString later = TimeStamp::format(kInstant + offsets[i]);
            QVERIFY2(earlier < later, qPrintable(earlier + " !< " + later));
        }
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reformatted"); // empty: not a time stamp
        QTest::newRow("three digits") << "2026-12-15T04:30:05.123" << "2026-12-15T04:30:05.123";
        // QDateTime holds milliseconds, so the last three digits are lost on the way back.
        QTest::newRow("six digits") << "2026-12-15T04:30:05.123456" << "2026-12-15T04:30:05.123";
        QTest::newRow("no fraction") << "2026-12-15T04:30:05" << "2026-12-15T04:30:05.000";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("date only") << "2026-12-15" << "";
        QTest::newRow("with zone") << "2026-12-15T04:30:05.123Z" << "";
        QTest::newRow("impossible day") << "2026-02-30T04:30:05.000" << "";
        QTest::newRow("words") << "yesterday" << "";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, reformatted);
        const QDateTime parsed = TimeStamp::parse(text);
        // An empty expectation stands for text that parse() must turn into an invalid date, so
        // validity is checked before anything is formatted.
        QCOMPARE(parsed.isValid(), !reformatted.isEmpty());
        if (parsed.isValid())
            QCOMPARE(TimeStamp::format(parsed), reformatted);
    }

    void fixedClock()
    {
        // Built from local parts, so this expectation does not depend on the time zone as the ones
        // above do.
        const QDateTime local(QDate(2026, 3, 1), QTime(0, 0, 1, 250));
        const Clock clock = Clock::fixed(local);
        QCOMPARE(clock.nowStamp(), "2026-03-01T00:00:01.250");
        QCOMPARE(clock.nowLocal(), local);
        // The real time differs on each run, so only its validity can be compared.
        QVERIFY(Clock::system().nowLocal().isValid());
    }
};

QTEST_GUILESS_MAIN(TestTimeStamp)
#include "tst_time_stamp.moc"
