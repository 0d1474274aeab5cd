#pragma once

#include "core/i18n/translation_manager.h"
#include "core/sync_service/sync_service.h"
#include "state/pack_manager.h"
#include "state/settings_manager.h"
#include "state/study_engine.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class DatabaseExecutor;
class PreferenceStore;
class SecretStore;
class NotificationService;
class QQmlEngine;
class QJSEngine;

// The process-wide state holders, each created on first use and kept for the
// process; the study engine is made anew for every new pack state. QML reaches
// it as the singleton AppContext.
class AppContext : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(SettingsManager *settings READ settings CONSTANT)
    Q_PROPERTY(PackManager *pack READ pack CONSTANT)
    Q_PROPERTY(StudyEngine *study READ study NOTIFY studyChanged)
    Q_PROPERTY(SyncService *sync READ sync CONSTANT)
    Q_PROPERTY(int activeTab READ activeTab WRITE setActiveTab NOTIFY activeTabChanged)
    Q_PROPERTY(int reviewTab READ reviewTab WRITE setReviewTab NOTIFY reviewTabChanged)

public:
    // What the holders are built on; the app uses the platform's, tests their own.
    struct Dependencies
    {
        DatabaseExecutor *executor = nullptr;
        PreferenceStore *preferences = nullptr;
        SecretStore *secrets = nullptr;
        NotificationService *reminders = nullptr;
        // The traditional-script translation installed while the settings ask for it.
        QString translationFile = TranslationManager::kTraditionalFile;
    };

    explicit AppContext(const Dependencies &dependencies, QObject *parent = nullptr);
    ~AppContext() override;

    // The app's container over the real database, preference file, keychain and reminders.
    static AppContext &instance();
    static AppContext *create(QQmlEngine *, QJSEngine *);

    SettingsManager *settings();
    PackManager *pack();
    StudyEngine *study();
    SyncService *sync();
    // The learner's file changed under the running app (a restore, a reset, a
    // sync): the packs and the day's cards are read again. Started, not awaited.
    void reloadFromStore();
    // The preference store the holders share (the window keeps its frame there too).
    PreferenceStore &preferences() { return *m_dependencies.preferences; }
    // Follows the settings' script; asking for it loads the settings, so the
    // saved script is in place before the first screen is built.
    TranslationManager *translations();
    int activeTab() const { return m_activeTab; }
    void setActiveTab(int index);
    int reviewTab() const { return m_reviewTab; }
    void setReviewTab(int index);

signals:
    void studyChanged();
    void activeTabChanged();
    void reviewTabChanged();

private:
    void replaceStudyEngine();
    void createStudyEngine();
    void applyScript();

    Dependencies m_dependencies;
    TranslationManager *m_translations = nullptr;
    SettingsManager *m_settings = nullptr;
    PackManager *m_pack = nullptr;
    QPointer<StudyEngine> m_study;
    SyncService *m_sync = nullptr;
    int m_activeTab = 0;
    int m_reviewTab = 0;
};
