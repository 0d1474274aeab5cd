#include "core/i18n/chinese_converter.h"
#include "core/theme/fonts.h"

#include <QQmlEngine>
#include <QStandardPaths>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(LumoraPlugin)

// Tells the tests whether a shown text holds a character that exists only in
// simplified script. Character by character: a phrase such as 定制 is written
// either way, while 导 or 这 never appear in traditional text.
class ScriptProbe : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    Q_INVOKABLE bool isTraditional(const QString &text) const
    {
        for (const char32_t c : text.toUcs4()) {
            const QString one = QString::fromUcs4(&c, 1);
            if (ChineseConverter::instance().toTraditional(one) != one)
                return false;
        }
        return true;
    }
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        // Settings and the database go to throw-away test locations.
        QStandardPaths::setTestModeEnabled(true);
        Fonts::install();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        qmlRegisterSingletonType<ScriptProbe>("LumoraTest", 1, 0, "ScriptProbe",
                                              [](QQmlEngine *, QJSEngine *) { return new ScriptProbe; });
    }
};

QUICK_TEST_MAIN_WITH_SETUP(lumora, Setup)

#include "tst_qml.moc"
