#pragma once

#include "data/records/enums.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The six study tips and what their buttons lead to.
class LearningTipsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY userNameChanged)
    // The interface script; the texts are read again when it changes.
    Q_PROPERTY(ChineseScripts::Script script READ script WRITE setScript NOTIFY scriptChanged)
    Q_PROPERTY(QString greeting READ greeting NOTIFY greetingChanged)
    Q_PROPERTY(QVariantList tips READ tips NOTIFY scriptChanged)

public:
    explicit LearningTipsViewModel(QObject *parent = nullptr);

    QString userName() const { return m_userName; }
    void setUserName(const QString &name);
    ChineseScript script() const { return m_script; }
    void setScript(ChineseScript script);
    QString greeting() const;
    // Each tip: title, subtitle, body, action, and where its button goes —
    // `route` (replaces the page) or `activeTab` / `reviewTab` (then back to "/"; -1 leaves a tab alone).
    static QVariantList tips();

signals:
    void userNameChanged();
    void scriptChanged();
    void greetingChanged();

private:
    QString m_userName;
    ChineseScript m_script = ChineseScript::Simplified;
};
