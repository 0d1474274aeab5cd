/*
 * Backs the settings screen: it turns the stored record into labels and choice lists and passes
 * the learner's edits on to the SettingsManager. The setters leave m_settings alone; a change
 * comes back through the manager's stateChanged into takeSettings, which copies the record and
 * notifies QML. Script and daily limit changes also reload the study data. The base address and
 * model fields are drafts that reach the manager only through saveAiConfig. The update check is a
 * path of its own: checkForUpdates sends the request, finishCheck reads the reply, and
 * evaluateUpdate turns it into the outcome that is signalled.
 */
#include "views/settings_view.h"

#include "core/ai_service/ai_service.h"
#include "core/web_address.h"

#include "state/app_context.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

Q_LOGGING_CATEGORY(lcSettingsView, "lumora.settings")

#ifndef LUMORA_UPDATE_ENDPOINT
#define LUMORA_UPDATE_ENDPOINT "https://updates.lumora.example"
#endif

namespace {

// Presets only: limitChoices adds the learner's current limit when it is not among them.
const QList<qint64> kNewLimitBase{3, 5, 8, 10, 15};
const QList<qint64> kReviewLimitBase{2, 3, 5, 8, 10};

// The learner-facing name of each stored choice; an unknown preference reads as the last one.
QString preferenceName(const QString &preference)
{
    if (preference == QLatin1String("visual"))
        return SettingsViewModel::tr("视觉型 (偏重卡片与图形)");
    if (preference == QLatin1String("auditory"))
        return SettingsViewModel::tr("听觉型 (偏重语音与听写)");
    if (preference == QLatin1String("spelling"))
        return SettingsViewModel::tr("拼写型 (偏重拼写与输入)");
    return SettingsViewModel::tr("输出型 (偏重造句与口语)");
}

QString scriptName(ChineseScript script)
{
    return script == ChineseScript::Simplified ? SettingsViewModel::tr("简体中文")
                                               : SettingsViewModel::tr("繁体中文");
}

QString accentName(const QString &accent)
{
    // Any stored value other than "us" reads as the British accent.
    return accent == QLatin1String("us") ? SettingsViewModel::tr("美式发音 (US)")
                                         : SettingsViewModel::tr("英式发音 (UK)");
}

QVariantMap choice(const QVariant &value, const QString &label)
{
    // The row shape shared by the choice lists: "value" is the choice itself, "label" the text the
    // learner reads.
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

// A number reaches QML as a real; its label keeps it a whole number ("100000", never "1e+05").
QVariantList toVariant(const QList<qint64> &values)
{
    QVariantList list;
    for (qint64 v : values)
        list.append(choice(v, QString::number(v)));
    return list;
}

QString failedMessage()
{
    return SettingsViewModel::tr("检查更新失败，请检查网络或服务器配置");
}

// A member that is absent or null takes its default; any other non-string fails the check.
std::optional<QString> stringMember(const QJsonObject &object, const QString &key, const QString &fallback)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

SettingsViewModel::SettingsViewModel(QObject *parent)
    : QObject(parent)
    , m_endpoint(defaultUpdateEndpoint())
{
    // Assigned directly rather than through the setters: nothing can be connected to the signals
    // during construction.
    m_baseUrlText = m_settings.baseUrl;
    m_modelText = m_settings.model;
}

SettingsViewModel::~SettingsViewModel() = default;

void SettingsViewModel::setManager(SettingsManager *manager)
{
    if (m_manager == manager)
        return;
    // Without this, a later change in the old manager would still run the lambda below and make
    // this model reread its settings.
    if (m_manager)
        disconnect(m_manager, nullptr, this, nullptr);
    m_manager = manager;
    // With a null manager the last record stays in m_settings for display, and the setters that
    // write through the manager do nothing.
    if (manager) {
        // The fields start from the record as it is when the screen appears.
        m_settings = manager->state();
        setBaseUrlText(m_settings.baseUrl);
        setModelText(m_settings.model);
        connect(manager, &SettingsManager::stateChanged, this, [this] {
            if (m_manager)
                takeSettings(m_manager->state());
        });
    }
    emit managerChanged();
    emit settingsChanged();
}

void SettingsViewModel::takeSettings(const AppSettings &next)
{
    // Kept from before the overwrite, because the comparisons below need the old values. Example:
    // with an unsaved address in the field, a theme change leaves baseUrl equal in both records,
    // so the draft stays.
    const AppSettings previous = m_settings;
    m_settings = next;
    // A field follows the store only when the stored value moved, so text the
    // learner typed but has not saved survives unrelated changes.
    if (next.baseUrl != previous.baseUrl)
        setBaseUrlText(next.baseUrl);
    if (next.model != previous.model)
        setModelText(next.model);
    emit settingsChanged();
}

QString SettingsViewModel::learningPreferenceLabel() const
{
    return preferenceName(m_settings.learningPreference);
}

QString SettingsViewModel::chineseScriptLabel() const
{
    return scriptName(m_settings.chineseScript);
}

QString SettingsViewModel::accentLabel() const
{
    return accentName(m_settings.accent);
}

QString SettingsViewModel::themeLabel() const
{
    return darkTheme() ? tr("深色模式") : tr("浅色模式");
}

QString SettingsViewModel::reminderTimeText() const
{
    // Both parts are padded to two digits: hour 7 and minute 5 give "07:05".
    return QStringLiteral("%1:%2")
        .arg(m_settings.reminderHour, 2, 10, QLatin1Char('0'))
        .arg(m_settings.reminderMinute, 2, 10, QLatin1Char('0'));
}

QList<qint64> SettingsViewModel::limitChoices(const QList<qint64> &base, qint64 current)
{
    // The current limit must be in the list or the screen could not show it as chosen. Base 3, 5,
    // 8, 10, 15 with a current limit of 12 gives 3, 5, 8, 10, 12, 15; a current limit of 8 adds
    // nothing.
    QList<qint64> values = base;
    if (!values.contains(current))
        values.append(current);
    std::sort(values.begin(), values.end());
    return values;
}

std::optional<qint64> SettingsViewModel::parseLimit(const QString &text)
{
    bool ok = false;
    // Empty text, "12.5" and numbers too large for 64 bits all clear ok, so they are refused the
    // same way as a value outside the range; " 12 " passes as 12.
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < kMinDailyLimit || value > SettingsManager::kMaxDailyLimit)
        return std::nullopt;
    return value;
}

QString SettingsViewModel::limitRangeText() const
{
    return tr("请输入 %1 到 %2 之间的整数").arg(kMinDailyLimit).arg(SettingsManager::kMaxDailyLimit);
}

QString SettingsViewModel::userNameLimitText() const
{
    return tr("最多 %1 个字").arg(kUserNameLimit);
}

QString SettingsViewModel::cutUserName(const QString &text)
{
    // Counting in UCS-4 makes an emoji outside the basic plane one character, where QString counts
    // two, and the cut cannot split a surrogate pair. Text of blanks alone comes back empty.
    const QList<uint> characters = text.trimmed().toUcs4();
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()),
                             qMin<qsizetype>(characters.size(), kUserNameLimit));
}

QString SettingsViewModel::apiKeyHint() const
{
    if (!m_settings.hasApiKey())
        return QString();
    // The last characters tell keys apart; a short key shows none of itself.
    const QString &key = m_settings.apiKey;
    // From 12 characters on the last four are shown, which leaves at least eight hidden.
    return key.size() >= 12 ? tr("已保存 •••• %1").arg(key.right(4)) : tr("已保存 ••••");
}

bool SettingsViewModel::isUpdateService(const QUrl &endpoint)
{
    const QString host = endpoint.host().toLower();
    const QString scheme = endpoint.scheme().toLower();
    if (!endpoint.isValid() || host.isEmpty() || (scheme != u"https" && scheme != u"http"))
        return false;
    // These endings are reserved and never name a public host. mid(1) drops the dot, so the bare
    // host "localhost" is refused along with names that end in ".localhost". The fallback endpoint
    // defined above ends in ".example", so it is refused too.
    for (const char *reserved : {".example", ".invalid", ".test", ".localhost"}) {
        const QString suffix = QString::fromLatin1(reserved);
        if (host.endsWith(suffix) || host == suffix.mid(1))
            return false;
    }
    return true;
}

QVariantList SettingsViewModel::newLimitChoices() const
{
    return toVariant(limitChoices(kNewLimitBase, m_settings.dailyNewLimit));
}

QVariantList SettingsViewModel::reviewLimitChoices() const
{
    return toVariant(limitChoices(kReviewLimitBase, m_settings.dailyReviewLimit));
}

QVariantList SettingsViewModel::learningPreferenceChoices() const
{
    QVariantList choices;
    // "output" has no branch of its own in preferenceName and gets its label from the last return.
    for (const char *stored : {"visual", "auditory", "spelling", "output"}) {
        const QString value = QString::fromLatin1(stored);
        choices.append(choice(value, preferenceName(value)));
    }
    return choices;
}

QVariantList SettingsViewModel::chineseScriptChoices() const
{
    // Plain numbers: what QML reads from the settings' script property.
    return {choice(int(ChineseScript::Simplified), scriptName(ChineseScript::Simplified)),
            choice(int(ChineseScript::Traditional), scriptName(ChineseScript::Traditional))};
}

QVariantList SettingsViewModel::accentChoices() const
{
    return {choice(QStringLiteral("us"), accentName(QStringLiteral("us"))),
            choice(QStringLiteral("uk"), accentName(QStringLiteral("uk")))};
}

QVariantList SettingsViewModel::providerChoices() const
{
    return {choice(QStringLiteral("openai"), QStringLiteral("OpenAI-compatible")),
            choice(QStringLiteral("gemini"), QStringLiteral("Google Gemini"))};
}

void SettingsViewModel::setBaseUrlText(const QString &text)
{
    // Unchanged text emits nothing, which ends the round trip when a bound field writes back the
    // value it was just given. The text stays a draft until saveAiConfig.
    if (m_baseUrlText == text)
        return;
    m_baseUrlText = text;
    emit baseUrlTextChanged();
}

void SettingsViewModel::setModelText(const QString &text)
{
    if (m_modelText == text)
        return;
    m_modelText = text;
    emit modelTextChanged();
}

void SettingsViewModel::setDarkTheme(bool dark)
{
    if (m_manager)
        m_manager->updateTheme(dark ? ThemeMode::Dark : ThemeMode::Light);
}

void SettingsViewModel::chooseAccent(const QString &accent)
{
    if (m_manager)
        m_manager->updateAccent(accent);
}

void SettingsViewModel::chooseChineseScript(ChineseScript script)
{
    if (!m_manager)
        return;
    // The manager gets the new script before the reload starts; the other way round the reload
    // would run against the old one.
    m_manager->updateChineseScript(script);
    refreshStudyData();
}

void SettingsViewModel::chooseLearningPreference(const QString &preference)
{
    if (m_manager)
        m_manager->updateLearningPreference(preference);
}

void SettingsViewModel::setAutoSpeakCard(bool enabled)
{
    if (m_manager)
        m_manager->updateAutoSpeakCard(enabled);
}

void SettingsViewModel::applyLimits(qint64 newLimit, qint64 reviewLimit)
{
    if (!m_manager)
        return;
    m_manager->updateDailyLimits(newLimit, reviewLimit);
    // The store publishes before it writes, so the engine already sees the new limits.
    refreshStudyData();
}

void SettingsViewModel::chooseNewLimit(qint64 limit)
{
    // The manager takes both limits in one call, so the one not being changed is passed along as
    // it stands in m_settings.
    applyLimits(limit, m_settings.dailyReviewLimit);
}

void SettingsViewModel::chooseReviewLimit(qint64 limit)
{
    applyLimits(m_settings.dailyNewLimit, limit);
}

bool SettingsViewModel::applyNewLimitText(const QString &text)
{
    // The result tells the caller whether the text was a valid limit; on false the stored limits
    // are untouched.
    const auto limit = parseLimit(text);
    if (limit)
        chooseNewLimit(*limit);
    return limit.has_value();
}

bool SettingsViewModel::applyReviewLimitText(const QString &text)
{
    const auto limit = parseLimit(text);
    if (limit)
        chooseReviewLimit(*limit);
    return limit.has_value();
}

bool SettingsViewModel::applyUserName(const QString &text)
{
    // Trimmed and cut before the empty test, so a name of blanks is refused and the stored one
    // stays.
    const QString name = cutUserName(text);
    if (name.isEmpty() || !m_manager)
        return false;
    m_manager->updateUserName(name);
    return true;
}

void SettingsViewModel::setNotificationEnabled(bool enabled)
{
    // Switching reminders on or off passes the stored time along, so it is still there when they
    // are switched on again.
    if (m_manager)
        m_manager->updateNotificationSettings(enabled, m_settings.reminderHour, m_settings.reminderMinute);
}

void SettingsViewModel::chooseReminderTime(int hour, int minute)
{
    // Picking a time also turns reminders on, whatever the switch said before.
    if (m_manager)
        m_manager->updateNotificationSettings(true, hour, minute);
}

void SettingsViewModel::open()
{
    // The tab is built at start-up but shown later: the keychain (which may ask
    // for the keyring's password) is read only once the key's field is on screen.
    if (m_manager && m_settings.aiEnabled)
        m_manager->loadApiKey();
}

void SettingsViewModel::setAiEnabled(bool enabled)
{
    if (!m_manager)
        return;
    m_manager->updateAiSettings({.enabled = enabled});
    // open() skips the key while AI is off, so it has to be loaded here once AI is switched on.
    if (enabled)
        m_manager->loadApiKey();
}

void SettingsViewModel::chooseProvider(const QString &provider)
{
    if (m_manager)
        m_manager->updateAiSettings({.provider = provider});
}

bool SettingsViewModel::saveAiConfig(const QString &apiKeyText)
{
    // True means only that the changes were handed to the manager; how the save ended arrives
    // later through aiConfigSaved. Without a manager the result is false and no signal is sent.
    if (!m_manager)
        return false;
    // Checked before anything is handed over, so an unusable address leaves the stored provider
    // settings, model and key as they were.
    if (!AiService::isUsableBaseUrl(m_settings.aiProvider, m_baseUrlText)) {
        emit aiConfigSaved(tr("接口地址无效，请填写以 http:// 或 https:// 开头的地址"), false);
        return false;
    }
    SettingsManager::AiChanges changes{.baseUrl = m_baseUrlText.trimmed(), .model = m_modelText.trimmed()};
    // The stored key is never put back into the field, so an empty field
    // means "keep the key" rather than "erase it".
    const QString key = apiKeyText.trimmed();
    if (!key.isEmpty())
        changes.apiKey = key;
    // Passing this as the context runs the continuation in this object's thread and drops it if
    // the model is destroyed first. The manager may have been replaced or cleared in the meantime,
    // hence the new test of m_manager inside.
    m_manager->updateAiSettings(changes).then(this, [this](SettingsManager::KeyStorage storage) {
        // Never "saved" for a key that dies with the app.
        if (storage == SettingsManager::KeyStorage::ThisRunOnly && m_manager)
            emit aiConfigSaved(m_manager->apiKeyStorageWarning(), false);
        else
            emit aiConfigSaved(tr("AI 配置保存成功！"), true);
    });
    return true;
}

void SettingsViewModel::refreshStudyData()
{
    // A refresher, when set, takes the place of the application-wide reload, so the model can then
    // be used without AppContext.
    if (m_refresher) {
        m_refresher();
        return;
    }
    AppContext::instance().reloadFromStore();
}

QUrl SettingsViewModel::defaultUpdateEndpoint()
{
    // The address is fixed at compile time; a build that defines the macro itself replaces the
    // fallback above.
    return QUrl(QStringLiteral(LUMORA_UPDATE_ENDPOINT));
}

void SettingsViewModel::setChecking(bool checking)
{
    if (m_checking == checking)
        return;
    m_checking = checking;
    emit checkingChanged();
}

void SettingsViewModel::checkForUpdates()
{
    // One check at a time: the flag is raised before the request goes out and lowered at the end
    // of finishCheck, so a second tap in between does nothing.
    if (m_checking)
        return;
    if (!hasUpdateService()) {
        // A build without an update address of its own: nothing to ask, and nothing for the parent to fix.
        emit message(tr("此版本没有在线更新服务"));
        return;
    }
    setChecking(true);
    // Created on the first check and reused by later ones; being a child, it is deleted with this
    // model.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);

    // Trailing slashes are dropped before the file name is added, so a path of "/app/" and one of
    // "/app" both give "/app/version.json", and an empty path gives "/version.json".
    QUrl url = m_endpoint;
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/version.json"));

    QNetworkRequest request(url);
    // A transfer that times out is aborted and still emits finished, so finishCheck runs and the
    // checking flag does not stay up.
    request.setTransferTimeout(m_timeoutMs);
    QNetworkReply *reply = m_network->get(request);
    // The reply belongs to the manager, which dies with this model: a screen
    // that has gone shows nothing afterwards.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finishCheck(reply); });
}

void SettingsViewModel::finishCheck(QNetworkReply *reply)
{
    // This runs inside the reply's own signal, so the reply must not be deleted directly;
    // deleteLater keeps it readable until control is back in the event loop.
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status is missing when no HTTP response came at all, such as on a refused connection. A
    // 404 also sets the reply's error, but it has a status, so it goes on to evaluateUpdate as an
    // answer and gets the message that names the code.
    const bool answered = status.isValid();
    const int code = status.toInt();
    // A 200 whose body broke off is a failure; any other status stands as it is.
    const bool transportOk = answered && (code != 200 || reply->error() == QNetworkReply::NoError);
    if (!transportOk)
        qCInfo(lcSettingsView).noquote() << "Version check failed:" << reply->errorString();
    const UpdateOutcome outcome = evaluateUpdate(transportOk, code, transportOk ? reply->readAll() : QByteArray());

    if (outcome.kind == UpdateOutcome::NewVersion)
        emit updateAvailable(outcome.title, outcome.notes, outcome.url);
    else
        emit message(outcome.message);
    setChecking(false);
}

SettingsViewModel::UpdateOutcome SettingsViewModel::evaluateUpdate(bool transportOk, int status,
                                                                   const QByteArray &body)
{
    // Works from plain values, without the reply or the network. The tests go from transport to
    // status to body, and the first that fails decides the message. The early failure returns set
    // only the message and rely on the outcome's default kind.
    UpdateOutcome out;
    if (!transportOk) {
        out.message = failedMessage();
        return out;
    }
    if (status != 200) {
        out.kind = UpdateOutcome::MissingFile;
        out.message = tr("未在服务器找到更新文件 (Status: %1)").arg(status);
        return out;
    }

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // Valid JSON is not enough: an array at the top level fails here as well.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        out.message = failedMessage();
        return out;
    }
    const QJsonObject object = doc.object();
    // A missing version falls back to our own, so a file without one reads as up to date. A number
    // such as 2 in place of the string "2" fails the check.
    const auto version = stringMember(object, QStringLiteral("version"), kVersion);
    const auto url = stringMember(object, QStringLiteral("url"), QString());
    const auto notes = stringMember(object, QStringLiteral("releaseNotes"), QString());
    if (!version || !url || !notes) {
        out.message = failedMessage();
        return out;
    }

    // Any version other than ours is offered, an older one too.
    if (*version == kVersion) {
        // The match is on the exact text: "1.0" and "1.0.0" count as different versions.
        out.kind = UpdateOutcome::UpToDate;
        out.message = tr("已是最新版本！");
        return out;
    }
    out.kind = UpdateOutcome::NewVersion;
    out.title = tr("发现新版本 %1! 🚀").arg(*version);
    out.notes = notes->isEmpty() ? tr("优化系统性能，提升稳定性。") : *notes;
    // Only an https address is offered for opening; anything else counts as a
    // failed check. No address at all means there is nothing to open.
    const std::optional<QUrl> address = url->isEmpty() ? std::optional<QUrl>(QUrl()) : WebAddress::secureDownload(*url);
    if (!address) {
        // Kind, title and notes were already filled in for a new version, so they are taken back
        // here; otherwise finishCheck would announce an update whose address was refused.
        out.kind = UpdateOutcome::Failed;
        out.message = failedMessage();
        out.title.clear();
        out.notes.clear();
        return out;
    }
    // An empty address stays an empty string; any other is written percent-encoded, so blanks and
    // non-ASCII characters in it survive as plain ASCII.
    out.url = address->isEmpty() ? QString() : address->toString(QUrl::FullyEncoded);
    return out;
}

void SettingsViewModel::reportLaunchFailure(const QString &address) const
{
    // Only logs the address; the learner gets no message from here.
    qCInfo(lcSettingsView).noquote() << "Error launching URL: Could not launch" << address;
}
