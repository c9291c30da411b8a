#include "platform/Exception.h"

#include <QRegularExpression>

namespace ulk {

Exception::Exception(const QString &message, const QString &hint)
    : m_message(message)
    , m_hint(hint)
{ }

Exception::~Exception() = default;

QString Exception::message() const
{
    return m_message;
}

void Exception::setMessage(const QString &message)
{
    m_message = message;
}

QString Exception::hint() const
{
    return m_hint;
}

void Exception::setHint(const QString &hint)
{
    m_hint = hint;
}

QString Exception::text() const
{
    // QString::arg warns on stderr when there is no marker; keep the message
    // as it is then.
    static const QRegularExpression marker(QStringLiteral("%L?[1-9]"));
    if (!m_message.contains(marker))
        return m_message;
    return m_message.arg(m_hint);
}

} // namespace ulk
