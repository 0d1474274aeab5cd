/*
 * Creates the state holders on demand and shares one container between C++ and QML. The settings
 * and pack holders are made once, while the study engine is built from both and from the current
 * pack id. Each stateChanged of the pack holder retires the running engine, puts a new one in its
 * place and then announces it.
 */
#include "providers/providers.h"

#include "core/database/database_executor.h"
#include "core/notification_service/notification_service.h"
#include "core/platform/preference_store.h"
#include "core/platform/secret_store.h"
#include "providers/pack_provider.h"
#include "providers/settings_provider.h"
#include "providers/study_provider.h"

#include <QCoreApplication>
#include <QJSEngine>

Providers::Providers(const Dependencies &dependencies, QObject *parent)
    : QObject(parent), m_dependencies(dependencies)
{
}

Providers::~Providers() = default;

Providers &Providers::instance()
{
    // Runs once, on the first call, and needs the application object to exist by then, since qApp
    // becomes the parent. The stores are static because the container keeps only pointers to them.
    static Providers *providers = [] {
        static SettingsPreferenceStore preferences;
        static KeychainSecretStore secrets;
        return new Providers({.executor = &DatabaseExecutor::instance(),
                              .preferences = &preferences,
                              .secrets = &secrets,
                              .reminders = &NotificationService::instance()},
                             qApp);
    }();
    return *providers;
}

Providers *Providers::create(QQmlEngine *, QJSEngine *)
{
    Providers *providers = &instance();
    // Without this the QML engine would own the singleton and delete it together with itself,
    // while C++ still holds it.
    QJSEngine::setObjectOwnership(providers, QJSEngine::CppOwnership);
    return providers;
}

SettingsNotifier *Providers::settings()
{
    if (!m_settings)
        m_settings = new SettingsNotifier(*m_dependencies.preferences, *m_dependencies.secrets,
                                          *m_dependencies.reminders, this);
    return m_settings;
}

PackNotifier *Providers::pack()
{
    if (!m_pack) {
        m_pack = new PackNotifier(*m_dependencies.executor, *m_dependencies.preferences, this);
        // Connected once, at creation, so repeated calls to pack() never build several engines for
        // one change.
        connect(m_pack, &PackNotifier::stateChanged, this, &Providers::replaceStudyEngine);
    }
    return m_pack;
}

StudyNotifier *Providers::study()
{
    if (!m_study)
        createStudyEngine(); // nobody held an engine yet: no change to announce
    return m_study;
}

void Providers::replaceStudyEngine()
{
    createStudyEngine();
    // Emitted after m_study points to the new engine, so a binding that reads study again gets
    // that one.
    emit studyChanged();
}

void Providers::createStudyEngine()
{
    const QString packId = pack()->state().packIdOrFallback();
    if (m_study) {
        // Its running writes still land; its later states reach no screen.
        m_study->retire();
        // Deleted from the event loop, because bindings may hold the old engine until studyChanged
        // is emitted.
        m_study->deleteLater();
    }
    m_study = new StudyNotifier(packId, *m_dependencies.executor, *m_dependencies.preferences, settings(), pack(),
                                this);
}

void Providers::setActiveTab(int index)
{
    // An unchanged index emits nothing, which lets a two-way binding settle.
    if (m_activeTab == index)
        return;
    m_activeTab = index;
    emit activeTabChanged();
}

void Providers::setReviewTab(int index)
{
    if (m_reviewTab == index)
        return;
    m_reviewTab = index;
    emit reviewTabChanged();
}
