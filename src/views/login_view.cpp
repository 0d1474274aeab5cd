/*
 * Checks the login form and runs the server requests as a chain of futures. submit() and
 * resetPassword() validate first, then store the address, call begin() and pass initialize() and
 * the calls after it through then(), which goes on or ends the attempt in fail(). m_busy is set by
 * begin() and cleared by the last step or by fail(), and both entry points return at once while it
 * is set. Field messages and the general error text are separate state with separate signals.
 */
#include "views/login_view.h"

#include <QRegularExpression>

LoginViewModel::LoginViewModel(QObject *parent) : QObject(parent)
{
}

void LoginViewModel::setSync(SyncService *sync)
{
    if (m_sync == sync)
        return;
    m_sync = sync;
    emit syncChanged();
}

QString LoginViewModel::savedServerUrl() const
{
    return m_sync ? m_sync->savedServerUrl() : SyncService::defaultServerUrl();
}

void LoginViewModel::setRegisterMode(bool on)
{
    if (m_registerMode == on)
        return;
    // A running request is not touched: submit() took its own copy of the mode. Messages that
    // belong to the form just left are cleared.
    m_registerMode = on;
    m_errorText.clear();
    m_resetSent = false;
    setErrors({});
    emit stateChanged();
}

bool LoginViewModel::isEmailAddress(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9_.\\-]+@([A-Za-z0-9_\\-]+\\.)+[A-Za-z0-9_\\-]{2,4}$"));
    return pattern.match(text).hasMatch();
}

LoginViewModel::FieldErrors LoginViewModel::validate(bool registerMode, const QString &server, const QString &name,
                                                     const QString &email, const QString &password)
{
    FieldErrors errors;
    if (server.trimmed().isEmpty())
        errors.server = tr("请填写服务器地址");
    else if (server.size() > kMaxFieldLength || !SyncService::parseServerAddress(server))
        errors.server = tr("请输入以 http:// 或 https:// 开头的服务器地址");
    if (registerMode && name.trimmed().isEmpty())
        errors.name = tr("请输入称谓");
    else if (registerMode && name.size() > kMaxFieldLength)
        errors.name = tr("称谓太长了");
    if (email.trimmed().isEmpty())
        errors.email = tr("请输入邮箱地址");
    else if (email.size() > kMaxFieldLength || !isEmailAddress(email.trimmed()))
        errors.email = tr("请输入有效的邮箱地址");
    // Counted in code points, not UTF-16 units: four emoji may fill eight QChars but are four
    // characters here, so they are too short.
    const qsizetype characters = password.toUcs4().size();
    if (password.isEmpty())
        errors.password = tr("请输入密码");
    else if (characters < kMinPasswordLength)
        errors.password = tr("密码长度不能少于 8 位");
    else if (characters > kMaxFieldLength)
        errors.password = tr("密码太长了");
    return errors;
}

void LoginViewModel::setErrors(const FieldErrors &errors)
{
    m_errors = errors;
    emit fieldErrorsChanged();
}

void LoginViewModel::begin()
{
    m_busy = true;
    m_errorText.clear();
    m_resetSent = false;
    emit stateChanged();
}

void LoginViewModel::fail(const QString &text)
{
    m_busy = false;
    m_errorText = QString(text).remove(QStringLiteral("Exception:")).trimmed();
    emit stateChanged();
}

void LoginViewModel::then(QFuture<void> step, std::function<void()> next)
{
    // Taking the finished future instead of a plain value makes this run after a failure too;
    // waitForFinished() then rethrows the stored exception. The context object brings the
    // continuation to its own thread and drops it if the screen is gone.
    step.then(this, [this, next = std::move(next)](QFuture<void> done) {
        try {
            done.waitForFinished();
        } catch (const SyncError &error) {
            fail(error.message());
            return;
        } catch (const std::exception &error) {
            fail(QString::fromUtf8(error.what()));
            return;
        }
        next();
    });
}

void LoginViewModel::submit(const QString &server, const QString &name, const QString &email,
                            const QString &password)
{
    if (m_busy || !m_sync)
        return;
    const FieldErrors errors = validate(m_registerMode, server, name, email, password);
    // Set even when nothing is wrong, so the messages of the previous attempt disappear.
    setErrors(errors);
    if (errors.any())
        return;
    begin();
    const QString address = server.trimmed();
    const QString mail = email.trimmed();
    const QString nickname = name.trimmed();
    // Copied because the mode can be switched while the requests run; the chain must finish as it
    // began.
    const bool registering = m_registerMode;
    m_sync->saveServerUrl(address);
    then(m_sync->initialize(address), [=, this] {
        const auto logIn = [=, this] {
            then(m_sync->login(mail, password), [=, this] {
                // Idle again before loggedIn goes out, so a handler does not find the model busy.
                m_busy = false;
                emit stateChanged();
                emit loggedIn(registering ? tr("注册并登录成功！") : tr("登录成功！"));
            });
        };
        if (registering)
            then(m_sync->registerAccount(mail, password, nickname), logIn);
        else
            logIn();
    });
}

void LoginViewModel::resetPassword(const QString &server, const QString &email)
{
    if (m_busy || !m_sync)
        return;
    const QString mail = email.trimmed();
    if (mail.isEmpty()) {
        m_errorText = tr("请先在邮箱输入框中填写您的邮箱，然后再点击重置密码。");
        emit stateChanged();
        return;
    }
    // Nothing goes out before the address is known to be a server's.
    FieldErrors errors;
    // The eight dots only fill the password argument; just the server message is kept, so the
    // other rules have no say here.
    errors.server = validate(false, server, {}, mail, QStringLiteral("........")).server;
    setErrors(errors);
    if (errors.any())
        return;
    begin();
    const QString address = server.trimmed();
    m_sync->saveServerUrl(address);
    then(m_sync->initialize(address), [=, this] {
        then(m_sync->requestPasswordReset(mail), [this] {
            m_busy = false;
            m_resetSent = true;
            emit stateChanged();
        });
    });
}
