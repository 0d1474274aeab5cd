#include "core/log.h"
#include "core/theme/fonts.h"
#include "state/app_context.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(LumoraPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Lumora"));
    QGuiApplication::setApplicationName(QStringLiteral("lumora"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("澜朵英语"));
    QGuiApplication::setApplicationVersion(QStringLiteral(LUMORA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("lumora"));

    QQuickStyle::setStyle(QStringLiteral("Material"));
    Fonts::install();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // The saved script's translation is in place before the first screen is built.
    AppContext::instance().translations()->addEngine(&engine);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] {
            qCCritical(lcApp) << "The main window could not be created";
            QCoreApplication::exit(1);
        },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Lumora/views/Main.qml")));
    return app.exec();
}
