#include "core/i18n/chinese_converter.h"
#include "core/theme/fonts.h"
#include "fakes/stand_in_http.h"
#include "state/app_settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

// An AI teacher on 127.0.0.1 for the screens that ask one: settings() gives the
// settings that reach it, reply() sets what it answers from then on.
class StandInAi : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int requestCount READ requestCount)

public:
    using QObject::QObject;
    int requestCount() const { return int(m_server.requests.size()); }
    Q_INVOKABLE void reply(int status, const QString &text)
    {
        const QJsonObject message{{"content", text}};
        m_server.fallback = {status, QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{{"message", message}}}}})
                                         .toJson(QJsonDocument::Compact)};
    }
    Q_INVOKABLE AppSettings settings(int status, const QString &text)
    {
        reply(status, text);
        AppSettings settings;
        settings.aiEnabled = true;
        settings.apiKey = QStringLiteral("k");
        settings.userName = QStringLiteral("小明");
        settings.baseUrl = m_server.endpoint().toString() + QStringLiteral("/v1");
        return settings;
    }

private:
    StandInHttpServer m_server;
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
        qmlRegisterSingletonType<StandInAi>("LumoraTest", 1, 0, "StandInAi",
                                            [](QQmlEngine *, QJSEngine *) { return new StandInAi; });
        qmlRegisterSingletonType<TestFiles>("LumoraTest", 1, 0, "TestFiles",
                                            [](QQmlEngine *, QJSEngine *) { return new TestFiles; });
    }
};

QUICK_TEST_MAIN_WITH_SETUP(lumora, Setup)

#include "tst_qml.moc"
