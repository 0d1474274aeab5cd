#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The bottom bar's labels in the chosen script.
class MainLayoutModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString chineseMode READ chineseMode WRITE setChineseMode NOTIFY labelsChanged)
    Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY labelsChanged)

public:
    using QObject::QObject;

    QString chineseMode() const { return m_chineseMode; }
    void setChineseMode(const QString &mode);
    QStringList tabLabels() const;

signals:
    void labelsChanged();

private:
    QString m_chineseMode = QStringLiteral("hans");
};
