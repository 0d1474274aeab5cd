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

void AiExplanationViewModel::start()
{
    if (m_status != Idle)
        return;
    setStatus(Waiting);
    // Continuations tied to this object are dropped when the sheet is gone.
    AiService::explainWord(m_settings, m_mode, m_settings.userName, m_item.word)
        .then(this, [this](const QString &answer) { setStatus(Done, answer); })
        .onFailed(this, [this](const AiError &error) {
            m_failureMessage = error.kind() == AiError::Kind::TooLong ? error.message() : QString();
            setStatus(Failed);
        })
        .onFailed(this, [this] { setStatus(Failed); });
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

void AiExplanationViewModel::setStatus(Status status, const QString &answer)
{
    m_status = status;
    m_answer = answer;
    m_displayAnswer = SafeMarkdown::inert(answer);
    emit statusChanged();
}
