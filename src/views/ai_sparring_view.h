#pragma once

#include "core/ai_service/ai_service.h"
#include "state/app_settings.h"
#include "state/settings_manager.h"

#include <QAbstractListModel>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class DatabaseExecutor;
class SettingsManager;
class SpeechRecognizer;

// The conversation of the tutor chat, oldest first.
class ChatMessageModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { RoleRole = Qt::UserRole + 1, ContentRole, FromLearnerRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void append(const QString &role, const QString &content);
    const AiService::ChatHistory &history() const { return m_messages; }

private:
    AiService::ChatHistory m_messages;
};

// The spoken-English chat with the AI tutor: a welcome by name, the learner
// types, taps a ready reply or speaks; tutor replies are read aloud without the
// Chinese glosses in brackets. Nothing of it is stored.
class AiSparringViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsManager *manager READ manager WRITE setManager NOTIFY managerChanged)
    Q_PROPERTY(QString packId READ packId WRITE setPackId NOTIFY managerChanged)
    Q_PROPERTY(ChatMessageModel *messages READ messages CONSTANT)
    Q_PROPERTY(QStringList quickReplies READ quickReplies CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool typing READ typing NOTIFY stateChanged)
    Q_PROPERTY(bool listening READ listening NOTIFY stateChanged)
    Q_PROPERTY(bool noStudiedWords READ noStudiedWords NOTIFY stateChanged)
    Q_PROPERTY(bool autoSpeak READ autoSpeak WRITE setAutoSpeak NOTIFY stateChanged)
    // What dictation put in the input field (the screen copies it into the field).
    Q_PROPERTY(QString dictated READ dictated NOTIFY dictatedChanged)

public:
    static const QStringList kQuickReplies;
    static constexpr int kLearnedWords = 30;
    static constexpr qsizetype kMaxMessageChars = 2000;
    static inline const QString kFallbackPack = QStringLiteral("ogden_850");
    static inline const QString kFallbackWords = QStringLiteral("apple, banana, cat, dog");

    struct Services
    {
        std::function<QFuture<QString>(const AiService::ChatHistory &, const AppSettings &, const QString &name,
                                       const QString &learnedWords)>
            chat;
        std::function<void(const QString &text, const QString &accent)> speak;
        std::function<void()> stopSpeech;
        std::function<QFuture<QString>()> loadKey;
        DatabaseExecutor *executor = nullptr;
        SpeechRecognizer *recognizer = nullptr;
    };

    explicit AiSparringViewModel(QObject *parent = nullptr);
    ~AiSparringViewModel() override;
    void setServices(Services services);

    SettingsManager *manager() const { return m_manager; }
    void setManager(SettingsManager *manager);
    QString packId() const { return m_packId; }
    void setPackId(const QString &packId);
    ChatMessageModel *messages() { return &m_messages; }
    QStringList quickReplies() const { return kQuickReplies; }
    bool loading() const { return m_loading; }
    bool typing() const { return m_typing; }
    bool listening() const { return m_listening; }
    bool noStudiedWords() const { return !m_loading && m_studiedWords.isEmpty(); }
    bool autoSpeak() const { return m_autoSpeak; }
    void setAutoSpeak(bool on);
    QString dictated() const { return m_dictated; }
    QString welcome() const;

    // The text without its bracketed glosses: "(…)" and "（…）", each the
    // shortest run, never across a line break.
    static QString withoutGlosses(const QString &text);

    // Opening: the studied words, the welcome, the recognizer.
    Q_INVOKABLE void start();
    Q_INVOKABLE void sendMessage(const QString &text);
    Q_INVOKABLE void speak(const QString &text);
    Q_INVOKABLE void toggleListening();

signals:
    void managerChanged();
    void stateChanged();
    void dictatedChanged();
    // An orange message for 4 seconds, a red one, and a request to scroll down.
    void warning(const QString &text);
    void failure(const QString &text);
    void scrollToEnd();

private:
    AppSettings settings() const;
    void initSpeech();
    void startListening();
    void stopListening();

    QPointer<SettingsManager> m_manager;
    QString m_packId;
    Services m_services;
    ChatMessageModel m_messages;
    QStringList m_studiedWords;
    QString m_dictated;
    bool m_loading = true;
    bool m_typing = false;
    bool m_listening = false;
    bool m_speechAvailable = false;
    bool m_autoSpeak = true;
    bool m_started = false;
};
