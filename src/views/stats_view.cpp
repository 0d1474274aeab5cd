#include "views/stats_view.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Material palette tones for the figures and ability bars.
const QColor kGreen(0xFF4CAF50);
const QColor kOrange(0xFFFF9800);
const QColor kGrey(0xFF9E9E9E);
const QColor kBlue(0xFF2196F3);
const QColor kPurple(0xFF9C27B0);
const QColor kUnitColor(0xFF1E3A8A);

struct Category
{
    const char *id;
    const char *simplified;
    const char *traditional;
    QRgb color;
};

// The basic word list's five categories, in the order the screen lists them.
constexpr Category kCategories[] = {
    {"op", "动作/操作", "動作/操作", 0xFFB45309},
    {"gt", "通用事物", "通用事物", 0xFF166534},
    {"pt", "图示事物", "圖示事物", 0xFFA16207},
    {"qg", "性质/描述", "性質/描述", 0xFF1E40AF},
    {"qo", "反义对", "反義對", 0xFF7C3AED},
};

const QHash<QString, QString> &traditionalTexts()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t{
            {QStringLiteral("成长报告"), QStringLiteral("成長報告")},
            {QStringLiteral("生成 AI 家长周报"), QStringLiteral("生成 AI 家長周報")},
            {QStringLiteral("让 AI 专家为你深度分析孩子本周的学习轨迹与下周辅导建议吧！"),
             QStringLiteral("讓 AI 專家為你深度分析孩子本周的學習軌跡與下周輔导建議吧！")},
            {QStringLiteral("词汇积累统计"), QStringLiteral("詞彙積累統計")},
            {QStringLiteral("已掌握"), QStringLiteral("已掌握")},
            {QStringLiteral("待复习"), QStringLiteral("待複習")},
            {QStringLiteral("未开始"), QStringLiteral("未開始")},
            {QStringLiteral("多维度能力模型"), QStringLiteral("多維度能力模型")},
            {QStringLiteral("视觉识词"), QStringLiteral("視覺識詞")},
            {QStringLiteral("听力识别"), QStringLiteral("聽力識別")},
            {QStringLiteral("词义映射"), QStringLiteral("詞義映射")},
            {QStringLiteral("拼写能力"), QStringLiteral("拼寫能力")},
            {QStringLiteral("我的勋章"), QStringLiteral("我的勳章")},
            {QStringLiteral("星星总数"), QStringLiteral("星星總數")},
            {QStringLiteral("分类掌握进度"), QStringLiteral("分類掌握進度")},
        };
        for (const Category &c : kCategories)
            t.insert(QString::fromUtf8(c.simplified), QString::fromUtf8(c.traditional));
        return t;
    }();
    return table;
}

const Category *findCategory(const QString &id)
{
    for (const Category &c : kCategories) {
        if (id == QLatin1String(c.id))
            return &c;
    }
    return nullptr;
}

QVariantMap figure(const QString &label, int value, const QColor &color)
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("value"), value}, {QStringLiteral("color"), color}};
}

} // namespace

StatsViewModel::StatsViewModel(QObject *parent)
    : QObject(parent)
{
}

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

QString StatsViewModel::localize(const QString &text) const
{
    if (m_script != ChineseScript::Traditional)
        return text;
    return traditionalTexts().value(text, text);
}

QString StatsViewModel::title() const { return localize(QStringLiteral("成长报告")); }
QString StatsViewModel::parentReportTitle() const { return localize(QStringLiteral("生成 AI 家长周报")); }
QString StatsViewModel::parentReportText() const
{
    return localize(QStringLiteral("让 AI 专家为你深度分析孩子本周的学习轨迹与下周辅导建议吧！"));
}
QString StatsViewModel::vocabularyHeading() const { return localize(QStringLiteral("词汇积累统计")); }
QString StatsViewModel::abilityHeading() const { return localize(QStringLiteral("多维度能力模型")); }
QString StatsViewModel::badgeHeading() const { return localize(QStringLiteral("我的勋章")); }

QString StatsViewModel::starSummary() const
{
    return localize(QStringLiteral("星星总数")) + QStringLiteral(": ⭐ ") + QString::number(starCount());
}

// The empty-state texts and the unit heading stay simplified in both modes.
QString StatsViewModel::badgeHint() const { return QStringLiteral("完成背词任务或连续坚持，解锁精美勋章！"); }
QString StatsViewModel::progressHeading() const
{
    return isCategoryPack() ? localize(QStringLiteral("分类掌握进度")) : QStringLiteral("单元掌握进度");
}
QString StatsViewModel::emptyProgressText() const { return QStringLiteral("暂无单元进度"); }

bool StatsViewModel::hasStatistics() const
{
    return m_state.isInitialized || !(m_state.stats == StudyStatistics{});
}

int StatsViewModel::masteredCount() const { return m_state.stats.mastered; }
int StatsViewModel::reviewingCount() const { return m_state.stats.reviewing; }

int StatsViewModel::notStartedCount() const
{
    if (!hasStatistics())
        return kDefaultTotal;
    return notStarted(m_state.stats.total, m_state.stats.studied);
}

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
            names.append(localize(r.rewardName));
    }
    return names;
}

bool StatsViewModel::hasBadges() const { return !badgeNames().isEmpty(); }

bool StatsViewModel::isCategoryPack() const { return m_state.packId == kOgdenPackId; }

bool StatsViewModel::progressEmpty() const { return !isCategoryPack() && m_state.categoryMastery.isEmpty(); }

QString StatsViewModel::percentText(double fraction)
{
    const double percent = fraction * 100.0;
    // Halves round up; a non-number (never expected) reads as nothing done.
    const qint64 whole = std::isfinite(percent) ? qint64(std::round(percent)) : 0;
    return QString::number(whole) + QLatin1Char('%');
}

double StatsViewModel::barFraction(double fraction)
{
    // A sliver stays visible at zero so the bar's colour still shows.
    if (!std::isfinite(fraction))
        return 0.01;
    return std::clamp(fraction, 0.01, 1.0);
}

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

QColor StatsViewModel::categoryColor(const QString &categoryId)
{
    const Category *c = findCategory(categoryId);
    return c ? QColor::fromRgba(c->color) : kUnitColor;
}

QString StatsViewModel::categoryLabel(const QString &categoryId) const
{
    const Category *c = findCategory(categoryId);
    return c ? localize(QString::fromUtf8(c->simplified)) : categoryId;
}

QList<StatsViewModel::Bar> StatsViewModel::abilityBars() const
{
    const StudyStatistics &s = m_state.stats;
    const struct
    {
        const char *icon;
        const char *label;
        double average;
        QColor color;
    } rows[] = {
        {"👁️ ", "视觉识词", s.recognitionAvg, kBlue},
        {"👂 ", "听力识别", s.listeningAvg, kPurple},
        {"📖 ", "词义映射", s.meaningAvg, kGreen},
        {"✍️ ", "拼写能力", s.spellingAvg, kOrange},
    };
    QList<Bar> bars;
    for (const auto &row : rows) {
        const double fraction = row.average / 5.0;
        bars.append({QString::fromUtf8(row.icon) + localize(QString::fromUtf8(row.label)), percentText(fraction),
                     barFraction(fraction), row.color});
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
            for (const CategoryMastery &m : m_state.categoryMastery) {
                if (m.categoryId == id) {
                    value = m.mastery;
                    break;
                }
            }
            add(categoryLabel(id), value, categoryColor(id));
        }
    } else {
        for (const CategoryMastery &m : m_state.categoryMastery)
            add(unitLabel(m.categoryId), m.mastery, categoryColor(m.categoryId));
    }
    return bars;
}

QVariantList StatsViewModel::figures() const
{
    return {
        figure(localize(QStringLiteral("已掌握")), masteredCount(), kGreen),
        figure(localize(QStringLiteral("待复习")), reviewingCount(), kOrange),
        figure(localize(QStringLiteral("未开始")), notStartedCount(), kGrey),
    };
}

QVariantList StatsViewModel::toVariant(const QList<Bar> &bars)
{
    QVariantList list;
    for (const Bar &b : bars) {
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
