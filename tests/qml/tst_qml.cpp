#include "core/theme/fonts.h"

#include <QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(LumoraPlugin)

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable() { Fonts::install(); }
    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/")); }
};

QUICK_TEST_MAIN_WITH_SETUP(lumora, Setup)

#include "tst_qml.moc"
