#include "views/pack_home_view.h"

#include "core/database/database_executor.h"
#include "core/log.h"

#include <QHash>

PackHomeViewModel::PackHomeViewModel(QObject *parent) : QObject(parent)
{
}

QString PackHomeViewModel::translate(const QString &text, ChineseScript script)
{
    static const QHash<QString, QString> kTraditional = {
        {QStringLiteral("切换书籍"), QStringLiteral("切換書籍")},
        {QStringLiteral("我的英语成长树"), QStringLiteral("我的英語成長樹")},
        {QStringLiteral("已掌握"), QStringLiteral("已掌握")},
        {QStringLiteral("今日任务"), QStringLiteral("今日任務")},
        {QStringLiteral("开始今天的 5 分钟"), QStringLiteral("開始今天的 5 分鐘")},
        {QStringLiteral("单词学习"), QStringLiteral("單詞學習")},
        {QStringLiteral("短语学习"), QStringLiteral("短語學習")},
        {QStringLiteral("句子学习"), QStringLiteral("句子學習")},
        {QStringLiteral("错题本"), QStringLiteral("錯題本")},
        {QStringLiteral("单元列表"), QStringLiteral("單元列表")},
        {QStringLiteral("个词"), QStringLiteral("個詞")},
    };
    if (script != ChineseScript::Traditional)
        return text;
    return kTraditional.value(text, text);
}

QString PackHomeViewModel::growthMessageFor(int mastered)
{
    if (mastered < 10)
        return QStringLiteral("播下一颗英语种子，每天浇灌 5 分钟吧！");
    if (mastered < 50)
        return QStringLiteral("小种子发芽啦！它需要更多单词水分。");
    if (mastered < 100)
        return QStringLiteral("小树苗正在茁壮成长，继续加油！");
    if (mastered < 300)
        return QStringLiteral("哇！成长树已经长出了繁茂的小叶子！");
    return QStringLiteral("你的英语成长树已经枝繁叶茂啦！");
}

qreal PackHomeViewModel::progressFor(int mastered, int wordCount)
{
    const qreal share = qreal(mastered) / qreal(wordCount == 0 ? 1 : wordCount);
    return qBound(0.01, share, 1.0);
}

QString PackHomeViewModel::unitTitleFor(const QVariant &unitNo, const QString &title)
{
    return title.isEmpty() ? QStringLiteral("Unit ") + unitNo.toString() : title;
}

void PackHomeViewModel::setPackState(const PackState &state)
{
    m_pack = state;
    emit changed();
}

void PackHomeViewModel::setStudyState(const StudyState &state)
{
    m_study = state;
    emit changed();
}

void PackHomeViewModel::setChineseScript(ChineseScript script)
{
    if (m_script == script)
        return;
    m_script = script;
    emit changed();
    emit unitsChanged(); // the rows' titles and "个词"
}

QString PackHomeViewModel::masteryLine() const
{
    return QStringLiteral("%1: %2 / %3").arg(t("已掌握")).arg(mastered()).arg(wordCount());
}

QVariantList PackHomeViewModel::entries() const
{
    const LearningPack pack = m_pack.currentPackOrEmpty();
    const auto entry = [this](const char *kind, const char *title, const QString &countLine, const char *colour,
                              const QString &path) {
        return QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kind)},
                           {QStringLiteral("title"), t(title)},
                           {QStringLiteral("countLine"), countLine},
                           {QStringLiteral("color"), QString::fromLatin1(colour)},
                           {QStringLiteral("path"), path}};
    };
    QVariantList list;
    list.append(entry("word", "单词学习", QString::number(pack.wordCount) + QStringLiteral(" 个词"), "#2196F3",
                      QStringLiteral("/study?type=word")));
    if (pack.phraseCount > 0)
        list.append(entry("phrase", "短语学习", QString::number(pack.phraseCount) + QStringLiteral(" 个搭配"),
                          "#009688", QStringLiteral("/study?type=phrase")));
    if (pack.sentenceCount > 0)
        list.append(entry("sentence", "句子学习", QString::number(pack.sentenceCount) + QStringLiteral(" 个句子"),
                          "#9C27B0", QStringLiteral("/study?type=sentence")));
    // No path: the mistakes book is a tab of the practice screen.
    list.append(entry("mistakes", "错题本", QString::number(m_study.activeMistakeCount()) + QStringLiteral(" 个未解决"),
                      "#F44336", QString()));
    return list;
}

QVariantList PackHomeViewModel::units() const
{
    QVariantList list;
    for (const RowMap &row : m_units) {
        const QVariant number = row.value(QStringLiteral("unit_no"));
        list.append(QVariantMap{
            {QStringLiteral("number"), number.toString()},
            {QStringLiteral("title"),
             ChineseConverter::inScript(unitTitleFor(number, row.value(QStringLiteral("unit_title")).toString()),
                                        m_script)},
            {QStringLiteral("countLine"),
             row.value(QStringLiteral("word_count")).toString() + QLatin1Char(' ') + t("个词")}});
    }
    return list;
}

void PackHomeViewModel::loadUnits()
{
    m_units.clear();
    m_unitsLoading = true;
    emit unitsChanged();
    if (!m_pack.hasCurrentPack()) {
        m_unitsLoading = false;
        emit unitsChanged();
        return;
    }
    const QString packId = m_pack.currentPack->packId;
    DatabaseExecutor &executor = m_executor ? *m_executor : DatabaseExecutor::instance();
    executor.run([packId](DatabaseHelper &db) { return db.getPackUnits(packId); })
        .then(this,
              [this](const QList<RowMap> &rows) {
                  m_units = rows;
                  m_unitsLoading = false;
                  emit unitsChanged();
              })
        .onFailed(this, [this](const std::exception &error) {
            // The list just stays hidden.
            qCWarning(lcDb) << "Cannot read the pack's units:" << error.what();
            m_unitsLoading = false;
            emit unitsChanged();
        });
}
