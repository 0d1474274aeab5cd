/*
 * Builds the store's error and words two of its kinds for the learner; the other kinds get an
 * empty string.
 */
#include "core/database/database_error.h"

#include <QCoreApplication>

// The UTF-8 copy is taken from m_message, which is initialised first, because message has been
// moved from by then.
DatabaseError::DatabaseError(QString message, int code, Kind kind)
    : m_message(std::move(message)), m_code(code), m_kind(kind), m_utf8(m_message.toUtf8())
{
}

QString DatabaseError::userMessage() const
{
    switch (m_kind) {
    case Kind::NewerVersion:
        return QCoreApplication::translate(
            "DatabaseError", "学习记录文件来自更新版本的澜朵英语，本版本无法打开。文件未作任何改动。");
    case Kind::ReadOnly:
        return QCoreApplication::translate(
            "DatabaseError", "学习记录文件是只读的，学习进度无法保存。文件未作任何改动。");
    case Kind::Failure:
    case Kind::NotADatabase: // the backup screen words these itself
    case Kind::Damaged:
    case Kind::Foreign:
    case Kind::SameFile:
        break;
    }
    return {};
}
