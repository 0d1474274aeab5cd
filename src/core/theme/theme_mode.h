/*
 * Declares the light, dark and system modes for C++ and QML.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ThemeModes {
Q_NAMESPACE
QML_NAMED_ELEMENT(ThemeMode)
enum class Mode { Light, Dark, System };
Q_ENUM_NS(Mode)
} // namespace ThemeModes
using ThemeMode = ThemeModes::Mode;
