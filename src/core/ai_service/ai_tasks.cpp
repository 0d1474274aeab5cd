/*
 * Turns the teacher's tasks into prompts, sends them through one of two providers and shapes what
 * comes back. Each task fills a fixed template with its values, then hands the result as system
 * prompt to the Gemini or the OpenAI-compatible call, picked by the settings. The explanation, the
 * report and the tutor chat return the answer text as it arrives. The practice question and its
 * evaluation expect a JSON object, so a continuation decodes the text and falls back to a locally
 * built map when that fails. Prompt building, decoding and fallbacks need no network.
 */
#include "core/ai_service/ai_service.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QHash>

#include <cmath>

namespace {

// The teacher's instructions. ⟦name⟧ marks a value filled in per request.
const char16_t kScenarioPrompt[] =
    u"你是一个温柔、有趣的英语启蒙老师，正在教一个叫⟦child name⟧的小朋友。请为单词'⟦word⟧'创造两个非常有趣、贴近儿童生活的日常英文应用场景和例句。每个场景包含一句英文和简单生动的中文翻译，用简单易懂的语言，确保孩子能听懂并模仿。字数控制在120字以内。";

const char16_t kExplainPrompt[] =
    u"你是一个温柔、有趣的英语启蒙老师，正在教一个叫⟦child name⟧的小朋友。请用简单、儿童友好的中文，用讲故事或画面的方式，生动地解释单词'⟦word⟧'。字数控制在100字以内，不要使用复杂的语法或成人的商业释义，鼓励孩子尝试读出并记住这个词。";

const char16_t kParentReportPrompt[] =
    u"你是一个专业、温和的少儿英语教育专家。请根据以下关于小朋友⟦child name⟧本周的学习数据，写一份给家长的“本周学习报告与建议”。数据如下：- 本周学习天数：⟦days studied⟧天- 新学单词数：⟦new words⟧个- 复习单词数：⟦review count⟧个- 平均答题正确率：⟦accuracy⟧%- 相对薄弱的单词分类：⟦weak categories⟧- 易错单词：⟦common mistakes⟧。要求：1. 语气专业、温和、鼓励式，千万不要制造焦虑。2. 简要总结孩子的进步亮点。3. 指出薄弱环节并给出下周的具体辅导建议（例如通过日常生活中的小游戏、卡片互动等方式）。4. 字数控制在200字以内，排版工整。";

// The JSON keys asked for here are the ones defaultQuestion() fills, so a key renamed in one place
// must be renamed in both. The prompt forbids a Markdown fence, yet decodeJsonAnswer() still
// strips one if the model adds it.
const char16_t kPracticeQuestionPrompt[] =
    u"你是一个有趣的少儿英语出题老师，正在给叫⟦child name⟧的小朋友出题。\n"
    u"请从以下学过的单词列表中选出一个单词：⟦word list⟧。\n"
    u"然后，随机选择一种题型出题：\n"
    u"- 'spelling': 拼写题。例如：“我有一只可爱的小狗。____ (dog) is cute. 提示：以 d 开头，请拼写出 dog 这个词。”\n"
    u"- 'choice': 词汇单选题。提供 3 个选项，其中一个是正确单词释义。\n"
    u"- 'translation': 简单整句翻译或连词成句题。例如：“请翻译这句简单的话：我喜欢苹果 -> I like ____.”\n"
    u"你的问题应该非常有趣、日常，适合儿童。请必须输出一个符合 JSON 格式的字符串，不要有 markdown code block 标记（如 ```json），直接返回纯文本 JSON 如下：\n"
    u"{\n"
    u"  \"word\": \"选中的英文单词\",\n"
    u"  \"type\": \"spelling 或 choice 或 translation\",\n"
    u"  \"question\": \"有趣、生动的题目描述。如果是拼写题，请在描述中引导孩子进行输入\",\n"
    u"  \"choices\": [\"A. 选项A\", \"B. 选项B\", \"C. 选项C\"] (如果是 spelling 或 translation，这里为空数组 []),\n"
    u"  \"correctAnswer\": \"正确答案 (如果是 choices 里的选项，写选项文本，如果是拼写，直接写英文单词)\"\n"
    u"}";

// Asks for the same three keys that defaultEvaluation() supplies; keep the two in step.
const char16_t kEvaluationPrompt[] =
    u"你是一个温柔、幽默的少儿英语批改老师。\n"
    u"小朋友 ⟦child name⟧ 回答了关于单词 '⟦word⟧' 的问题。\n"
    u"题目是: \"⟦question⟧\"\n"
    u"正确答案是: \"⟦correct answer⟧\"\n"
    u"小朋友的回答是: \"⟦answer⟧\"\n"
    u"请判断孩子答对了吗？并用温柔鼓励的中文对孩子的答案进行简短的批改，给出反馈。\n"
    u"无论对错，都请给出一句好玩且极其简短（15字以内）的口语对话练习，鼓励孩子说出来！\n"
    u"请必须输出一个符合 JSON 格式的字符串，不要有 markdown 标记，直接返回纯文本 JSON 如下：\n"
    u"{\n"
    u"  \"isCorrect\": true 或者 false,\n"
    u"  \"feedback\": \"批改反馈中文。比如：'非常棒，完全正确！'或者'哎呀，差一点点就对了，单词是 dog 哦。'\",\n"
    u"  \"followUp\": \"一句简单的口语对话练习，比如：'来，跟老师念一遍：Dog!' 或 '试着大声说：I like cats!'\"\n"
    u"}";

const char16_t kTutorPrompt[] =
    u"你是一个温柔、有趣的英语启蒙老师，正在和叫⟦child name⟧的小朋友练习英语口语对话。当前小朋友已经学过一些基础英语单词：⟦learned words⟧。请使用极其简单、儿童友好的英文（每次回复不超过10个单词），穿插简单的中文解释与鼓励，向小朋友提问或开展日常对话。如果小朋友的回答很简单，你可以用温柔的语气示范更完整的表达方式（例如：'Yes' -> '棒极了！你还可以说：Yes, I do.'）。每次回答控制在两句英文以内，字数控制在60字以内。";

const char16_t kDefaultQuestionText[] =
    u"我们来复习单词 \"⟦word⟧\"！请拼写出这个单词：";
// Fills the ⟦name⟧ marks in one pass, so a value that itself contains such a
// mark stays as typed.
QString filled(const char16_t *templateText, const QHash<QString, QString> &values)
{
    // Without a length, fromUtf16 reads up to the terminating zero, which the string literals
    // supply.
    const QString text = QString::fromUtf16(templateText);
    QString out;
    out.reserve(text.size() + 64);
    qsizetype from = 0;
    while (true) {
        // The search resumes behind the last mark in the template, not in the output, which is
        // what keeps inserted values from being scanned.
        const qsizetype open = text.indexOf(u'⟦', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'⟧', open);
        // With no opening mark left, or one that is never closed, the rest of the template is
        // copied unchanged and the loop ends.
        if (close < 0) {
            out += QStringView(text).mid(from);
            return out;
        }
        out += QStringView(text).mid(from, open - from);
        // In "叫⟦child name⟧的" open is 1 and close is 12, so the ten characters from index 2 form
        // the key and the scan goes on at 13. The key must match the template exactly, blanks
        // included: a name absent from the hash yields an empty string, with no error.
        out += values.value(text.mid(open + 1, close - open - 1));
        from = close + 1;
    }
}

bool usesGemini(const AppSettings &settings)
{
    // An exact, case-sensitive match; every other value, an empty one included, selects the
    // OpenAI-compatible protocol.
    return settings.aiProvider == u"gemini";
}

} // namespace

// ---------------------------------------------------------------- prompts

QString AiService::explainPrompt(const QString &mode, const QString &childName, const QString &word)
{
    // Only "scenarios" selects the scenario prompt; an unknown or empty mode gets the plain
    // explanation.
    return filled(mode == u"scenarios" ? kScenarioPrompt : kExplainPrompt,
                  {{QStringLiteral("child name"), childName}, {QStringLiteral("word"), word}});
}

QString AiService::parentReportPrompt(const QString &commonMistakes, int daysStudied, int newWords,
                                      int reviewCount, const QString &childName, double accuracy,
                                      const QString &weakCategories)
{
    // The two lists of weak categories and mistakes go in verbatim, so the caller decides on their
    // separators and on the wording when there are none.
    return filled(kParentReportPrompt, {{QStringLiteral("child name"), childName},
                                        {QStringLiteral("days studied"), QString::number(daysStudied)},
                                        {QStringLiteral("new words"), QString::number(newWords)},
                                        {QStringLiteral("review count"), QString::number(reviewCount)},
                                        {QStringLiteral("accuracy"), formatAccuracy(accuracy)},
                                        {QStringLiteral("weak categories"), weakCategories},
                                        {QStringLiteral("common mistakes"), commonMistakes}});
}

QString AiService::practiceQuestionPrompt(const QString &childName, const QStringList &wordList)
{
    return filled(kPracticeQuestionPrompt, {{QStringLiteral("child name"), childName},
                                            {QStringLiteral("word list"), wordList.join(QStringLiteral(", "))}});
}

// All five parameters are strings, so swapped arguments compile silently; the correct answer comes
// first, the child's answer third.
QString AiService::evaluationPrompt(const QString &correctAnswer, const QString &question, const QString &answer,
                                    const QString &childName, const QString &word)
{
    return filled(kEvaluationPrompt, {{QStringLiteral("child name"), childName},
                                      {QStringLiteral("word"), word},
                                      {QStringLiteral("question"), question},
                                      {QStringLiteral("correct answer"), correctAnswer},
                                      {QStringLiteral("answer"), answer}});
}

QString AiService::tutorPrompt(const QString &childName, const QString &learnedWords)
{
    return filled(kTutorPrompt,
                  {{QStringLiteral("child name"), childName}, {QStringLiteral("learned words"), learnedWords}});
}

// Expects a percentage rather than a fraction, since the report template puts a % sign behind it:
// 66.666 becomes 666.66, 667 and then "66.7", while 100 gives "100.0".
QString AiService::formatAccuracy(double percent)
{
    // std::round takes a tie away from zero; 'f' formatting alone would not promise that.
    return QString::number(std::round(percent * 10.0) / 10.0, 'f', 1);
}

// ---------------------------------------------------------------- JSON answers

std::optional<QVariantMap> AiService::decodeJsonAnswer(const QString &answer)
{
    QString text = answer.trimmed();
    // The longer prefix must be tested first: removing only the three backticks would leave "json"
    // before the brace and parsing would fail. Opening and closing fences are handled
    // independently, so an answer with just one of them still decodes.
    if (text.startsWith(QStringLiteral("```json")))
        text.remove(0, 7);
    if (text.startsWith(QStringLiteral("```")))
        text.remove(0, 3);
    if (text.endsWith(QStringLiteral("```")))
        text.chop(3);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.trimmed().toUtf8(), &error);
    // Text after the object counts as a parse error, and a valid array is refused too. Keys are
    // not checked, so an object lacking some of them is returned as it came.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object().toVariantMap();
}

QVariantMap AiService::defaultQuestion(const QStringList &wordList)
{
    // The first word is taken, not a random one: "cat", "dog" gives a spelling question on "cat".
    // An empty list still yields a usable question.
    const QString word = wordList.isEmpty() ? QStringLiteral("apple") : wordList.first();
    return {{QStringLiteral("word"), word},
            {QStringLiteral("type"), QStringLiteral("spelling")},
            {QStringLiteral("question"), filled(kDefaultQuestionText, {{QStringLiteral("word"), word}})},
            {QStringLiteral("choices"), QVariantList()},
            {QStringLiteral("correctAnswer"), word}};
}

QVariantMap AiService::defaultEvaluation(const QString &correctAnswer, const QString &answer, const QString &word)
{
    // Outer blanks and letter case are ignored, so " Dog " matches "dog", but "a dog" does not.
    const bool correct = answer.trimmed().toLower() == correctAnswer.trimmed().toLower();
    return {{QStringLiteral("isCorrect"), correct},
            {QStringLiteral("feedback"),
             correct ? QStringLiteral("哇！你答对啦，真聪明！") : QStringLiteral("没关系，我们再试一次吧，加油！")},
            {QStringLiteral("followUp"), QStringLiteral("大声读出这个单词吧：") + word}};
}

// ---------------------------------------------------------------- tasks

QFuture<QString> AiService::chat(const ChatHistory &history, const QString &systemPrompt,
                                 const AppSettings &settings)
{
    return usesGemini(settings) ? chatGemini(history, systemPrompt, settings)
                                : chatOpenAiCompatible(history, systemPrompt, settings);
}

QFuture<QString> AiService::explainWord(const AppSettings &settings, const QString &mode, const QString &childName,
                                        const QString &word)
{
    const QString prompt = explainPrompt(mode, childName, word);
    // Uses the single-shot calls rather than chat(), so the word travels twice: inside the prompt
    // and as the call's own argument.
    return usesGemini(settings) ? callGemini(word, prompt, settings)
                                : callOpenAiCompatible(word, prompt, settings);
}

QFuture<QString> AiService::generateParentReport(const QString &commonMistakes, const AppSettings &settings,
                                                 int daysStudied, int newWords, int reviewCount,
                                                 const QString &childName, double accuracy,
                                                 const QString &weakCategories)
{
    // The braces build a history of one message, a map with role and content. The instructions and
    // data sit in the system prompt; this fixed user turn merely triggers the answer.
    return chat({{{QStringLiteral("role"), QStringLiteral("user")},
                  {QStringLiteral("content"), QStringLiteral("请帮我生成本周的家长学习报告。")}}},
                parentReportPrompt(commonMistakes, daysStudied, newWords, reviewCount, childName, accuracy,
                                   weakCategories),
                settings);
}

QFuture<QVariantMap> AiService::generateAiPracticeQuestion(const AppSettings &settings, const QString &childName,
                                                           const QStringList &wordList)
{
    return chat({{{QStringLiteral("role"), QStringLiteral("user")},
                  {QStringLiteral("content"), QStringLiteral("请立即选词出题。")}}},
                practiceQuestionPrompt(childName, wordList), settings)
        .then([wordList](const QString &answer) {
            // Runs after the function has returned, hence the list captured by value. A failed
            // request skips this continuation and its exception stays in the returned future, so
            // the default question replaces only an undecodable answer, not a network error.
            return decodeJsonAnswer(answer).value_or(defaultQuestion(wordList));
        });
}

QFuture<QVariantMap> AiService::evaluateAiPracticeAnswer(const AppSettings &settings, const QString &correctAnswer,
                                                         const QString &question, const QString &answer,
                                                         const QString &childName, const QString &word)
{
    return chat({{{QStringLiteral("role"), QStringLiteral("user")},
                  {QStringLiteral("content"), QStringLiteral("请立即进行批改和评价。")}}},
                evaluationPrompt(correctAnswer, question, answer, childName, word), settings)
        .then([correctAnswer, answer, word](const QString &reply) {
            // The fallback judges by plain text comparison, which is why the continuation carries
            // copies of both answers and the word. As with the question, request failures still
            // reach the caller.
            return decodeJsonAnswer(reply).value_or(defaultEvaluation(correctAnswer, answer, word));
        });
}

QFuture<QString> AiService::chatWithAiTutor(const ChatHistory &history, const AppSettings &settings,
                                            const QString &childName, const QString &learnedWords)
{
    // The history is forwarded without adding a turn, so it must already end with the child's
    // latest message.
    return chat(history, tutorPrompt(childName, learnedWords), settings);
}
