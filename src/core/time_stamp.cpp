/*
 * Turns instants and local date-times into the store's text stamps and back, and supplies the
 * current time from the system or from a given source. Both format() overloads meet in the
 * millisecond form, to which the one for instants appends any microseconds.
 */
#include "core/time_stamp.h"

#include <QRegularExpression>

namespace TimeStamp {

QString format(TimePoint instant)
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(instant.time_since_epoch()).count();
    // Floor division keeps instants before 1970 on the right second.
    qint64 msecs = sinceEpoch / 1000;
    // Integer division truncates towards zero: one microsecond before 1970 gives 0 ms and -1 µs,
    // which the correction below turns into -1 ms and 999 µs.
    int micros = int(sinceEpoch % 1000);
    if (micros < 0) {
        micros += 1000;
        msecs -= 1;
    }
    QString text = format(QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime));
    if (micros != 0)
        text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
    return text;
}

QString format(const QDateTime &dateTime)
{
    return dateTime.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QDateTime parse(const QString &text)
{
    static const QRegularExpression shape(
        QStringLiteral(R"(^(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})(?:\.(\d{3})(\d{3})?)?$)"));
    const auto match = shape.match(text);
    if (!match.hasMatch())
        return {};
    QDateTime result = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!result.isValid())
        return {};
    // QDateTime holds whole milliseconds, so the last three of six digits are accepted but
    // dropped: ".123456" adds 123 ms.
    if (match.hasCaptured(2))
        result = result.addMSecs(match.captured(2).toInt());
    return result;
}

QString datePart(const QString &stamp)
{
    return stamp.left(10);
}

} // namespace TimeStamp

TimeStamp::TimePoint Clock::now() const
{
    // A default-constructed clock has an empty source and reads the system time.
    return m_source ? m_source() : std::chrono::system_clock::now();
}

QDateTime Clock::nowLocal() const
{
    using namespace std::chrono;
    const auto msecs = duration_cast<milliseconds>(now().time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime);
}

const Clock &Clock::system()
{
    static const Clock clock;
    return clock;
}

Clock Clock::fixed(const QDateTime &localDateTime)
{
    const auto instant = TimeStamp::TimePoint(std::chrono::milliseconds(localDateTime.toMSecsSinceEpoch()));
    return Clock([instant] { return instant; });
}
