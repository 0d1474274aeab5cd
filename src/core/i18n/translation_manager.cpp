/*
 * Switches the interface between simplified source text and the traditional translation. setScript
 * loads the translator at most once, installs or removes it, then has the registered engines
 * re-evaluate their bindings. m_installed records what is really in effect, so a failed load
 * leaves it false.
 */
#include "core/i18n/translation_manager.h"

#include "core/log.h"

#include <QCoreApplication>
#include <QQmlEngine>

TranslationManager::TranslationManager(const QString &traditionalFile, QObject *parent)
    : QObject(parent), m_file(traditionalFile)
{
}

void TranslationManager::setScript(ChineseScript script)
{
    const bool traditional = script == ChineseScript::Traditional;
    if (traditional == m_installed)
        return;
    if (traditional) {
        // Read on first use: a learner who never switches never pays for it.
        if (!m_loadTried) {
            // Set before the load, so a missing file is tried and logged once; later requests stop
            // at the m_loaded check.
            m_loadTried = true;
            m_loaded = m_translator.load(m_file);
            if (!m_loaded)
                qCWarning(lcApp) << "Cannot load the traditional-script translation" << m_file
                                 << "- the interface stays simplified";
        }
        if (!m_loaded)
            return;
        QCoreApplication::installTranslator(&m_translator);
    } else {
        QCoreApplication::removeTranslator(&m_translator);
    }
    m_installed = traditional;
    retranslateEngines();
}

void TranslationManager::addEngine(QQmlEngine *engine)
{
    if (!engine || m_engines.contains(engine))
        return;
    m_engines.append(engine);
}

void TranslationManager::retranslateEngines()
{
    // A destroyed engine leaves a null QPointer, which must go before the loop dereferences the
    // entries.
    m_engines.removeIf([](const QPointer<QQmlEngine> &engine) { return engine.isNull(); });
    for (const QPointer<QQmlEngine> &engine : std::as_const(m_engines))
        engine->retranslate();
}
