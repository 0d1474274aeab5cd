#pragma once

#include "data/records/word.h"
#include "core/ai_service/ai_service.h"
#include "state/app_settings.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The AI teacher's explanation of one card: asks once when started, then
// holds the answer or the failure. A late answer after the sheet is gone is
// dropped with this object.
class AiExplanationViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Word item READ item WRITE setItem NOTIFY inputsChanged)
    Q_PROPERTY(AppSettings settings READ settings WRITE setSettings NOTIFY inputsChanged)
    // "explain" or "scenarios".
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY inputsChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString answer READ answer NOTIFY statusChanged)
    // The answer as Markdown that loads nothing it names (images become their alt text).
    Q_PROPERTY(QString displayAnswer READ displayAnswer NOTIFY statusChanged)
    // What failed, in the learner's words: a rejected key, an unreachable
    // server, a server error, a time-out, an invalid address, ...
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY statusChanged)
    // Follows the mode; re-read with the settings, so also after a change of script.
    Q_PROPERTY(QString title READ title NOTIFY inputsChanged)

public:
    enum Status { Idle, Waiting, Done, Failed };
    Q_ENUM(Status)

    using Speak = std::function<void(const QString &text)>;
    using Stop = std::function<void()>;

    explicit AiExplanationViewModel(QObject *parent = nullptr);
    ~AiExplanationViewModel() override;

    const Word &item() const { return m_item; }
    void setItem(const Word &item);
    const AppSettings &settings() const { return m_settings; }
    void setSettings(const AppSettings &settings);
    const QString &mode() const { return m_mode; }
    void setMode(const QString &mode);

    Status status() const { return m_status; }
    const QString &answer() const { return m_answer; }
    const QString &displayAnswer() const { return m_displayAnswer; }
    const QString &failureMessage() const { return m_failureMessage; }
    // A link of the answer that may be shown to the learner and opened in the
    // browser (http or https); empty for anything else.
    Q_INVOKABLE static QString browsableAddress(const QString &link);
    QString title() const;

    // The learner-facing line for a failed request.
    static QString failureText(const AiError &error);

    // Sends the request of this sheet; later calls do nothing.
    Q_INVOKABLE void start();
    // "重试" after a failure: asks again.
    Q_INVOKABLE void retry();
    // Reads the whole answer aloud, Markdown marks and all.
    Q_INVOKABLE void speakAnswer();

    // Tests listen instead of the speech service.
    void setSpeech(Speak speak, Stop stop);

signals:
    void inputsChanged();
    void statusChanged();

private:
    void setStatus(Status status, const QString &answer = {});

    Word m_item;
    AppSettings m_settings;
    QString m_mode = QStringLiteral("explain");
    Status m_status = Idle;
    QString m_answer;
    QString m_displayAnswer;
    QString m_failureMessage;
    Speak m_speak;
    Stop m_stop;
};
