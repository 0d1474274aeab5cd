#pragma once

#include "data/records/enums.h"

#include <QByteArray>
#include <QCache>
#include <QMutex>
#include <QString>

// Content (meanings, examples, pack names) in the traditional script, converted
// phrase by phrase with OpenCC: 头发 becomes 頭髮 and 发现 becomes 發現, which a
// character table cannot tell apart. Conversions are cached. When OpenCC cannot
// load its configuration the text passes through unchanged.
class ChineseConverter
{
public:
    // The Taiwan standard: the records' own traditional fields follow it, and
    // it keeps everyday characters (吃, 裡) that the generic set replaces.
    static constexpr const char *kDefaultConfig = "s2tw.json";
    static constexpr int kCacheEntries = 4000;

    explicit ChineseConverter(const QByteArray &config = kDefaultConfig);
    ~ChineseConverter();
    ChineseConverter(const ChineseConverter &) = delete;
    ChineseConverter &operator=(const ChineseConverter &) = delete;

    // The one the app and the records use.
    static ChineseConverter &instance();

    bool isAvailable() const { return m_handle != nullptr; }
    QString toTraditional(const QString &simplified);

    // Simplified content shown in `script`.
    static QString inScript(const QString &simplified, ChineseScript script);
    // The same, preferring the record's own traditional text when it has one.
    static QString inScript(const QString &simplified, const QString &ownTraditional, ChineseScript script);

private:
    void *m_handle = nullptr;
    QMutex m_mutex; // the cache and the handle, should a worker thread ever ask
    QCache<QString, QString> m_cache;
};
