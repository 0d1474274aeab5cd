#pragma once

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
    Q_PROPERTY(QString greeting READ greeting NOTIFY userNameChanged)
    Q_PROPERTY(QVariantList tips READ tips CONSTANT)

public:
    explicit LearningTipsViewModel(QObject *parent = nullptr);

    QString userName() const { return m_userName; }
    void setUserName(const QString &name);
    QString greeting() const;
    // Each tip: title, subtitle, body, action, and where its button goes —
    // `route` (replaces the page) or `activeTab` / `reviewTab` (then back to "/"; -1 leaves a tab alone).
    static QVariantList tips();

signals:
    void userNameChanged();

private:
    QString m_userName;
};
