#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTranslator>

#include "data/records/enums.h"

class QQmlEngine;

// Simplified Chinese is the source text; the traditional script is a Qt
// translation, installed while the learner's setting asks for it.
class TranslationManager : public QObject
{
    Q_OBJECT

public:
    // Built from i18n/lumora_zh_Hant.ts and compiled into the binary.
    static inline const QString kTraditionalFile = QStringLiteral(":/i18n/lumora_zh_Hant.qm");

    explicit TranslationManager(const QString &traditionalFile = kTraditionalFile, QObject *parent = nullptr);

    // Traditional installs the translation, simplified removes it.
    // Synchronous: when this returns, tr() and every qsTr() binding of the
    // added engines already give the new script.
    void setScript(ChineseScript script);
    bool isTraditional() const { return m_installed; }

    // An engine whose qsTr() bindings follow the switch, for as long as it lives.
    void addEngine(QQmlEngine *engine);

private:
    void retranslateEngines();

    QString m_file;
    QTranslator m_translator; // leaves the application by itself when destroyed
    bool m_loadTried = false;
    bool m_loaded = false;
    bool m_installed = false;
    QList<QPointer<QQmlEngine>> m_engines;
};
