#ifndef DOUBLELINEEDIT_H
#define DOUBLELINEEDIT_H

#include <QLineEdit>

class QDoubleValidator;

// A line edit holding a double within -10 to 10. Every acceptable keystroke
// that changes the number is announced at once; leaving the field pulls an
// out-of-range number to the nearer bound and rewrites the text.
class DoubleLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DoubleLineEdit(QWidget *parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }

signals:
    void valueChanged(double value);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private slots:
    void on_textChanged(const QString &text);

private:
    void rewriteText();

    double m_value = 0.0;
    double m_minimum = -10.0;
    double m_maximum = 10.0;
    QDoubleValidator *m_validator = nullptr;
    bool m_rewriting = false;
};

#endif // DOUBLELINEEDIT_H
