/*
 * Checks that a change of Chinese script reaches QML and C++ texts together. Two tests go through
 * an AppContext, where the setting drives the TranslationManager; the rest use the manager or a
 * translator directly. Engines are registered with addEngine() so that their qsTr() bindings are
 * evaluated again after a switch. The translation applies to the whole application, which all
 * tests here share, so it has to be gone when a test ends.
 */
#include "core/i18n/translation_manager.h"
#include "core/notification_service/notification_service.h"
#include "fakes/fake_platform.h"
#include "state/app_context.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

// tests/fixtures/probe_zh_Hant.ts: "设置" → "設置" in the context "Probe".
const QString kProbeTranslation = QStringLiteral(":/probe/probe_zh_Hant.qm");

// A text as C++ code shows it.
QString cppText()
{
    // The context must be "Probe" here too: qsTr() takes its context from the QML file's base
    // name, and both lookups have to hit the same entry.
    return QCoreApplication::translate("Probe", "设置");
}

// A qsTr() binding of a QML file named Probe.qml.
std::unique_ptr<QObject> createLabel(QQmlEngine &engine)
{
    QQmlComponent component(&engine);
    // The text is compiled as given; the URL serves to give it the file name Probe.qml, and with
    // it the translation context.
    component.setData("import QtQml\nQtObject { property string text: qsTr(\"设置\") }",
                      QUrl(QStringLiteral("qrc:/probe/Probe.qml")));
    // create() returns null on an error and otherwise hands the object to the caller. The engine
    // has to outlive it, so the tests declare the engine first.
    std::unique_ptr<QObject> label(component.create());
    if (!label)
        qWarning() << component.errors();
    return label;
}

// Owns the stores and the reminder service that AppContext receives as bare pointers. Declare it
// before the context, so that it is destroyed after it.
struct Harness
{
    MemoryPreferenceStore preferences;
    MemorySecretStore secrets;
    NotificationService reminders{std::make_unique<RecordingScheduler>()};

    std::unique_ptr<AppContext> start()
    {
        return std::make_unique<AppContext>(AppContext::Dependencies{.preferences = &preferences,
                                                                     .secrets = &secrets,
                                                                     .reminders = &reminders,
                                                                     .translationFile = kProbeTranslation});
    }
};

} // namespace

class TestTranslationManager : public QObject
{
    Q_OBJECT

private slots:
    void switchingTheSettingFlipsQmlAndCppTexts()
    {
        Harness h;
        auto context = h.start();
        QQmlEngine engine;
        context->translations()->addEngine(&engine);
        auto label = createLabel(engine);
        QVERIFY(label);
        // A screen that re-reads its texts when the settings change.
        QString seenOnChange;
        // This runs inside updateChineseScript(), so it records whether both texts have already
        // switched by the time the change is announced. A switch made after the signal would leave
        // the old text here.
        connect(context->settings(), &SettingsManager::stateChanged, this,
                [&] { seenOnChange = cppText() + "|" + label->property("text").toString(); });
        QCOMPARE(label->property("text").toString(), "设置");
        // A screen bound to the setting in QML: QML bindings hear a change before C++ connections do.
        engine.rootContext()->setContextProperty(QStringLiteral("holder"), context->settings());
        QQmlComponent boundComponent(&engine);
        // "seen" is assigned in a handler and is not a binding, so evaluating bindings again later
        // cannot repair it. It keeps the text that was in place at the moment the script changed.
        boundComponent.setData("import QtQml\nQtObject { property int script: holder.state.chineseScript\n"
                               "property string seen\nonScriptChanged: seen = qsTr(\"设置\") }",
                               QUrl(QStringLiteral("qrc:/probe/Probe.qml")));
        std::unique_ptr<QObject> bound(boundComponent.create());
        QVERIFY2(bound, qPrintable(boundComponent.errorString()));

        // Neighbouring steps differ, because onScriptChanged does not run for an unchanged value.
        // Going back to Traditional shows that the translation can be put in place a second time.
        const QList<std::pair<ChineseScript, QString>> steps{{ChineseScript::Traditional, "設置"},
                                                             {ChineseScript::Simplified, "设置"},
                                                             {ChineseScript::Traditional, "設置"}};
        for (const auto &[script, expected] : steps) {
            context->settings()->updateChineseScript(script);
            QCOMPARE(label->property("text").toString(), expected);
            QCOMPARE(cppText(), expected);
            QCOMPARE(seenOnChange, expected + "|" + expected);
            QCOMPARE(bound->property("seen").toString(), expected);
        }
    }

    void savedScriptIsInPlaceBeforeTheFirstScreen()
    {
        Harness h;
        // Has to be stored before start(), since the test expects the script to be in place as
        // soon as the context exists.
        h.preferences.setString(QStringLiteral("setting_chinese"), QStringLiteral("hant"));
        auto context = h.start();
        QVERIFY(context->translations()->isTraditional());
        QCOMPARE(cppText(), "設置");
        QQmlEngine engine;
        context->translations()->addEngine(&engine);
        auto label = createLabel(engine);
        QCOMPARE(label->property("text").toString(), "設置");

        // The translation leaves with its container.
        label.reset();
        context.reset();
        QCOMPARE(cppText(), "设置");
    }

    void enginesThatAreGoneAreSkipped()
    {
        TranslationManager translations(kProbeTranslation);
        {
            // This engine is destroyed at the end of the block while the manager is still in use,
            // so setScript() below must cope with an entry whose engine has gone.
            QQmlEngine gone;
            translations.addEngine(&gone);
        }
        QQmlEngine engine;
        translations.addEngine(&engine);
        // Created while the text is still simplified, so only a refresh of the living engine can
        // change it.
        auto label = createLabel(engine);
        translations.setScript(ChineseScript::Traditional);
        QCOMPARE(label->property("text").toString(), "設置");
    }

    void missingTranslationKeepsSimplified()
    {
        TranslationManager translations(QStringLiteral(":/probe/none.qm"));
        // Must come before setScript(): it swallows the expected warning, and the test fails if
        // that warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot load the traditional-script translation"));
        translations.setScript(ChineseScript::Traditional);
        // isTraditional() tells what is really in place, not what was asked for.
        QVERIFY(!translations.isTraditional());
        QCOMPARE(cppText(), "设置");
    }

    void appTranslationIsCompiledIn()
    {
        QTranslator translator;
        // The file is only loaded, never installed, so the texts of the application stay as they
        // are.
        QVERIFY(translator.load(TranslationManager::kTraditionalFile));
        QCOMPARE(translator.language(), "zh_TW");
    }
};

QTEST_MAIN(TestTranslationManager)
#include "tst_translation_manager.moc"
