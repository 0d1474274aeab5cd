/*
 * Turns simplified Chinese into the traditional script through one OpenCC handle, opened in the
 * constructor and closed in the destructor. Both inScript overloads reach the shared instance only
 * when the traditional script is asked for and no ready text exists. toTraditional then answers
 * from the cache or converts under the mutex, and hands back its input when nothing can be
 * converted.
 */
#include "core/i18n/chinese_converter.h"

#include "core/log.h"

#include <QMutexLocker>

#include <opencc/opencc.h>

namespace {

// opencc_open reports failure as -1, not null. The constructor filters that out, so a null
// m_handle is the only "not loaded" state the other methods test.
const auto kOpenFailed = reinterpret_cast<opencc_t>(-1);

// Only text with a CJK character can change; the rest skips OpenCC and the cache.
bool mayChange(const QString &text)
{
    for (const QChar c : text) {
        // 头 (U+5934) passes and é (U+00E9) does not. Characters beyond U+FFFF arrive as surrogates
        // from 0xD800 up, so they pass too.
        if (c.unicode() >= 0x2E80)
            return true;
    }
    return false;
}

} // namespace

ChineseConverter::ChineseConverter(const QByteArray &config) : m_cache(kCacheEntries)
{
    const opencc_t handle = opencc_open(config.constData());
    if (handle == kOpenFailed) {
        qCWarning(lcI18n).noquote() << "OpenCC cannot load" << QString::fromUtf8(config)
                                    << "- content stays in simplified script:" << QString::fromUtf8(opencc_error());
        return;
    }
    m_handle = handle;
}

ChineseConverter::~ChineseConverter()
{
    if (m_handle)
        opencc_close(m_handle);
}

ChineseConverter &ChineseConverter::instance()
{
    static ChineseConverter converter;
    return converter;
}

QString ChineseConverter::toTraditional(const QString &simplified)
{
    if (!m_handle || !mayChange(simplified))
        return simplified;
    QMutexLocker lock(&m_mutex);
    // The cache owns the cached string and a later insert may evict it, so it is copied out under
    // the lock.
    if (const QString *cached = m_cache.object(simplified))
        return *cached;
    const QByteArray utf8 = simplified.toUtf8();
    char *converted = opencc_convert_utf8(m_handle, utf8.constData(), size_t(utf8.size()));
    if (!converted) {
        qCWarning(lcI18n) << "OpenCC failed on a text of" << simplified.size() << "characters";
        return simplified;
    }
    const QString result = QString::fromUtf8(converted);
    opencc_convert_utf8_free(converted);
    m_cache.insert(simplified, new QString(result));
    return result;
}

QString ChineseConverter::inScript(const QString &simplified, ChineseScript script)
{
    return script == ChineseScript::Traditional ? instance().toTraditional(simplified) : simplified;
}

QString ChineseConverter::inScript(const QString &simplified, const QString &ownTraditional, ChineseScript script)
{
    if (script == ChineseScript::Traditional && !ownTraditional.isEmpty())
        return ownTraditional;
    return inScript(simplified, script);
}
