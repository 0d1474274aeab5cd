/*
 * Asks the AI service to explain one word and holds the outcome for the sheet. The status moves
 * from Idle to Waiting and then to Done or Failed; start() acts only in Idle, and retry() leads
 * from Failed back through it. Each move passes through setStatus(), which replaces the answer and
 * its display form together, except for retry()'s silent reset to Idle. Item, settings and mode
 * are read when a request starts, so changing them later does not ask again.
 */
#include "views/ai_explanation_sheet.h"

#include "core/ai_service/safe_markdown.h"
#include "core/web_address.h"

#include "core/ai_service/ai_service.h"
#include "core/tts_service/tts_service.h"

AiExplanationViewModel::AiExplanationViewModel(QObject *parent)
    : QObject(parent),
      m_speak([](const QString &text) { TtsService::instance().speakChinese(text); }),
      m_stop([] { TtsService::instance().stop(); })
{
}

// Closing the sheet ends its reading aloud.
AiExplanationViewModel::~AiExplanationViewModel()
{
    m_stop();
}

void AiExplanationViewModel::setItem(const Word &item)
{
    m_item = item;
    emit inputsChanged();
}

void AiExplanationViewModel::setSettings(const AppSettings &settings)
{
    m_settings = settings;
    emit inputsChanged();
}

void AiExplanationViewModel::setMode(const QString &mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit inputsChanged();
}

void AiExplanationViewModel::setSpeech(Speak speak, Stop stop)
{
    m_speak = std::move(speak);
    m_stop = std::move(stop);
}

QString AiExplanationViewModel::title() const
{
    return m_mode == u"scenarios" ? tr("AI 老师造句") : tr("AI 老师讲解");
}

// A successful answer skips both failure handlers. An AiError is taken by the first one, and any
// other exception falls through to the second, which shows a general message.
void AiExplanationViewModel::start()
{
    if (m_status != Idle)
        return;
    setStatus(Waiting);
    // Continuations tied to this object are dropped when the sheet is gone.
    AiService::explainWord(m_settings, m_mode, m_settings.userName, m_item.word)
        .then(this, [this](const QString &answer) { setStatus(Done, answer); })
        .onFailed(this, [this](const AiError &error) {
            // The message is set before the status because statusChanged also announces
            // failureMessage; the other order would let bindings read the old text.
            m_failureMessage = failureText(error);
            setStatus(Failed);
        })
        .onFailed(this, [this] {
            m_failureMessage = tr("解释获取失败，请检查设置或网络");
            setStatus(Failed);
        });
}

void AiExplanationViewModel::retry()
{
    if (m_status != Failed)
        return;
    m_failureMessage.clear();
    // Set directly, without a signal, since start() accepts only Idle and announces Waiting right
    // away.
    m_status = Idle;
    start();
}

QString AiExplanationViewModel::failureText(const AiError &error)
{
    switch (error.kind()) {
    case AiError::Kind::Status:
        // The order matters: 401 and 403 point to the key, 500 and above to the server, and what
        // remains, such as 404, to the address or model name.
        if (error.status() == 401 || error.status() == 403)
            return tr("API Key 无效或没有权限，请在设置中检查密钥");
        if (error.status() >= 500)
            return tr("AI 服务器出错 (状态码 %1)，请稍后再试").arg(error.status());
        return tr("AI 服务器拒绝了请求 (状态码 %1)，请检查接口地址和模型名称").arg(error.status());
    case AiError::Kind::Network:
        return tr("无法连接到 AI 服务器，请检查网络和接口地址");
    case AiError::Kind::TimedOut:
        return tr("AI 老师 %1 秒内没有回答，请稍后再试").arg(AiService::kTimeoutMs / 1000);
    case AiError::Kind::EmptyBaseUrl:
    case AiError::Kind::InvalidAddress:
        return tr("接口地址无效，请在设置中填写以 http:// 或 https:// 开头的地址");
    case AiError::Kind::TooLong:
        return error.message();
    case AiError::Kind::NoAnswer:
    case AiError::Kind::BadAnswer:
        return tr("AI 的回答无法读取，请稍后再试");
    }
    return tr("解释获取失败，请检查设置或网络");
}

QString AiExplanationViewModel::browsableAddress(const QString &link)
{
    const std::optional<QUrl> address = WebAddress::browsable(link);
    return address ? address->toString(QUrl::FullyEncoded) : QString();
}

void AiExplanationViewModel::speakAnswer()
{
    if (m_status == Done)
        m_speak(m_answer);
}

// The answer defaults to empty, so entering Waiting or Failed also clears the text of an earlier
// answer. The raw text is kept for reading aloud, the inert form for display.
void AiExplanationViewModel::setStatus(Status status, const QString &answer)
{
    m_status = status;
    m_answer = answer;
    m_displayAnswer = SafeMarkdown::inert(answer);
    emit statusChanged();
}
