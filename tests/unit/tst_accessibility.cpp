#include "core/router/app_router.h"
#include "core/theme/fonts.h"
#include "state/app_context.h"

#include <QAccessible>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(LumoraPlugin)

// Walks what a screen reader sees of every screen and finds each control that
// has no name to be read out.
class TestAccessibility : public QObject
{
    Q_OBJECT

    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;

    static bool isControl(QAccessible::Role role)
    {
        switch (role) {
        case QAccessible::Button:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::PageTab:
        case QAccessible::MenuItem:
        case QAccessible::Slider:
        case QAccessible::SpinBox:
        case QAccessible::EditableText:
        case QAccessible::Link:
        case QAccessible::ListItem:
            return true;
        default:
            return false;
        }
    }

    static QString describe(QAccessibleInterface *iface)
    {
        QObject *object = iface->object();
        QStringList path;
        for (QObject *o = object; o && path.size() < 4; o = o->parent()) {
            const QString name = o->objectName();
            path << (name.isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : name);
        }
        return QStringLiteral("role %1 at %2").arg(int(iface->role())).arg(path.join(QStringLiteral(" < ")));
    }

    // The name a screen reader gets: the one set in QML, or the one Qt Quick
    // Controls give by themselves once a reader is running (a button's text, a
    // field's placeholder). Headless, the platform never reports a running
    // reader, so those implicit names are read from the same properties here.
    static QString spokenName(QAccessibleInterface *iface)
    {
        const QString name = iface->text(QAccessible::Name).trimmed();
        const QObject *object = iface->object();
        if (!name.isEmpty() || !object)
            return name;
        if (object->inherits("QQuickAbstractButton"))
            return object->property("text").toString().trimmed();
        if (object->inherits("QQuickTextField") || object->inherits("QQuickTextArea"))
            return object->property("placeholderText").toString().trimmed();
        return name;
    }

    static void collect(QAccessibleInterface *iface, QStringList &nameless, int &controls, int depth = 0)
    {
        if (!iface || depth > 100 || iface->state().invisible)
            return;
        const QObject *object = iface->object();
        // Pages and swipe views are containers the reader names from their content.
        const bool container = object && (object->inherits("QQuickPage") || object->inherits("QQuickContainer"));
        // Whatever Tab stops at is a control too, whatever role its style gives it.
        const QVariant policy = object ? object->property("focusPolicy") : QVariant();
        const bool tabStop = object && (policy.isValid() ? (policy.toInt() & Qt::TabFocus) != 0
                                                         : object->property("activeFocusOnTab").toBool());
        if ((isControl(iface->role()) || tabStop) && !container) {
            ++controls;
            if (spokenName(iface).isEmpty())
                nameless << describe(iface);
        }
        for (int i = 0; i < iface->childCount(); ++i)
            collect(iface->child(i), nameless, controls, depth + 1);
    }

    // The nameless controls of what the window shows now; fails on none seen at all.
    QStringList namelessNow()
    {
        // As when a screen reader starts while the app runs: every control
        // built so far sets up its accessible role and name now.
        QAccessible::setActive(true);
        QStringList nameless;
        int controls = 0;
        collect(QAccessible::queryAccessibleInterface(m_window), nameless, controls);
        if (controls == 0)
            nameless << QStringLiteral("no control reached at all");
        return nameless;
    }

    // Pages push with a short transition; the walk starts once it is over.
    void settle()
    {
        QObject *pages = m_window->findChild<QObject *>(QStringLiteral("pages"));
        QCoreApplication::processEvents();
        QTRY_VERIFY_WITH_TIMEOUT(pages && !pages->property("busy").toBool(), 10000);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QQuickStyle::setStyle(QStringLiteral("Material"));
        Fonts::install();
        m_engine = new QQmlApplicationEngine(this);
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        m_engine->load(QUrl(QStringLiteral("qrc:/Lumora/views/Main.qml")));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        QVERIFY(m_window);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QTRY_VERIFY_WITH_TIMEOUT(!AppContext::instance().pack()->state().isLoading, 30000);
    }

    void cleanupTestCase()
    {
        delete m_engine;
    }

    void tabs_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("home") << 0;
        QTest::newRow("practice") << 1;
        QTest::newRow("report") << 2;
        QTest::newRow("settings") << 3;
    }
    void tabs()
    {
        QFETCH(int, tab);
        AppRouter::instance().go(QStringLiteral("/"));
        AppContext::instance().setActiveTab(tab);
        settle();
        const QStringList nameless = namelessNow();
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QLatin1Char('\n'))));
    }

    void screens_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("pack home") << QStringLiteral("/pack-home");
        QTest::newRow("pack selection") << QStringLiteral("/pack-selection");
        QTest::newRow("study cards") << QStringLiteral("/study?type=word");
        QTest::newRow("mistakes") << QStringLiteral("/mistakes");
        QTest::newRow("learning tips") << QStringLiteral("/learning-tips");
        QTest::newRow("login") << QStringLiteral("/login");
        QTest::newRow("AI practice") << QStringLiteral("/ai-practice");
        QTest::newRow("parent report") << QStringLiteral("/parent-report");
        QTest::newRow("tutor chat") << QStringLiteral("/ai-sparring");
    }
    void screens()
    {
        QFETCH(QString, location);
        AppRouter::instance().go(QStringLiteral("/"));
        settle();
        AppRouter::instance().push(location);
        settle();
        const QStringList nameless = namelessNow();
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QLatin1Char('\n'))));
    }

    void settingsDialogs_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("limit") << QStringLiteral("limitDialog");
        QTest::newRow("name") << QStringLiteral("nameDialog");
        QTest::newRow("time") << QStringLiteral("timeDialog");
    }
    void settingsDialogs()
    {
        QFETCH(QString, dialog);
        AppRouter::instance().go(QStringLiteral("/"));
        AppContext::instance().setActiveTab(3);
        settle();
        // From the page on show: the one "/" replaced may still wait for its deletion.
        auto *pages = m_window->findChild<QObject *>(QStringLiteral("pages"));
        auto *page = pages->property("currentItem").value<QObject *>();
        QVERIFY(page);
        QPointer<QObject> popup = page->findChild<QObject *>(dialog);
        QVERIFY(popup);
        QMetaObject::invokeMethod(popup, "open");
        QTRY_VERIFY(popup->property("opened").toBool()); // the fade-in is over
        const QStringList nameless = namelessNow();
        QMetaObject::invokeMethod(popup, "close");
        QTRY_VERIFY(!popup->property("visible").toBool());
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestAccessibility)

#include "tst_accessibility.moc"
