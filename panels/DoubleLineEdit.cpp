#include "panels/DoubleLineEdit.h"

#include <QDoubleValidator>
#include <QFocusEvent>
#include <QLocale>

#include <algorithm>
#include <cmath>

DoubleLineEdit::DoubleLineEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_validator(new QDoubleValidator(this))
{
    // The text is read with QString::toDouble, which is locale independent
    // and knows no group separators; the validator must judge it the same way
    // whatever the user's locale, or "1,000" would pass and read as 0.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    m_validator->setLocale(c);
    setValidator(m_validator);
    connect(this, &QLineEdit::textChanged, this, &DoubleLineEdit::on_textChanged);
}

void DoubleLineEdit::on_textChanged(const QString &text)
{
    // Our own rewrite shows the held value rounded to 14 digits; reading it
    // back would replace the exact value with the rounded one.
    if (m_rewriting || !hasAcceptableInput())
        return;
    const double number = text.toDouble();
    if (std::isnan(number) || number < m_minimum || number > m_maximum)
        return;
    if (number == m_value)
        return;
    m_value = number;
    emit valueChanged(m_value);
}

void DoubleLineEdit::focusOutEvent(QFocusEvent *event)
{
    if (!isReadOnly()) {
        if (hasAcceptableInput()) {
            const double number = text().toDouble();
            double bound = number;
            if (number < m_minimum)
                bound = m_minimum;
            else if (number > m_maximum)
                bound = m_maximum;
            if (bound != number && bound != m_value) {
                m_value = bound;
                emit valueChanged(m_value);
            }
        }
        rewriteText();
    }
    QLineEdit::focusOutEvent(event);
}

void DoubleLineEdit::setValue(double value)
{
    if (std::isnan(value))
        return; // no number to hold or show
    value = std::max(std::min(value, m_maximum), m_minimum);
    if (value == m_value && !text().isEmpty())
        return;
    if (value != m_value) {
        m_value = value;
        emit valueChanged(m_value);
    }
    rewriteText();
}

void DoubleLineEdit::rewriteText()
{
    m_rewriting = true;
    setText(QString::number(m_value, 'g', 14));
    m_rewriting = false;
}
