#pragma once

#include "providers/pack_provider.h"
#include "providers/settings_provider.h"
#include "providers/study_provider.h"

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
// it as the singleton Providers.
class Providers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(SettingsNotifier *settings READ settings CONSTANT)
    Q_PROPERTY(PackNotifier *pack READ pack CONSTANT)
    Q_PROPERTY(StudyNotifier *study READ study NOTIFY studyChanged)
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
    };

    explicit Providers(const Dependencies &dependencies, QObject *parent = nullptr);
    ~Providers() override;

    // The app's container over the real database, preference file, keychain and reminders.
    static Providers &instance();
    static Providers *create(QQmlEngine *, QJSEngine *);

    SettingsNotifier *settings();        // settingsProvider
    PackNotifier *pack();                // packProvider
    StudyNotifier *study();              // studyProvider
    int activeTab() const { return m_activeTab; }   // activeTabProvider
    void setActiveTab(int index);
    int reviewTab() const { return m_reviewTab; }   // reviewTabProvider
    void setReviewTab(int index);

signals:
    void studyChanged();
    void activeTabChanged();
    void reviewTabChanged();

private:
    void replaceStudyEngine();
    void createStudyEngine();

    Dependencies m_dependencies;
    SettingsNotifier *m_settings = nullptr;
    PackNotifier *m_pack = nullptr;
    QPointer<StudyNotifier> m_study;
    int m_activeTab = 0;
    int m_reviewTab = 0;
};
