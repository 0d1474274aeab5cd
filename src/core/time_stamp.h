#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>

// The one time-stamp format of the store: local date and time without a zone,
// "YYYY-MM-DDTHH:MM:SS.mmm", with three more digits when the microseconds are
// not zero. The first ten characters are the local date and text order is time
// order; the empty text means "never".
namespace TimeStamp {

using TimePoint = std::chrono::system_clock::time_point;

QString format(TimePoint instant);
QString format(const QDateTime &dateTime);

// Accepts three or six fraction digits, or none; an invalid QDateTime otherwise.
QDateTime parse(const QString &text);

// The local calendar date of a stamp ("YYYY-MM-DD"), empty for the empty stamp.
QString datePart(const QString &stamp);

} // namespace TimeStamp

// Where "now" comes from. Components take a Clock so tests can fix the time.
class Clock
{
public:
    using Source = std::function<TimeStamp::TimePoint()>;

    Clock() = default;
    explicit Clock(Source source) : m_source(std::move(source)) {}

    TimeStamp::TimePoint now() const;
    QDateTime nowLocal() const;
    QString nowStamp() const { return TimeStamp::format(now()); }

    static const Clock &system();

    // A clock that always answers the given local date-time (tests, benchmarks).
    static Clock fixed(const QDateTime &localDateTime);

private:
    Source m_source;
};
