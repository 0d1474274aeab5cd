// What the AI teacher's server answers: the body of either protocol, and the
// text of a task that asks for JSON (with or without a Markdown fence).

#include "core/ai_service/ai_service.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    for (auto answer : {&AiService::openAiAnswer, &AiService::geminiAnswer}) {
        try {
            if (answer(body).size() > AiService::kMaxAnswerChars)
                std::abort(); // the text handed on is always cut
        } catch (const AiError &) {
            // Refused with a message: what a broken answer should give.
        }
    }
    const QString text = QString::fromUtf8(body);
    if (const auto decoded = AiService::decodeJsonAnswer(text))
        (void)decoded->value(QStringLiteral("word")).toString();
    return 0;
}
