#ifndef SCROLLRULERVIEW_H
#define SCROLLRULERVIEW_H

#include <QColor>
#include <QPointer>
#include <QScrollArea>

class RulerWidget;

// The main window's scroll area: keeps its content at a fixed size, centred
// while smaller than the visible area and scrollable when larger, with pixel
// rulers along the top and left edges whose zero follows the content's top
// left corner.
class ScrollRulerView : public QScrollArea
{
    Q_OBJECT
    Q_PROPERTY(QColor cornerColor READ cornerColor WRITE setCornerColor)

public:
    explicit ScrollRulerView(QWidget *parent = nullptr);

    // The widget becomes the scroll area's widget, which owns it; set it
    // before the view is first shown.
    void setContentView(QWidget *view);
    QWidget *contentView() const { return m_contentView; }

    RulerWidget *horizontalRuler() const { return m_horzRuler; }
    RulerWidget *verticalRuler() const { return m_vertRuler; }

    QColor cornerColor() const { return m_cornerColor; }
    void setCornerColor(const QColor &color);

public slots:
    void setContentSize(QSize size);
    void setContentSize(int width, int height);

protected slots:
    void horzSliderMoved(int value);
    void vertSliderMoved(int value);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Puts both rulers' zero at the content's top left corner.
    void updateRulerOrigins();

    QPointer<QWidget> m_contentView;
    RulerWidget *m_horzRuler;
    RulerWidget *m_vertRuler;
    QWidget *m_corner;
    QColor m_cornerColor = QColor(236, 233, 216);
};

#endif // SCROLLRULERVIEW_H
