/*
 * Keeps the list of packs and the current one, and announces every new state through publish.
 * Database work is handed to the executor as closures, and the results come back to this object
 * through continuations bound to it. Construction starts the first load: it shows the learner's
 * pack, then fills the others and refreshes the list. Choosing a pack saves its id and reads the
 * list again.
 */
#include "state/pack_manager.h"

#include "core/database/database_error.h"
#include "core/database/database_executor.h"
#include "core/database/database_helper.h"
#include "core/log.h"
#include "core/platform/preference_store.h"

#include <QDir>

#include <memory>

namespace {

const QString kFallbackPack = QStringLiteral("ogden_850");

// Returns a copy of the first match, so the result stays valid after the list is gone; an empty
// list or an unknown id gives nullopt.
std::optional<LearningPack> findPack(const QList<LearningPack> &packs, const QString &packId)
{
    for (const LearningPack &pack : packs) {
        if (pack.packId == packId)
            return pack;
    }
    return std::nullopt;
}

} // namespace

QString PackState::packIdOrFallback() const
{
    return currentPack ? currentPack->packId : kFallbackPack;
}

PackState PackState::copyWith(const Changes &changes) const
{
    PackState copy = *this;
    // storeError is not part of Changes, so a copy carries it along. A state built afresh, as
    // after a successful selectPack, starts with it empty.
    if (changes.allPacks)
        copy.allPacks = *changes.allPacks;
    if (changes.currentPack)
        copy.currentPack = changes.currentPack;
    if (changes.isLoading)
        copy.isLoading = *changes.isLoading;
    return copy;
}

PackManager::PackManager(DatabaseExecutor &executor, PreferenceStore &preferences, QObject *parent)
    : QObject(parent), m_executor(executor), m_preferences(preferences)
{
    m_init = init();
}

void PackManager::publish(const PackState &state)
{
    // Stored before the signal, because slots such as the one that replaces the study engine read
    // state() at once.
    m_state = state;
    emit stateChanged();
}

QFuture<void> PackManager::init()
{
    const QString wanted = m_preferences.getString(kActivePackKey).value_or(kFallbackPack);
    // Shared between the database closure, which writes the path, and the failure handlers, which
    // read it. It stays empty if the closure fails before that.
    auto file = std::make_shared<QString>();
    return m_executor
        .run([file, wanted](DatabaseHelper &db) {
            *file = db.path(); // for the message should the file not open
            // Opening the file, and filling whatever pack a first start did not
            // finish, happen here, off the UI thread: the learner's pack first,
            // so the home shows while the others are still being filled.
            db.loadBuiltinLearningPacks(wanted);
            QList<LearningPack> packs = db.getAllLearningPacks();
            if (!findPack(packs, wanted) && !packs.isEmpty()) { // a pack no longer there: the first one
                // With a saved id "a" and the packs b and c, b is filled in its place. The list is
                // read again so that it reflects the fill.
                db.loadBuiltinLearningPacks(packs.first().packId);
                packs = db.getAllLearningPacks();
            }
            return packs;
        })
        .then(this,
              [this, wanted](const QList<LearningPack> &packs) {
                  // Makes the same choice again on this side: the wanted pack, else the first.
                  // With no packs at all it stays empty, and queries use the fallback id.
                  std::optional<LearningPack> current = findPack(packs, wanted);
                  if (!current && !packs.isEmpty())
                      current = packs.first();
                  publish(PackState{.allPacks = packs, .currentPack = current, .isLoading = false});
                  // This second stage has its own failure handler. A failure here is only logged
                  // and does not reach the handlers below, which would replace the packs already
                  // shown with a store error.
                  return m_executor.run([](DatabaseHelper &db) { db.loadBuiltinLearningPacks(); })
                      .then(this, [this] { return refreshPacks(); })
                      .unwrap()
                      .onFailed(this, [](const std::exception &error) {
                          qCWarning(lcApp) << "Cannot fill the other built-in packs:" << error.what();
                      });
              })
        .unwrap()
        .onFailed(this, [this, file](const DatabaseError &error) {
            // The first matching handler takes the failure, so the error that carries a message
            // for the learner is tried before the general one. Both handle it fully, and
            // initialized() then finishes without an exception.
            qCWarning(lcApp) << "Error initializing PackManager:" << error.what();
            publishStoreError(error.userMessage(), *file);
        })
        .onFailed(this, [this, file](const std::exception &error) {
            qCWarning(lcApp) << "Error initializing PackManager:" << error.what();
            publishStoreError({}, *file);
        });
}

void PackManager::publishStoreError(const QString &specific, const QString &file)
{
    // Said on screen: what happened, where the file is, and that nothing was changed.
    const QString message = !specific.isEmpty()
        ? specific
        : tr("学习记录文件无法打开，可能已损坏或没有读取权限。文件未作任何改动。");
    // isLoading is true by default and must be cleared here, or the state would still count as
    // loading.
    PackState failed{.allPacks = {}, .currentPack = std::nullopt, .isLoading = false};
    failed.storeError = message + QLatin1Char('\n') + tr("文件位置：%1").arg(QDir::toNativeSeparators(file));
    publish(failed);
}

QFuture<void> PackManager::refreshPacks()
{
    return m_executor.run([](DatabaseHelper &db) { return db.getAllLearningPacks(); })
        .then(this, [this](const QList<LearningPack> &packs) {
            std::optional<LearningPack> current = m_state.currentPack;
            if (current) {
                // Takes the current pack's new row, for example with new counts. If the pack is no
                // longer listed, the record held so far stays.
                if (const auto fresh = findPack(packs, current->packId))
                    current = fresh;
            }
            publish(m_state.copyWith({.allPacks = packs, .currentPack = current}));
        });
}

QFuture<void> PackManager::selectPack(const QString &packId)
{
    publish(m_state.copyWith({.isLoading = true}));
    m_preferences.setString(kActivePackKey, packId);
    // Taken after the loading state was published, so it has isLoading set; the failure handler
    // clears it.
    const PackState before = m_state;
    return m_executor.run([](DatabaseHelper &db) { return db.getAllLearningPacks(); })
        .then(this,
              [this, packId](const QList<LearningPack> &packs) {
                  // An id that is not in the list leaves the current pack as it is.
                  std::optional<LearningPack> current = findPack(packs, packId);
                  if (!current)
                      current = m_state.currentPack;
                  publish(PackState{.allPacks = packs, .currentPack = current, .isLoading = false});
              })
        .onFailed(this, [this, before](const QException &error) {
            // Not left loading forever: the picker comes back with what it showed.
            publish(before.copyWith({.isLoading = false}));
            // Raised again so that the returned future still fails and the caller, such as
            // choosePack, learns of it.
            error.raise();
        });
}

void PackManager::choosePack(const QString &packId)
{
    // Handles the failure that selectPack passes on, since QML gets no future to watch.
    selectPack(packId).onFailed([](const std::exception &error) {
        qCWarning(lcApp) << "Cannot choose the pack:" << error.what();
    });
}
