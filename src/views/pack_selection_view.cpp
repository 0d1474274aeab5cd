/*
 * Presents a PackManager's packs to QML and hands the user's choice back to it. The packs are not
 * copied: packs(), isLoading() and backAction() look at the manager's state on each read, and its
 * stateChanged is passed on as this model's own signals. Without a manager the list is empty and
 * choose() does nothing.
 */
#include "views/pack_selection_view.h"

#include "core/log.h"

PackSelectionViewModel::PackSelectionViewModel(QObject *parent) : QObject(parent)
{
}

QVariantList PackSelectionViewModel::statTags(const LearningPack &pack)
{
    // The count and its word are styled apart, so they stay two texts.
    const auto tag = [](int count, const QString &label) {
        return QVariantMap{{QStringLiteral("count"), count}, {QStringLiteral("label"), label}};
    };
    // The word tag is there even for a count of 0; the other two appear only when the pack has
    // such items.
    QVariantList tags{tag(pack.wordCount, tr("单词"))};
    if (pack.phraseCount > 0)
        tags.append(tag(pack.phraseCount, tr("短语")));
    if (pack.sentenceCount > 0)
        tags.append(tag(pack.sentenceCount, tr("句子")));
    return tags;
}

PackSelectionViewModel::BackAction PackSelectionViewModel::backActionFor(bool canGoBack, bool hasCurrentPack)
{
    // Page history wins, whether or not a pack is chosen; the current pack matters only when there
    // is nothing to pop.
    if (canGoBack)
        return PopBack;
    // Reached with the stack replaced: back means the main layout. On first
    // start there is nowhere to go until a pack is chosen.
    return hasCurrentPack ? HomeBack : NoBack;
}

void PackSelectionViewModel::setManager(PackManager *manager)
{
    if (m_manager == manager)
        return;
    // Cuts every connection from the old manager to this object; otherwise its changes would go on
    // refreshing a list that no longer shows it.
    if (m_manager)
        disconnect(m_manager, nullptr, this, nullptr);
    m_manager = manager;
    if (m_manager) {
        connect(m_manager, &PackManager::stateChanged, this, &PackSelectionViewModel::packsChanged);
        connect(m_manager, &PackManager::stateChanged, this, &PackSelectionViewModel::backActionChanged);
    }
    // Sent after the new manager is stored and connected, so a handler that reads back sees its
    // packs. Setting null also comes here and empties the list.
    emit managerChanged();
    emit packsChanged();
    emit backActionChanged();
}

void PackSelectionViewModel::setChineseScript(ChineseScript script)
{
    if (m_script == script)
        return;
    m_script = script;
    emit chineseScriptChanged();
    emit packsChanged(); // the pack names and tag labels
}

void PackSelectionViewModel::setCanGoBack(bool canGoBack)
{
    if (m_canGoBack == canGoBack)
        return;
    m_canGoBack = canGoBack;
    emit backActionChanged();
}

bool PackSelectionViewModel::isLoading() const
{
    return m_manager && m_manager->state().isLoading;
}

QVariantList PackSelectionViewModel::packs() const
{
    QVariantList list;
    if (!m_manager)
        return list;
    const PackState &state = m_manager->state();
    for (const LearningPack &pack : state.allPacks) {
        // Before a first choice currentPack is empty, and no pack is marked as current.
        const bool current = state.currentPack && state.currentPack->isSamePack(pack);
        list.append(QVariantMap{{QStringLiteral("packId"), pack.packId},
                                {QStringLiteral("title"), pack.titleIn(m_script)},
                                {QStringLiteral("subtitle"), pack.subtitleIn(m_script)},
                                {QStringLiteral("coverIcon"), pack.coverIcon},
                                {QStringLiteral("isCurrent"), current},
                                {QStringLiteral("tags"), statTags(pack)}});
    }
    return list;
}

PackSelectionViewModel::BackAction PackSelectionViewModel::backAction() const
{
    // A missing manager counts as having no current pack, so only page history can then offer a
    // way back.
    return backActionFor(m_canGoBack, m_manager && m_manager->state().hasCurrentPack());
}

void PackSelectionViewModel::choose(const QString &packId)
{
    if (!m_manager)
        return;
    // chosen() waits for the manager's future to succeed; a failure is logged and emits nothing.
    // Both handlers are tied to this object and do not run once it is destroyed.
    m_manager->selectPack(packId)
        .then(this, [this] { emit chosen(); })
        .onFailed(this, [](const std::exception &error) {
            qCWarning(lcApp) << "Cannot choose the pack:" << error.what();
        });
}
