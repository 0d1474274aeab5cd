#include "views/settings_view.h"

#include "state/app_context.h"

#include <QHash>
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

const QList<qint64> kNewLimitBase{3, 5, 8, 10, 15};
const QList<qint64> kReviewLimitBase{2, 3, 5, 8, 10};

const QString kVisual = QStringLiteral("视觉型 (偏重卡片与图形)");
const QString kAuditory = QStringLiteral("听觉型 (偏重语音与听写)");
const QString kSpelling = QStringLiteral("拼写型 (偏重拼写与输入)");
const QString kOutput = QStringLiteral("输出型 (偏重造句与口语)");
const QString kSimplified = QStringLiteral("简体中文");
const QString kTraditional = QStringLiteral("繁体中文");
const QString kUs = QStringLiteral("美式发音 (US)");
const QString kUk = QStringLiteral("英式发音 (UK)");

const QHash<QString, QString> &traditionalTexts()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("设置"), QStringLiteral("設置")},
        {QStringLiteral("账号与同步"), QStringLiteral("帳號與同步")},
        {QStringLiteral("登录/注册账号"), QStringLiteral("登入/註冊帳號")},
        {QStringLiteral("备份您的学习进度到云端"), QStringLiteral("備份您的學習進度到雲端")},
        {QStringLiteral("立即同步"), QStringLiteral("立即同步")},
        {QStringLiteral("退出登录"), QStringLiteral("退出登入")},
        {QStringLiteral("正在同步..."), QStringLiteral("正在同步...")},
        {QStringLiteral("已登录账号"), QStringLiteral("已登入帳號")},
        {QStringLiteral("学习偏好"), QStringLiteral("學習偏好")},
        {kVisual, QStringLiteral("視覺型 (偏重卡片與圖形)")},
        {kAuditory, QStringLiteral("聽覺型 (偏重語音與聽寫)")},
        {kSpelling, QStringLiteral("拼寫型 (偏重拼寫與輸入)")},
        {kOutput, QStringLiteral("輸出型 (偏重造句與口語)")},
        {QStringLiteral("自定义每日新词数"), QStringLiteral("自定義每日新詞數")},
        {QStringLiteral("自定义每日复习数"), QStringLiteral("自定義每日複習數")},
        {QStringLiteral("基础设置"), QStringLiteral("基礎設置")},
        {QStringLiteral("语言与简繁体"), QStringLiteral("語言與簡繁體")},
        {kSimplified, QStringLiteral("簡體中文")},
        {kTraditional, QStringLiteral("繁體中文")},
        {QStringLiteral("发音口音"), QStringLiteral("發音口音")},
        {kUs, QStringLiteral("美式發音 (US)")},
        {kUk, QStringLiteral("英式發音 (UK)")},
        {QStringLiteral("界面主题"), QStringLiteral("界面主題")},
        {QStringLiteral("浅色模式"), QStringLiteral("淺色模式")},
        {QStringLiteral("深色模式"), QStringLiteral("深色模式")},
        {QStringLiteral("学习计划设置"), QStringLiteral("學習計劃設置")},
        {QStringLiteral("每日新词数"), QStringLiteral("每日新詞數")},
        {QStringLiteral("每日复习数"), QStringLiteral("每日複習數")},
        {QStringLiteral("自动发音"), QStringLiteral("自動發音")},
        {QStringLiteral("卡片翻转后自动播放发音"), QStringLiteral("卡片翻轉後自動播放發音")},
        {QStringLiteral("提醒设置"), QStringLiteral("提醒設置")},
        {QStringLiteral("每日学习提醒"), QStringLiteral("每日學習提醒")},
        {QStringLiteral("开启每日背单词提醒，保持习惯"), QStringLiteral("開啟每日背單詞提醒，保持習慣")},
        {QStringLiteral("提醒时间"), QStringLiteral("提醒時間")},
        {QStringLiteral("称谓/姓名"), QStringLiteral("稱謂/姓名")},
        {QStringLiteral("当前学习书籍"), QStringLiteral("當前學習書籍")},
        {QStringLiteral("修改称谓"), QStringLiteral("修改稱謂")},
        {QStringLiteral("输入称谓，例如：澜朵"), QStringLiteral("輸入稱謂，例如：瀾朵")},
        {QStringLiteral("取消"), QStringLiteral("取消")},
        {QStringLiteral("保存"), QStringLiteral("保存")},
        {QStringLiteral("AI 助手设置"), QStringLiteral("AI 助手設置")},
        {QStringLiteral("开启 AI 助记与讲解"), QStringLiteral("開啟 AI 助記與講解")},
        {QStringLiteral("使用大语言模型智能解释单词和造句"), QStringLiteral("使用大語言模型智能解釋單詞和造句")},
        {QStringLiteral("大模型提供商"), QStringLiteral("大模型提供商")},
        {QStringLiteral("API Key / 密钥"), QStringLiteral("API Key / 密鑰")},
        {QStringLiteral("输入 API Key"), QStringLiteral("輸入 API Key")},
        {QStringLiteral("接口地址 (Base URL)"), QStringLiteral("接口地址 (Base URL)")},
        {QStringLiteral("输入 API 接口基础地址"), QStringLiteral("輸入 API 接口基礎地址")},
        {QStringLiteral("模型名称 (Model)"), QStringLiteral("模型名稱 (Model)")},
        {QStringLiteral("输入大模型名称，例如 deepseek-chat"), QStringLiteral("輸入大模型名稱，例如 deepseek-chat")},
        {QStringLiteral("保存配置"), QStringLiteral("保存配置")},
        {QStringLiteral("AI 配置保存成功！"), QStringLiteral("AI 配置保存成功！")},
    };
    return table;
}

QVariantMap choice(const QVariant &value, const QString &label)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

QVariantList toVariant(const QList<qint64> &values)
{
    QVariantList list;
    for (qint64 v : values)
        list.append(v);
    return list;
}

const QString kFailedMessage = QStringLiteral("检查更新失败，请检查网络或服务器配置");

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
    m_baseUrlText = m_settings.baseUrl;
    m_modelText = m_settings.model;
}

SettingsViewModel::~SettingsViewModel() = default;

void SettingsViewModel::setManager(SettingsManager *manager)
{
    if (m_manager == manager)
        return;
    if (m_manager)
        disconnect(m_manager, nullptr, this, nullptr);
    m_manager = manager;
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

QString SettingsViewModel::t(const QString &text) const
{
    if (m_settings.chineseScript != ChineseScript::Traditional)
        return text;
    return traditionalTexts().value(text, text);
}

QString SettingsViewModel::learningPreferenceLabel() const
{
    const QString &p = m_settings.learningPreference;
    if (p == QLatin1String("visual"))
        return t(kVisual);
    if (p == QLatin1String("auditory"))
        return t(kAuditory);
    if (p == QLatin1String("spelling"))
        return t(kSpelling);
    return t(kOutput);
}

QString SettingsViewModel::chineseScriptLabel() const
{
    // Only the drop-down's labels are translated; the subtitle stays as written.
    return m_settings.chineseScript == ChineseScript::Simplified ? kSimplified : kTraditional;
}

QString SettingsViewModel::accentLabel() const
{
    return m_settings.accent == QLatin1String("us") ? kUs : kUk;
}

QString SettingsViewModel::themeLabel() const
{
    return darkTheme() ? QStringLiteral("深色模式") : QStringLiteral("浅色模式");
}

QString SettingsViewModel::reminderTimeText() const
{
    return QStringLiteral("%1:%2")
        .arg(m_settings.reminderHour, 2, 10, QLatin1Char('0'))
        .arg(m_settings.reminderMinute, 2, 10, QLatin1Char('0'));
}

QList<qint64> SettingsViewModel::limitChoices(const QList<qint64> &base, qint64 current)
{
    QList<qint64> values = base;
    if (!values.contains(current))
        values.append(current);
    std::sort(values.begin(), values.end());
    return values;
}

std::optional<qint64> SettingsViewModel::parseLimit(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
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
    return {choice(QStringLiteral("visual"), t(kVisual)), choice(QStringLiteral("auditory"), t(kAuditory)),
            choice(QStringLiteral("spelling"), t(kSpelling)), choice(QStringLiteral("output"), t(kOutput))};
}

QVariantList SettingsViewModel::chineseScriptChoices() const
{
    // Plain numbers: what QML reads from the settings' script property.
    return {choice(int(ChineseScript::Simplified), t(kSimplified)),
            choice(int(ChineseScript::Traditional), t(kTraditional))};
}

QVariantList SettingsViewModel::accentChoices() const
{
    return {choice(QStringLiteral("us"), t(kUs)), choice(QStringLiteral("uk"), t(kUk))};
}

QVariantList SettingsViewModel::providerChoices() const
{
    return {choice(QStringLiteral("openai"), QStringLiteral("OpenAI-compatible")),
            choice(QStringLiteral("gemini"), QStringLiteral("Google Gemini"))};
}

void SettingsViewModel::setBaseUrlText(const QString &text)
{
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
    applyLimits(limit, m_settings.dailyReviewLimit);
}

void SettingsViewModel::chooseReviewLimit(qint64 limit)
{
    applyLimits(m_settings.dailyNewLimit, limit);
}

bool SettingsViewModel::applyNewLimitText(const QString &text)
{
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
    const QString name = text.trimmed();
    if (name.isEmpty() || !m_manager)
        return false;
    m_manager->updateUserName(name);
    return true;
}

void SettingsViewModel::setNotificationEnabled(bool enabled)
{
    if (m_manager)
        m_manager->updateNotificationSettings(enabled, m_settings.reminderHour, m_settings.reminderMinute);
}

void SettingsViewModel::chooseReminderTime(int hour, int minute)
{
    if (m_manager)
        m_manager->updateNotificationSettings(true, hour, minute);
}

void SettingsViewModel::setAiEnabled(bool enabled)
{
    if (m_manager)
        m_manager->updateAiSettings({.enabled = enabled});
}

void SettingsViewModel::chooseProvider(const QString &provider)
{
    if (m_manager)
        m_manager->updateAiSettings({.provider = provider});
}

QString SettingsViewModel::saveAiConfig(const QString &apiKeyText)
{
    if (m_manager) {
        SettingsManager::AiChanges changes{.baseUrl = m_baseUrlText.trimmed(), .model = m_modelText.trimmed()};
        // The stored key is never put back into the field, so an empty field
        // means "keep the key" rather than "erase it".
        const QString key = apiKeyText.trimmed();
        if (!key.isEmpty())
            changes.apiKey = key;
        m_manager->updateAiSettings(changes);
    }
    return t(QStringLiteral("AI 配置保存成功！"));
}

void SettingsViewModel::refreshStudyData()
{
    if (m_refresher) {
        m_refresher();
        return;
    }
    if (StudyEngine *study = AppContext::instance().study())
        study->refreshAllData(); // started, not awaited
}

QUrl SettingsViewModel::defaultUpdateEndpoint()
{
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
    if (m_checking)
        return;
    setChecking(true);
    if (!m_network)
        m_network = new QNetworkAccessManager(this);

    QUrl url = m_endpoint;
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/version.json"));

    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    QNetworkReply *reply = m_network->get(request);
    // The reply belongs to the manager, which dies with this model: a screen
    // that has gone shows nothing afterwards.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finishCheck(reply); });
}

void SettingsViewModel::finishCheck(QNetworkReply *reply)
{
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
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
    UpdateOutcome out;
    if (!transportOk) {
        out.message = kFailedMessage;
        return out;
    }
    if (status != 200) {
        out.kind = UpdateOutcome::MissingFile;
        out.message = QStringLiteral("未在服务器找到更新文件 (Status: %1)").arg(status);
        return out;
    }

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        out.message = kFailedMessage;
        return out;
    }
    const QJsonObject object = doc.object();
    const auto version = stringMember(object, QStringLiteral("version"), kVersion);
    const auto url = stringMember(object, QStringLiteral("url"), QString());
    const auto notes = stringMember(object, QStringLiteral("releaseNotes"), QString());
    if (!version || !url || !notes) {
        out.message = kFailedMessage;
        return out;
    }

    // Any version other than ours is offered, an older one too.
    if (*version == kVersion) {
        out.kind = UpdateOutcome::UpToDate;
        out.message = QStringLiteral("已是最新版本！");
        return out;
    }
    out.kind = UpdateOutcome::NewVersion;
    out.title = QStringLiteral("发现新版本 %1! 🚀").arg(*version);
    out.notes = notes->isEmpty() ? QStringLiteral("优化系统性能，提升稳定性。") : *notes;
    out.url = *url;
    return out;
}

void SettingsViewModel::reportLaunchFailure(const QString &address) const
{
    qCInfo(lcSettingsView).noquote() << "Error launching URL: Could not launch" << address;
}
