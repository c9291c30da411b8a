#ifndef ZORUVORVIEWCONTAINER_H
#define ZORUVORVIEWCONTAINER_H

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

// A margin-less holder that owns one view widget; the preview docks and
// dialogs place their views in it.
class ZoruvorViewContainer : public QWidget
{
    Q_OBJECT

public:
    explicit ZoruvorViewContainer(QWidget *parent = nullptr);

    // Takes ownership; a previously held view is deleted at once.
    void setView(QWidget *view);
    QWidget *view() const { return m_view; }

    QSize sizeHint() const override;

private:
    QVBoxLayout *m_layout;
    // Guarded: a view reparented or deleted elsewhere is not deleted twice.
    QPointer<QWidget> m_view;
};

#endif // ZORUVORVIEWCONTAINER_H
