/*
 * Supplies the learning tips page with a greeting and a list of tip cards. The setters store the
 * name and the script and signal real changes, which also refresh the greeting; tips() builds each
 * card as a map of texts plus the place its button leads to.
 */
#include "views/learning_tips_view.h"

#include <QVariantMap>

namespace {

// The texts arrive already translated, because this free function has no tr() of its own. The keys
// are the names by which a reader of the map finds the values, so renaming one means changing its
// readers too.
QVariantMap tip(const QString &title, const QString &subtitle, const QString &body, const QString &action,
                const QString &route, int activeTab, int reviewTab)
{
    return {{QStringLiteral("title"), title},         {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("body"), body},           {QStringLiteral("action"), action},
            {QStringLiteral("route"), route},         {QStringLiteral("activeTab"), activeTab},
            {QStringLiteral("reviewTab"), reviewTab}};
}

} // namespace

LearningTipsViewModel::LearningTipsViewModel(QObject *parent) : QObject(parent)
{
    // The greeting is computed, not stored, so it needs a signal whenever its inputs change. It
    // contains the name; the script counts because the text around the name comes from tr().
    connect(this, &LearningTipsViewModel::userNameChanged, this, &LearningTipsViewModel::greetingChanged);
    connect(this, &LearningTipsViewModel::scriptChanged, this, &LearningTipsViewModel::greetingChanged);
}

void LearningTipsViewModel::setUserName(const QString &name)
{
    if (m_userName == name)
        return;
    m_userName = name;
    emit userNameChanged();
}

void LearningTipsViewModel::setScript(ChineseScript script)
{
    // Setting the same script again stays silent, so the greeting is not fetched again for
    // nothing.
    if (m_script == script)
        return;
    m_script = script;
    emit scriptChanged();
}

QString LearningTipsViewModel::greeting() const
{
    // The name fills %1 after translation, so a translated text must keep that mark: "Mia" gives
    // "Hey Mia，…".
    return tr("Hey %1，掌握这些神奇的“学习魔法”，能让你的英语学得轻松又好玩哦！✨").arg(m_userName);
}

QVariantList LearningTipsViewModel::tips()
{
    // A route replaces the tips page; otherwise the tabs are set and the stack goes back to "/".
    // Built on every call: the texts follow the translator installed at the time.
    return {
        tip(tr("🧩 单词就像乐高积木"), tr("不要只记“单词 = 中文”"),
            tr("把单词当成乐高积木，看看它能和哪些别的积木拼在一起。比如 learn (学习) 可以拼成 learn English。记住它的“拼法”比死记硬背更重要！"),
            tr("尝试把今天的单词连成词组"), QStringLiteral("/study?type=word"), -1, -1),
        tip(tr("🎣 在句子中“抓”单词"), tr("把单词放进语境中"),
            tr("孤零零的单词很容易忘记，给它找个“家”吧！在例句里去理解单词的意思，脑海里想象出那个画面，单词就永远不会跑掉啦。"),
            tr("去卡片背后的【例句】里看看"), QStringLiteral("/study?type=word"), -1, -1),
        tip(tr("💎 错题是神奇的小宝藏"), tr("越复习，小脑瓜越聪明"),
            tr("记错的单词是你的学习雷达！每天花 2 分钟复盘错题本。艾宾浩斯复习闹钟（5分钟、30分钟、1天、4天）会帮你把错题全部消灭！"),
            tr("现在就去错题本消灭一个错题"), QString(), 1, 1),
        tip(tr("🦸‍♂️ 启动你的“学习超能力”"), tr("视觉、听觉、拼写还是说？"),
            tr("每个人都有不同的超能力。如果你喜欢看图，开启视觉偏好；喜欢跟着读，开启听觉偏好；喜欢打字，开启拼写偏好。去设置里换换看吧！"),
            tr("前往【设置】更改你的学习偏好"), QString(), 3, -1),
        tip(tr("🤖 把 AI 变成你的出题官"), tr("它不只是翻译机"),
            tr("AI 老师不仅能解释单词，还是最棒的考官！点击【AI小测】，让它给你出单词拼写、连词成句或者短语翻译题，超好玩！"),
            tr("开启 AI 小测挑战一次"), QStringLiteral("/ai-practice"), -1, -1),
        tip(tr("🗣️ 勇敢说出来，当个“小老师”"), tr("说一遍，胜过看十遍"),
            tr("把学到的单词或短语，大声读给爸爸妈妈听，或者假装自己是小老师讲给洋娃娃听。你会发现，说出来的单词记得最牢固！"),
            tr("大声读出下一个卡片的英文例句"), QStringLiteral("/study?type=word"), -1, -1),
    };
}
