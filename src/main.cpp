#include "core/log.h"
#include "core/platform/renderer_choice.h"
#include "core/platform/single_instance.h"
#include "core/theme/fonts.h"
#include "state/app_context.h"
#include "views/window_placement.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>
#include <QStandardPaths>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(LumoraPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Lumora"));
    QGuiApplication::setApplicationName(QStringLiteral("lumora"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("澜朵英语"));
    QGuiApplication::setApplicationVersion(QStringLiteral(LUMORA_VERSION));
    // The installed .desktop file's name: the desktop finds the icon and the
    // launcher entry of the running window by it.
    QGuiApplication::setDesktopFileName(QStringLiteral(LUMORA_APP_ID));
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/" LUMORA_APP_ID ".png").arg(size));
    QGuiApplication::setWindowIcon(icon);

    // A second start on the same data folder shows the running window instead.
    SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (instance.claim() == SingleInstance::Role::Secondary) {
        if (!instance.reachedPrimary()) {
            qCWarning(lcApp) << "Another lumora holds the data folder and does not answer";
            fprintf(stderr, "%s\n", qPrintable(QCoreApplication::translate("main", "澜朵英语已经在运行。")));
            return 1;
        }
        return 0;
    }

    qCInfo(lcApp).noquote() << "Renderer:" << RendererChoice::apply();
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
    // The first frame fits the free area of the screen it opens on (the saved
    // one when it is still there), so the tab bar is never below the screen's edge.
    const auto saved = WindowPlacement::load(AppContext::instance().preferences());
    QScreen *screen = saved ? QGuiApplication::screenAt(saved->geometry.center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        const QRect frame =
            WindowPlacement::initialGeometry(saved ? std::optional(saved->geometry) : std::nullopt, available);
        const QSize least = WindowPlacement::minimumFor(available);
        engine.setInitialProperties({{QStringLiteral("x"), frame.x()},
                                     {QStringLiteral("y"), frame.y()},
                                     {QStringLiteral("width"), frame.width()},
                                     {QStringLiteral("height"), frame.height()},
                                     {QStringLiteral("minimumWidth"), least.width()},
                                     {QStringLiteral("minimumHeight"), least.height()}});
    }
    engine.load(QUrl(QStringLiteral("qrc:/Lumora/views/Main.qml")));
    if (auto *window = engine.rootObjects().isEmpty() ? nullptr
                                                      : qobject_cast<QQuickWindow *>(engine.rootObjects().first())) {
        new WindowKeeper(window, AppContext::instance().preferences(), window);
        if (saved && saved->maximized)
            window->showMaximized();
        // The title bar and borders are known once the desktop has framed the
        // window: the first frame on screen pulls the whole of it into view.
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [window] {
                if (window->windowStates() != Qt::WindowNoState || !window->screen())
                    return;
                const QRect fitted = WindowPlacement::fitWithDecoration(
                    window->geometry(), window->frameMargins(), window->screen()->availableGeometry());
                if (fitted != window->geometry())
                    window->setGeometry(fitted);
            },
            Qt::SingleShotConnection);
    }
    QObject::connect(&instance, &SingleInstance::activationRequested, &engine, [&engine] {
        const auto roots = engine.rootObjects();
        if (auto *window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first())) {
            if (window->windowStates() & Qt::WindowMinimized)
                window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
            window->show();
            window->raise();
            window->requestActivate();
        }
    });
    return app.exec();
}
