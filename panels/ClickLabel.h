#ifndef CLICKLABEL_H
#define CLICKLABEL_H

#include <QLabel>

// A label that reports a mouse click on it, so that a text beside a radio
// button selects it like the button itself.
class ClickLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    // Any button released over the label; the label does nothing else with
    // the release.
    void mouseReleaseEvent(QMouseEvent *event) override;
};

#endif // CLICKLABEL_H
