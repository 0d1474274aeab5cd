#include "views/main_layout.h"

void MainLayoutModel::setChineseMode(const QString &mode)
{
    if (m_chineseMode == mode)
        return;
    m_chineseMode = mode;
    emit labelsChanged();
}

QStringList MainLayoutModel::tabLabels() const
{
    if (m_chineseMode == QLatin1String("hant"))
        return {QStringLiteral("首頁"), QStringLiteral("練習"), QStringLiteral("報告"), QStringLiteral("設置")};
    return {QStringLiteral("首页"), QStringLiteral("练习"), QStringLiteral("报告"), QStringLiteral("设置")};
}
