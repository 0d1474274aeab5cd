/*
 * Keeps the bottom bar's script and builds its four labels on each read; setting the same script
 * again emits nothing.
 */
#include "views/main_layout.h"

void MainLayoutModel::setChineseScript(ChineseScript script)
{
    if (m_script == script)
        return;
    m_script = script;
    emit labelsChanged();
}

QStringList MainLayoutModel::tabLabels() const
{
    if (m_script == ChineseScript::Traditional)
        return {QStringLiteral("首頁"), QStringLiteral("練習"), QStringLiteral("報告"), QStringLiteral("設置")};
    return {QStringLiteral("首页"), QStringLiteral("练习"), QStringLiteral("报告"), QStringLiteral("设置")};
}
