#ifndef ULK_EXCEPTION_H
#define ULK_EXCEPTION_H

#include <QString>

namespace ulk {

// The error that the process entry reports to the user: a message that may
// hold the place marker %1, and a hint that takes the marker's place.
class Exception
{
public:
    Exception(const QString &message, const QString &hint);
    virtual ~Exception();

    virtual QString message() const;
    virtual void setMessage(const QString &message);
    virtual QString hint() const;
    virtual void setHint(const QString &hint);

    // The text shown to the user: the hint in place of the lowest place
    // marker, or the message unchanged when it holds none.
    QString text() const;

private:
    QString m_message;
    QString m_hint;
};

} // namespace ulk

#endif // ULK_EXCEPTION_H
