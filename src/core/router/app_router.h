#pragma once

#include <QJSValue>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The route table and the navigation stack. Screens navigate by path
// ("/study?type=word"); the window's StackView carries out what this object
// announces, so the rules (which screen, which parameters, the result of a
// pushed page) live here where tests reach them.
class AppRouter : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Router)
    QML_SINGLETON
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)
    Q_PROPERTY(int depth READ depth NOTIFY locationChanged)

public:
    enum class Operation { Push, Replace, Go, Pop };
    Q_ENUM(Operation)

    // A resolved location: the screen to build and what it is given.
    struct Page
    {
        QString path;
        QUrl component;
        QVariantMap properties;
    };

    // No default: QML would build its own instance instead of calling create().
    explicit AppRouter(QObject *parent);

    static AppRouter &instance();
    static AppRouter *create(QQmlEngine *, QJSEngine *);

    static Page resolve(const QString &location);
    Q_INVOKABLE QVariantMap resolveForQml(const QString &location) const;
    // A screen's file, or the placeholder while that screen is not part of the app yet.
    Q_INVOKABLE QUrl screen(const QString &name) const;

    QString location() const { return m_stack.isEmpty() ? QString() : m_stack.last().path; }
    int depth() const { return int(m_stack.size()); }

    Q_INVOKABLE void push(const QString &location);
    // Pushes a page; `onResult` is called with what the page passes to pop().
    Q_INVOKABLE void pushForResult(const QString &location, const QJSValue &onResult);
    Q_INVOKABLE void replace(const QString &location);
    Q_INVOKABLE void go(const QString &location);
    Q_INVOKABLE void pop(const QVariant &result = QVariant());

    // Starts at the initial location "/" (called once by the window).
    Q_INVOKABLE void start();

signals:
    // What the StackView does: push, replace the top, replace everything, or pop.
    void navigate(AppRouter::Operation operation, const QUrl &component, const QVariantMap &properties);
    void locationChanged();

private:
    struct Entry
    {
        QString path;
        QJSValue onResult;
    };

    void announce(Operation operation, const Page &page);

    QList<Entry> m_stack;
};
