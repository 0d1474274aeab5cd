#include "core/i18n/chinese_converter.h"
#include "core/theme/fonts.h"

#include <QFile>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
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

// Files the tests hand to the screens' file dialogs, in a folder removed at the end.
class TestFiles : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    Q_INVOKABLE QUrl url(const QString &name) const { return QUrl::fromLocalFile(m_dir.filePath(name)); }
    Q_INVOKABLE bool exists(const QUrl &file) const { return QFile::exists(file.toLocalFile()); }
    Q_INVOKABLE bool write(const QUrl &file, const QString &text) const
    {
        QFile out(file.toLocalFile());
        return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(text.toUtf8()) >= 0;
    }

private:
    QTemporaryDir m_dir;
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
        qmlRegisterSingletonType<TestFiles>("LumoraTest", 1, 0, "TestFiles",
                                            [](QQmlEngine *, QJSEngine *) { return new TestFiles; });
    }
};

QUICK_TEST_MAIN_WITH_SETUP(lumora, Setup)

#include "tst_qml.moc"
