/*
 * Turns a location such as "/study?type=word" into a screen URL plus start properties, and keeps
 * the stack of open paths with their result callbacks. The navigating methods resolve the
 * location, change the stack and then announce the step through signals; no view is touched here.
 * The stack is changed before a signal goes out, so a handler that reads the location or depth
 * gets the new state. One shared instance serves C++ and QML.
 */
#include "core/router/app_router.h"

#include <QFile>
#include <QJSEngine>
#include <QUrlQuery>

namespace {

struct Route
{
    const char *path;
    const char *screen; // file name below views/, without ".qml"
};

const Route kRoutes[] = {
    {"/", "MainLayout"},
    {"/login", "LoginView"},
    {"/mistakes", "ReviewView"},
    {"/study", "StudyCardView"},
    {"/ai-sparring", "AiSparringView"},
    {"/parent-report", "AiParentReportView"},
    {"/pack-selection", "PackSelectionView"},
    {"/pack-home", "PackHomeView"},
    {"/learning-tips", "LearningTipsView"},
    {"/ai-practice", "AiPracticeView"},
};

QUrl screenUrl(const QString &screen)
{
    return QUrl(QStringLiteral("qrc:/Lumora/views/%1.qml").arg(screen));
}

bool screenExists(const QString &screen)
{
    return QFile::exists(QStringLiteral(":/Lumora/views/%1.qml").arg(screen));
}

// Page results are plain values: a flag, a number or a text.
QJSValue toJsValue(const QVariant &value)
{
    // Integers become doubles, the number type of JavaScript, so they are exact up to 2^53. An
    // invalid QVariant, the default of pop(), reaches the callback as undefined.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QJSValue(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return QJSValue(value.toDouble());
    case QMetaType::QString:
        return QJSValue(value.toString());
    default:
        return value.isValid() ? QJSValue(value.toString()) : QJSValue(QJSValue::UndefinedValue);
    }
}

} // namespace

AppRouter::AppRouter(QObject *parent) : QObject(parent)
{
}

AppRouter &AppRouter::instance()
{
    // Created on first use and never deleted, so it does not depend on the lifetime of a QML
    // engine.
    static AppRouter *router = new AppRouter(nullptr);
    return *router;
}

AppRouter *AppRouter::create(QQmlEngine *, QJSEngine *)
{
    AppRouter *router = &instance();
    // Without this the QML engine would own the singleton and delete it on shutdown, while
    // instance() still hands it out.
    QJSEngine::setObjectOwnership(router, QJSEngine::CppOwnership);
    return router;
}

AppRouter::Page AppRouter::resolve(const QString &location)
{
    const QUrl url(location);
    const QString path = url.path().isEmpty() ? QStringLiteral("/") : url.path();
    const QUrlQuery query(url);
    for (const Route &route : kRoutes) {
        // The whole path must match: "/study" finds its route, "study" or "/study/" ends at the
        // placeholder with notFound set.
        if (path != QLatin1String(route.path))
            continue;
        const QString screen = QString::fromLatin1(route.screen);
        QVariantMap properties;
        if (path == QLatin1String("/study")) {
            const QString type = query.queryItemValue(QStringLiteral("type"));
            properties.insert(QStringLiteral("itemType"), type.isEmpty() ? QStringLiteral("word") : type);
            // One unit of the pack, when the study was opened from its row.
            for (const QString key : {QStringLiteral("unit"), QStringLiteral("category")}) {
                // "/study?unit=3" gives itemType "word" and unit "3"; category is left out of the
                // map altogether, not passed as an empty text.
                if (query.hasQueryItem(key))
                    properties.insert(key, query.queryItemValue(key));
            }
        } else if (path == QLatin1String("/mistakes")) {
            properties.insert(QStringLiteral("initialTab"), 1);
        }
        if (!screenExists(screen)) {
            // A screen of a later release: the placeholder says so instead of failing.
            return {path, screenUrl(QStringLiteral("PlaceholderView")), properties};
        }
        return {path, screenUrl(screen), properties};
    }
    return {path, screenUrl(QStringLiteral("PlaceholderView")), {{QStringLiteral("notFound"), true}}};
}

QVariantMap AppRouter::resolveForQml(const QString &location) const
{
    const Page page = resolve(location);
    return {{QStringLiteral("path"), page.path},
            {QStringLiteral("component"), page.component},
            {QStringLiteral("properties"), page.properties}};
}

QUrl AppRouter::screen(const QString &name) const
{
    return screenUrl(screenExists(name) ? name : QStringLiteral("PlaceholderView"));
}

void AppRouter::announce(Operation operation, const Page &page)
{
    emit navigate(operation, page.component, page.properties);
    emit locationChanged();
}

void AppRouter::start()
{
    if (!m_stack.isEmpty())
        return;
    go(QStringLiteral("/"));
}

void AppRouter::push(const QString &location)
{
    pushForResult(location, QJSValue());
}

void AppRouter::pushForResult(const QString &location, const QJSValue &onResult)
{
    const Page page = resolve(location);
    // The entry keeps the path without its query, so location() answers "/study" for
    // "/study?type=word".
    m_stack.append({page.path, onResult});
    announce(Operation::Push, page);
}

void AppRouter::replace(const QString &location)
{
    const Page page = resolve(location);
    // The replaced page's callback goes with its entry and is not called. On an empty stack this
    // acts as a first page.
    if (m_stack.isEmpty())
        m_stack.append({page.path, QJSValue()});
    else
        m_stack.last() = {page.path, QJSValue()};
    announce(Operation::Replace, page);
}

void AppRouter::go(const QString &location)
{
    const Page page = resolve(location);
    m_stack = {{page.path, QJSValue()}};
    announce(Operation::Go, page);
}

void AppRouter::pop(const QVariant &result)
{
    if (m_stack.size() <= 1)
        return; // the root page stays
    // Taken off as a copy, because the callback below needs it after the entry has left the stack.
    const Entry popped = m_stack.takeLast();
    emit navigate(Operation::Pop, QUrl(), {});
    emit locationChanged();
    // Called last, so a callback that itself pushes a page starts from the finished stack. Pages
    // pushed without a callback hold an undefined value, which is not callable.
    if (popped.onResult.isCallable()) {
        QJSValue callback = popped.onResult;
        callback.call({toJsValue(result)});
    }
}
