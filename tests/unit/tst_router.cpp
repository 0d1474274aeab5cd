/*
 * Checks how an address becomes a page and how the router keeps its stack of pages. The
 * table-driven resolve test calls the static lookup and compares the path and one property per
 * row, so each row stays independent of the others. The remaining tests build a router, start it
 * first, then watch its depth, location, navigate signals and the callback that receives a page's
 * result.
 */
#include "core/router/app_router.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <QTest>

class TestRouter : public QObject
{
    Q_OBJECT

private slots:
    void resolve_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("study without type") << "/study" << "/study" << "itemType" << QVariant("word");
        QTest::newRow("study sentences") << "/study?type=sentence" << "/study" << "itemType" << QVariant("sentence");
        QTest::newRow("study phrases") << "/study?type=phrase" << "/study" << "itemType" << QVariant("phrase");
        QTest::newRow("study a unit") << "/study?type=word&unit=3" << "/study" << "unit" << QVariant("3");
        QTest::newRow("study a category") << "/study?type=word&category=op" << "/study" << "category"
                                          << QVariant("op");
        // Expects an invalid QVariant, which is what a lookup gives when the address sets no such
        // property.
        QTest::newRow("no unit named") << "/study?type=word" << "/study" << "unit" << QVariant();
        QTest::newRow("mistakes opens the book tab") << "/mistakes" << "/mistakes" << "initialTab" << QVariant(1);
        QTest::newRow("unknown address") << "/no-such-page" << "/no-such-page" << "notFound" << QVariant(true);
    }
    void resolve()
    {
        QFETCH(QString, location);
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        const AppRouter::Page page = AppRouter::resolve(location);
        QTEST(page.path, "path");
        QCOMPARE(page.properties.value(property), value);
    }

    void rootIsTheTabLayout()
    {
        QCOMPARE(AppRouter::resolve("/").component, QUrl("qrc:/Lumora/views/MainLayout.qml"));
        QCOMPARE(AppRouter::resolve("").component, QUrl("qrc:/Lumora/views/MainLayout.qml"));
    }

    void stackOperations()
    {
        AppRouter router(nullptr);
        // Has to listen before start(), because the first navigation is one of the five counted
        // below.
        QSignalSpy navigations(&router, &AppRouter::navigate);
        router.start();
        router.start(); // only once
        QCOMPARE(router.depth(), 1);
        router.push("/pack-selection");
        router.push("/study?type=word");
        QCOMPARE(router.location(), "/study");
        // Swaps the top page, so the depth stays at 3.
        router.replace("/pack-home");
        QCOMPARE(router.depth(), 3);
        QCOMPARE(router.location(), "/pack-home");
        // Drops the whole stack: depth falls from 3 to 1.
        router.go("/pack-selection");
        QCOMPARE(router.depth(), 1);
        router.pop(); // the root page stays
        QCOMPARE(router.depth(), 1);
        // One signal each for start, two pushes, replace and go; the second start and the pop at
        // the root add none, so index 4 is the go.
        QCOMPARE(navigations.size(), 5);
        QCOMPARE(navigations.at(4).at(0).value<AppRouter::Operation>(), AppRouter::Operation::Go);
    }

    void pushedPageHandsBackAResult()
    {
        QJSEngine engine;
        AppRouter router(nullptr);
        router.start();
        engine.globalObject().setProperty("received", QJSValue("nothing"));
        // Writes to a global, which lets the test read back what the callback was given.
        const QJSValue callback = engine.evaluate("(function (result) { received = result })");
        router.pushForResult("/login", callback);
        router.pop(true);
        QCOMPARE(engine.globalObject().property("received").toBool(), true);
        QCOMPARE(router.depth(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRouter)
#include "tst_router.moc"
