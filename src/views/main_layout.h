/*
 * Gives QML the tab labels as a value derived from one stored script, so a single signal covers
 * both properties and no second copy of the labels has to be kept in step.
 */
#pragma once

#include "data/records/enums.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The bottom bar's labels in the chosen script.
class MainLayoutModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChineseScripts::Script chineseScript READ chineseScript WRITE setChineseScript NOTIFY labelsChanged)
    Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY labelsChanged)

public:
    using QObject::QObject;

    ChineseScript chineseScript() const { return m_script; }
    void setChineseScript(ChineseScript script);
    QStringList tabLabels() const;

signals:
    void labelsChanged();

private:
    ChineseScript m_script = ChineseScript::Simplified;
};
