#pragma once

#include "core/sync_service/sync_service.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The login screen: log in, create an account or ask for a reset mail on the
// family's own server. Checks the form before anything is sent; one request at
// a time; the server's refusal is shown as its text.
class LoginViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SyncService *sync READ sync WRITE setSync NOTIFY syncChanged)
    Q_PROPERTY(bool registerMode READ registerMode WRITE setRegisterMode NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool resetSent READ resetSent NOTIFY stateChanged)
    // The field messages of the last submit ("" when the field is fine).
    Q_PROPERTY(QString serverError READ serverError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY fieldErrorsChanged)
    // What the address field starts with: the saved address or the build's default.
    Q_PROPERTY(QString savedServerUrl READ savedServerUrl NOTIFY syncChanged)

public:
    static constexpr int kMinPasswordLength = 8;
    // Far above any real address, name or password; longer input is not sent.
    static constexpr int kMaxFieldLength = 256;

    explicit LoginViewModel(QObject *parent = nullptr);

    SyncService *sync() const { return m_sync; }
    void setSync(SyncService *sync);
    bool registerMode() const { return m_registerMode; }
    void setRegisterMode(bool on);
    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText; }
    bool resetSent() const { return m_resetSent; }
    QString serverError() const { return m_errors.server; }
    QString nameError() const { return m_errors.name; }
    QString emailError() const { return m_errors.email; }
    QString passwordError() const { return m_errors.password; }
    QString savedServerUrl() const;

    struct FieldErrors
    {
        QString server;
        QString name;
        QString email;
        QString password;
        bool any() const { return !(server + name + email + password).isEmpty(); }
    };
    // The form's rules; the name counts in register mode only.
    static FieldErrors validate(bool registerMode, const QString &server, const QString &name, const QString &email,
                                const QString &password);
    static bool isEmailAddress(const QString &text);

    // Checks the form, then logs in (or registers and logs in); `loggedIn` on success.
    Q_INVOKABLE void submit(const QString &server, const QString &name, const QString &email,
                            const QString &password);
    // Asks the server to mail a reset link to the address in the e-mail field.
    Q_INVOKABLE void resetPassword(const QString &server, const QString &email);

signals:
    void syncChanged();
    void stateChanged();
    void fieldErrorsChanged();
    // The screen closes with this message for the learner.
    void loggedIn(const QString &message);

private:
    void begin();
    void fail(const QString &text);
    void setErrors(const FieldErrors &errors);
    // Runs `next` once `step` succeeded; a failure ends the attempt with its text.
    void then(QFuture<void> step, std::function<void()> next);

    QPointer<SyncService> m_sync;
    bool m_registerMode = false;
    bool m_busy = false;
    bool m_resetSent = false;
    QString m_errorText;
    FieldErrors m_errors;
};
