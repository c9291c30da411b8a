#ifndef COLORWELL_H
#define COLORWELL_H

#include <QColor>
#include <QToolButton>

// A tool button that shows a colour as a swatch; a click opens the standard
// colour dialog, every colour shown there is taken at once, and Cancel puts
// the old colour back.
class ColorWell : public QToolButton
{
    Q_OBJECT

public:
    explicit ColorWell(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

signals:
    void notifyColorChanged(QColor color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void onCurrentColorChanged(const QColor &color);
    void onClicked();

private:
    void drawSwatch();

    QColor m_color = Qt::transparent;
    bool m_swatchDirty = true;
};

#endif // COLORWELL_H
