/*
 * Turns the pack state, the study state and the script into the values the dashboard binds to,
 * computing them on each read. Only the units come from the database: loadUnits() reads them
 * through the executor and reports by unitsChanged(), apart from the changed() signal of
 * everything else. The rows are kept raw, so units() can build titles in another script without a
 * second read.
 */
#include "views/pack_home_view.h"

#include "core/database/database_executor.h"
#include "core/log.h"
#include "core/theme/app_theme.h"
#include "views/study_card_view.h"

#include <QUrlQuery>

PackHomeViewModel::PackHomeViewModel(QObject *parent) : QObject(parent)
{
}

QString PackHomeViewModel::growthMessageFor(int mastered)
{
    // Upper bounds are exclusive: 9 mastered words give the first message, 10 the second, and 300
    // or more the last.
    if (mastered < 10)
        return tr("播下一颗英语种子，每天浇灌 5 分钟吧！");
    if (mastered < 50)
        return tr("小种子发芽啦！它需要更多单词水分。");
    if (mastered < 100)
        return tr("小树苗正在茁壮成长，继续加油！");
    if (mastered < 300)
        return tr("哇！成长树已经长出了繁茂的小叶子！");
    return tr("你的英语成长树已经枝繁叶茂啦！");
}

qreal PackHomeViewModel::progressFor(int mastered, int wordCount)
{
    // A pack without words divides by 1 instead of 0. 30 of 120 gives 0.25, 0 of 120 is raised to
    // 0.01, and a share above 1 is cut to 1.0.
    const qreal share = qreal(mastered) / qreal(wordCount == 0 ? 1 : wordCount);
    return qBound(0.01, share, 1.0);
}

QString PackHomeViewModel::unitTitleFor(const QVariant &unitNo, const QString &title)
{
    return title.isEmpty() ? QStringLiteral("Unit ") + unitNo.toString() : title;
}

void PackHomeViewModel::setPackState(const PackState &state)
{
    // Notifies on every assignment, without comparing. The unit rows are not read again here; that
    // takes a call to loadUnits().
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
    emit unitsChanged(); // the rows' titles and count lines
}

QString PackHomeViewModel::masteryLine() const
{
    return tr("已掌握: %1 / %2").arg(mastered()).arg(wordCount());
}

QVariantList PackHomeViewModel::entries() const
{
    const LearningPack pack = m_pack.currentPackOrEmpty();
    // Builds one map for QML; the study path is derived from the item type, so the entry and the
    // page it opens cannot disagree.
    const auto entry = [](ItemType type, const QString &title, const QString &countLine, QRgb colour,
                          const char *icon) {
        return QVariantMap{{QStringLiteral("type"), QVariant::fromValue(type)},
                           {QStringLiteral("title"), title},
                           {QStringLiteral("countLine"), countLine},
                           {QStringLiteral("color"), QColor::fromRgba(colour)},
                           {QStringLiteral("icon"), QString::fromLatin1(icon)},
                           {QStringLiteral("path"), QStringLiteral("/study?type=") + storageName(type)}};
    };
    QVariantList list{
        entry(ItemType::Word, tr("单词学习"), tr("%1 个词").arg(pack.wordCount), Palette::blue, "letter")};
    if (pack.phraseCount > 0)
        list.append(entry(ItemType::Phrase, tr("短语学习"), tr("%1 个搭配").arg(pack.phraseCount), Palette::teal,
                          "book"));
    if (pack.sentenceCount > 0)
        list.append(entry(ItemType::Sentence, tr("句子学习"), tr("%1 个句子").arg(pack.sentenceCount),
                          Palette::purple, "chat"));
    return list;
}

QString PackHomeViewModel::mistakesLine() const
{
    return tr("%1 个未解决").arg(m_study.activeMistakeCount);
}

QVariantList PackHomeViewModel::units() const
{
    QVariantList list;
    for (const RowMap &row : m_units) {
        const QVariant number = row.value(QStringLiteral("unit_no"));
        // An empty category marks a row with a real unit number. This one test decides the query,
        // the title and the shown number below, and they must agree.
        const QString category = row.value(QStringLiteral("category_id")).toString();
        // A tap studies that unit's words: by number, or by category in a pack without units.
        QUrlQuery query{{QStringLiteral("type"), storageName(ItemType::Word)}};
        if (category.isEmpty())
            query.addQueryItem(QStringLiteral("unit"), number.toString());
        else
            query.addQueryItem(QStringLiteral("category"), category);
        const QString title = category.isEmpty()
                                  ? unitTitleFor(number, row.value(QStringLiteral("unit_title")).toString())
                                  : StudyCardViewModel::badgeTextFor(category);
        // Category rows are numbered by position: the third sees two entries in the list and gets
        // 3. If no title is found the category id itself is shown. The query is fully encoded, so
        // a category with non-ASCII characters still makes a valid path.
        list.append(QVariantMap{
            {QStringLiteral("number"), category.isEmpty() ? number.toString() : QString::number(list.size() + 1)},
            {QStringLiteral("title"), ChineseConverter::inScript(title.isEmpty() ? category : title, m_script)},
            {QStringLiteral("countLine"), tr("%1 个词").arg(row.value(QStringLiteral("word_count")).toString())},
            {QStringLiteral("path"), QStringLiteral("/study?") + query.toString(QUrl::FullyEncoded)}});
    }
    return list;
}

void PackHomeViewModel::loadUnits()
{
    // Clearing and notifying first hides the old units while the new ones are read.
    m_units.clear();
    m_unitsLoading = true;
    emit unitsChanged();
    if (!m_pack.hasCurrentPack()) {
        // No read will follow to end the loading state, so it ends here.
        m_unitsLoading = false;
        emit unitsChanged();
        return;
    }
    // Copied out so that the query does not touch m_pack, which may change in the meantime.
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
            // m_units is still empty from the start of the load, so showUnits() stays false once
            // loading ends.
            m_unitsLoading = false;
            emit unitsChanged();
        });
}
