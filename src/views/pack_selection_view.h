#pragma once

#include "state/pack_manager.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The pack picker: one card per pack with its counts, the current one marked.
// Everything shown follows from the pack state and the script.
class PackSelectionViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PackManager *manager READ manager WRITE setManager NOTIFY managerChanged)
    Q_PROPERTY(ChineseScripts::Script chineseScript READ chineseScript WRITE setChineseScript NOTIFY chineseScriptChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack WRITE setCanGoBack NOTIFY backActionChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY packsChanged)
    Q_PROPERTY(QVariantList packs READ packs NOTIFY packsChanged)
    Q_PROPERTY(BackAction backAction READ backAction NOTIFY backActionChanged)

public:
    // What the title bar's back arrow does, if there is one.
    enum BackAction { NoBack, PopBack, HomeBack };
    Q_ENUM(BackAction)

    explicit PackSelectionViewModel(QObject *parent = nullptr);

    // One stat tag per count worth showing: words always, phrases and sentences when present.
    static QVariantList statTags(const LearningPack &pack);
    static BackAction backActionFor(bool canGoBack, bool hasCurrentPack);

    PackManager *manager() const { return m_manager; }
    void setManager(PackManager *manager);
    ChineseScript chineseScript() const { return m_script; }
    void setChineseScript(ChineseScript script);
    bool canGoBack() const { return m_canGoBack; }
    void setCanGoBack(bool canGoBack);

    bool isLoading() const;
    QVariantList packs() const;
    BackAction backAction() const;

    // Makes the pack current (also the one that already is); `chosen` then
    // asks for the main layout. In the home tab the picker is gone by then,
    // and the tab shows the new pack's home by itself.
    Q_INVOKABLE void choose(const QString &packId);
signals:
    void managerChanged();
    void chineseScriptChanged();
    void packsChanged();
    void backActionChanged();
    void chosen();

private:
    QPointer<PackManager> m_manager;
    ChineseScript m_script = ChineseScript::Simplified;
    bool m_canGoBack = false;
};
