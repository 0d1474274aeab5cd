#pragma once

#include "state/pack_manager.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A theme font at another pixel size (0 keeps it) or weight (-1 keeps it). A
// The pack picker: one card per pack with its counts, the current one marked.
// Everything shown follows from the pack state and the script.
class PackSelectionViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PackManager *manager READ manager WRITE setManager NOTIFY managerChanged)
    Q_PROPERTY(ChineseScripts::Script chineseScript READ chineseScript WRITE setChineseScript NOTIFY textsChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack WRITE setCanGoBack NOTIFY backActionChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY packsChanged)
    Q_PROPERTY(QVariantList packs READ packs NOTIFY packsChanged)
    Q_PROPERTY(BackAction backAction READ backAction NOTIFY backActionChanged)
    Q_PROPERTY(QString titleText READ titleText NOTIFY textsChanged)
    Q_PROPERTY(QString headingText READ headingText NOTIFY textsChanged)
    Q_PROPERTY(QString subheadingText READ subheadingText CONSTANT)
    Q_PROPERTY(QString currentBadgeText READ currentBadgeText NOTIFY textsChanged)

public:
    // What the title bar's back arrow does, if there is one.
    enum BackAction { NoBack, PopBack, HomeBack };
    Q_ENUM(BackAction)

    explicit PackSelectionViewModel(QObject *parent = nullptr);

    // The screen's simplified → traditional table; other texts and modes pass through.
    static QString translate(const QString &text, ChineseScript script);
    // One stat tag per count worth showing: words always, phrases and sentences when present.
    static QVariantList statTags(const LearningPack &pack, ChineseScript script);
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

    QString titleText() const { return translate(QStringLiteral("选择学习包"), m_script); }
    QString headingText() const { return translate(QStringLiteral("开始你的英语之旅"), m_script); }
    QString subheadingText() const;
    QString currentBadgeText() const { return translate(QStringLiteral("当前选择"), m_script); }

    // Makes the pack current (also the one that already is); `chosen` then
    // asks for the main layout. In the home tab the picker is gone by then,
    // and the tab shows the new pack's home by itself.
    Q_INVOKABLE void choose(const QString &packId);
signals:
    void managerChanged();
    void textsChanged();
    void packsChanged();
    void backActionChanged();
    void chosen();

private:
    QPointer<PackManager> m_manager;
    ChineseScript m_script = ChineseScript::Simplified;
    bool m_canGoBack = false;
};
