/*
 * Derives the numbers, bars and badge rows of the report from one study state and a Chinese mode.
 * Both setters store their input and emit the one changed signal; the getters compute from that
 * input at each read, so no result is kept that could go stale. Bars are first built as typed
 * values and only then turned into maps for QML. A bar's text and its length come from the same
 * fraction but are limited differently: the text may pass 100%, the length may not.
 */
#include "views/stats_view.h"

#include "core/i18n/chinese_converter.h"
#include "core/theme/app_theme.h"

#include <algorithm>
#include <cmath>

namespace {

// The label is only marked for translation here. categoryLabel passes it through tr() on each
// read, so a change of language needs no rebuilt table.
struct Category
{
    const char *id;
    const char *label;
};

// The basic word list's five categories, in the order the screen lists them;
// their colours are the theme's.
constexpr Category kCategories[] = {
    {"op", QT_TRANSLATE_NOOP("StatsViewModel", "动作/操作")},
    {"gt", QT_TRANSLATE_NOOP("StatsViewModel", "通用事物")},
    {"pt", QT_TRANSLATE_NOOP("StatsViewModel", "图示事物")},
    {"qg", QT_TRANSLATE_NOOP("StatsViewModel", "性质/描述")},
    {"qo", QT_TRANSLATE_NOOP("StatsViewModel", "反义对")},
};

// The result points into the constant table and must not be freed; an unknown id gives nullptr,
// which the caller has to handle.
const Category *findCategory(const QString &id)
{
    for (const Category &c : kCategories) {
        if (id == QLatin1String(c.id))
            return &c;
    }
    return nullptr;
}

// fromRgba takes over the alpha byte, which QColor's own constructor from a QRgb would ignore.
QVariantMap figure(const QString &label, int value, QRgb color)
{
    return {{QStringLiteral("label"), label},
            {QStringLiteral("value"), value},
            {QStringLiteral("color"), QColor::fromRgba(color)}};
}

} // namespace

StatsViewModel::StatsViewModel(QObject *parent)
    : QObject(parent)
{
}

// Emits even when the new state equals the old one, unlike setChineseScript.
void StatsViewModel::setStudyState(const StudyState &state)
{
    m_state = state;
    emit changed();
}

void StatsViewModel::setChineseScript(ChineseScript script)
{
    if (m_script == script)
        return;
    m_script = script;
    emit changed();
}

QString StatsViewModel::starSummary() const
{
    return tr("星星总数: ⭐ %1").arg(starCount());
}

QString StatsViewModel::progressHeading() const
{
    return isCategoryPack() ? tr("分类掌握进度") : tr("单元掌握进度");
}

// Statistics that differ from default-built ones count as loaded even while the state is not
// marked initialized.
bool StatsViewModel::hasStatistics() const
{
    return m_state.isInitialized || !(m_state.stats == StudyStatistics{});
}

int StatsViewModel::masteredCount() const { return m_state.stats.mastered; }
int StatsViewModel::reviewingCount() const { return m_state.stats.reviewing; }

// An untouched state gives 850, while an initialized one with a total of 0 gives 0.
int StatsViewModel::notStartedCount() const
{
    if (!hasStatistics())
        return kDefaultTotal;
    return notStarted(m_state.stats.total, m_state.stats.studied);
}

// With 100 words and 120 studied the result is 0, not -20. The upper bound is itself kept at 0 or
// more because std::clamp requires its bounds in order, even for a negative total.
int StatsViewModel::notStarted(int total, int studied)
{
    return std::clamp(total - studied, 0, std::max(total, 0));
}

int StatsViewModel::starCount() const
{
    return int(std::count_if(m_state.rewards.cbegin(), m_state.rewards.cend(),
                             [](const Reward &r) { return r.rewardType == QLatin1String("star"); }));
}

QStringList StatsViewModel::badgeNames() const
{
    QStringList names;
    for (const Reward &r : m_state.rewards) {
        if (r.rewardType == QLatin1String("badge"))
            names.append(ChineseConverter::inScript(r.rewardName, m_script)); // the stored name is simplified
    }
    return names;
}

bool StatsViewModel::hasBadges() const { return !badgeNames().isEmpty(); }

bool StatsViewModel::isCategoryPack() const { return m_state.packId == kOgdenPackId; }

// The category pack is never empty, as progressBars gives it a row for every category whether or
// not there is a record.
bool StatsViewModel::progressEmpty() const { return !isCategoryPack() && m_state.categoryMastery.isEmpty(); }

// 0.375 becomes 37.5 and reads "38%". There is no upper limit, so 1.2 reads "120%".
QString StatsViewModel::percentText(double fraction)
{
    const double percent = fraction * 100.0;
    // Halves round up; a non-number (never expected) reads as nothing done.
    const qint64 whole = std::isfinite(percent) ? qint64(std::round(percent)) : 0;
    return QString::number(whole) + QLatin1Char('%');
}

// The finite check has to come before the clamp: comparisons with NaN are false, so std::clamp
// would hand a NaN straight through to the bar.
double StatsViewModel::barFraction(double fraction)
{
    // A sliver stays visible at zero so the bar's colour still shows.
    if (!std::isfinite(fraction))
        return 0.01;
    return std::clamp(fraction, 0.01, 1.0);
}

// Joins the ASCII digits wherever they stand in the id, so "u3" gives "Unit 3" and "u1b2" gives
// "Unit 12". An id without digits leaves the number blank.
QString StatsViewModel::unitLabel(const QString &unitId)
{
    if (unitId == QLatin1String("st"))
        return QStringLiteral("Starter");
    QString digits;
    for (const QChar c : unitId) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return QStringLiteral("Unit ") + digits;
}

QString StatsViewModel::categoryLabel(const QString &categoryId)
{
    const Category *c = findCategory(categoryId);
    return c ? tr(c->label) : categoryId;
}

QList<StatsViewModel::Bar> StatsViewModel::abilityBars() const
{
    const StudyStatistics &s = m_state.stats;
    const struct
    {
        const char *icon;
        QString label;
        double average;
        QRgb color;
    } rows[] = {
        {"👁️ ", tr("视觉识词"), s.recognitionAvg, Palette::blue},
        {"👂 ", tr("听力识别"), s.listeningAvg, Palette::purple},
        {"📖 ", tr("词义映射"), s.meaningAvg, Palette::green},
        {"✍️ ", tr("拼写能力"), s.spellingAvg, Palette::orange},
    };
    QList<Bar> bars;
    for (const auto &row : rows) {
        // An average of 5 fills the bar: 4.0 gives 0.8, hence "80%" and a bar of 0.8.
        const double fraction = row.average / 5.0;
        bars.append({QString::fromUtf8(row.icon) + row.label, percentText(fraction), barFraction(fraction),
                     QColor::fromRgba(row.color)});
    }
    return bars;
}

QList<StatsViewModel::Bar> StatsViewModel::progressBars() const
{
    QList<Bar> bars;
    const auto add = [&bars](const QString &label, double value, const QColor &color) {
        bars.append({label, percentText(value), barFraction(value), color});
    };
    if (isCategoryPack()) {
        // Every category gets its row, measured or not.
        for (const Category &c : kCategories) {
            const QString id = QLatin1String(c.id);
            double value = 0.0;
            // The first record with this id wins. With no record the value stays 0, which shows as
            // "0%" beside a bar of 0.01.
            for (const CategoryMastery &m : m_state.categoryMastery) {
                if (m.categoryId == id) {
                    value = m.mastery;
                    break;
                }
            }
            add(categoryLabel(id), value, AppTheme::categoryColor(id));
        }
    } else {
        // A unit is no category: each takes the colour the theme gives any other id.
        for (const CategoryMastery &m : m_state.categoryMastery)
            add(unitLabel(m.categoryId), m.mastery, AppTheme::categoryColor(m.categoryId));
    }
    return bars;
}

QVariantList StatsViewModel::figures() const
{
    return {
        figure(tr("已掌握"), masteredCount(), Palette::green),
        figure(tr("待复习"), reviewingCount(), Palette::orange),
        figure(tr("未开始"), notStartedCount(), Palette::grey),
    };
}

QVariantList StatsViewModel::toVariant(const QList<Bar> &bars)
{
    QVariantList list;
    for (const Bar &b : bars) {
        // The track is a copy of the bar's colour at a tenth of full opacity; the bar keeps its
        // own.
        QColor track = b.color;
        track.setAlphaF(0.1f);
        list.append(QVariantMap{{QStringLiteral("label"), b.label},
                                {QStringLiteral("percentText"), b.percentText},
                                {QStringLiteral("fraction"), b.fraction},
                                {QStringLiteral("color"), b.color},
                                {QStringLiteral("trackColor"), track}});
    }
    return list;
}

QVariantList StatsViewModel::abilities() const { return toVariant(abilityBars()); }
QVariantList StatsViewModel::progressRows() const { return toVariant(progressBars()); }

QVariantList StatsViewModel::badges() const
{
    QVariantList list;
    for (const QString &name : badgeNames())
        list.append(QVariantMap{{QStringLiteral("icon"), QStringLiteral("🏅")}, {QStringLiteral("name"), name}});
    return list;
}
