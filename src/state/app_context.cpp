/*
 * Owns the app's state holders and ties them together for C++ and QML. Asking for the settings
 * also brings the translation to the saved script and keeps it in step with later changes. The
 * pack holder's changes decide whether the study engine stays or is replaced, and the engine in
 * turn is built on the settings and the packs. All holders share the stores and the executor given
 * in Dependencies.
 */
#include "state/app_context.h"

#include "core/database/database_executor.h"
#include "core/notification_service/notification_service.h"
#include "core/platform/preference_store.h"
#include "core/platform/secret_store.h"
#include "state/pack_manager.h"
#include "state/settings_manager.h"
#include "state/study_engine.h"

#include <QCoreApplication>
#include <QJSEngine>

AppContext::AppContext(const Dependencies &dependencies, QObject *parent)
    : QObject(parent)
    , m_dependencies(dependencies)
    , m_translations(new TranslationManager(dependencies.translationFile, this))
{
}

AppContext::~AppContext() = default;

AppContext &AppContext::instance()
{
    // The application object must exist before the first call, as qApp becomes the parent. Main
    // therefore creates QGuiApplication before it touches the context.
    static AppContext *context = [] {
        static SettingsPreferenceStore preferences;
        static KeychainSecretStore secrets;
        return new AppContext({.executor = &DatabaseExecutor::instance(),
                              .preferences = &preferences,
                              .secrets = &secrets,
                              .reminders = &NotificationService::instance()},
                             qApp);
    }();
    return *context;
}

AppContext *AppContext::create(QQmlEngine *engine, QJSEngine *)
{
    AppContext *context = &instance();
    // The context belongs to C++: otherwise the QML engine would delete it when the engine goes.
    QJSEngine::setObjectOwnership(context, QJSEngine::CppOwnership);
    context->translations()->addEngine(engine);
    return context;
}

SettingsManager *AppContext::settings()
{
    if (!m_settings) {
        m_settings = new SettingsManager(*m_dependencies.preferences, *m_dependencies.secrets,
                                          *m_dependencies.reminders, this);
        // Connected before anyone else can reach the holder: the translation
        // switches before any screen re-reads its texts on the same change.
        connect(m_settings, &SettingsManager::aboutToPublish, this,
                [this](const AppSettings &next) { m_translations->setScript(next.chineseScript); });
        // The signal covers later changes only, so the script the holder already has is applied
        // once by hand.
        applyScript();
    }
    return m_settings;
}

TranslationManager *AppContext::translations()
{
    // Called for its effect: it creates the settings and applies their script before the manager
    // is handed out.
    settings();
    return m_translations;
}

void AppContext::applyScript()
{
    m_translations->setScript(m_settings->state().chineseScript);
}

SyncService *AppContext::sync()
{
    if (!m_sync)
        m_sync = new SyncService(*m_dependencies.secrets, *m_dependencies.preferences, *m_dependencies.executor, this);
    return m_sync;
}

PackManager *AppContext::pack()
{
    if (!m_pack) {
        m_pack = new PackManager(*m_dependencies.executor, *m_dependencies.preferences, this);
        connect(m_pack, &PackManager::stateChanged, this, &AppContext::replaceStudyEngine);
    }
    return m_pack;
}

StudyEngine *AppContext::study()
{
    if (!m_study)
        createStudyEngine(); // nobody held an engine yet: no change to announce
    return m_study;
}

void AppContext::reloadFromStore()
{
    // refreshPacks publishes before its future finishes, so a change of pack has already replaced
    // the engine and study() returns the right one. The continuation is skipped if the refresh
    // fails.
    pack()->refreshPacks().then(this, [this] {
        if (StudyEngine *engine = study())
            engine->refreshAllData();
    });
}

// Before the packs are loaded the id is the fallback, ogden_850. An engine built that early stays
// if ogden_850 turns out to be current, and is replaced if another pack is. With no engine yet,
// the change creates one.
void AppContext::replaceStudyEngine()
{
    // Only another pack needs another engine; new counts or a finished import of
    // the same pack reach the running one through its own reloads.
    if (m_study && m_study->packId() == pack()->state().packIdOrFallback())
        return;
    createStudyEngine();
    emit studyChanged();
}

void AppContext::createStudyEngine()
{
    const QString packId = pack()->state().packIdOrFallback();
    if (m_study) {
        // Its running writes still land; its later states reach no screen.
        m_study->retire();
        // Deferred, since screens may still be bound to the old engine until studyChanged is
        // emitted.
        m_study->deleteLater();
    }
    m_study = new StudyEngine(packId, *m_dependencies.executor, *m_dependencies.preferences, settings(), pack(),
                                this);
}

void AppContext::setActiveTab(int index)
{
    // Setting the same index again stays silent, so a binding that writes back the value it was
    // given does not loop.
    if (m_activeTab == index)
        return;
    m_activeTab = index;
    emit activeTabChanged();
}

void AppContext::setReviewTab(int index)
{
    if (m_reviewTab == index)
        return;
    m_reviewTab = index;
    emit reviewTabChanged();
}
