/*
 * Defines the logging categories that the code logs to, by area.
 */
#include "core/log.h"

Q_LOGGING_CATEGORY(lcApp, "lumora.app")
Q_LOGGING_CATEGORY(lcDb, "lumora.db")
Q_LOGGING_CATEGORY(lcTheme, "lumora.theme")
Q_LOGGING_CATEGORY(lcAi, "lumora.ai")
Q_LOGGING_CATEGORY(lcI18n, "lumora.i18n")
Q_LOGGING_CATEGORY(lcSync, "lumora.sync")
