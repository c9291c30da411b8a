#ifndef PHOTOFORMATS_H
#define PHOTOFORMATS_H

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

// The table of image size presets: "Custom", "Screen" and four groups of
// common sizes, each group led by a heading row. "Custom" and the headings
// have the size -1 x -1.
class PhotoFormats : public QObject
{
    Q_OBJECT

public:
    explicit PhotoFormats(QObject *parent = nullptr);
    // The table with the given size in the "Screen" row.
    explicit PhotoFormats(const QSize &screen, QObject *parent = nullptr);

    QList<QString> photoFormats() const { return m_labels; }
    // The heading rows, in table order.
    QList<int> descriptionIndices() const;
    // The first row whose size is exactly the given one, else 0 ("Custom").
    int indexForSize(const QSize &size) const;
    // The size of a row; -1 x -1 for a row that does not exist.
    QSize sizeForFormat(int row) const;

private:
    void add(const QString &label, const QSize &size);

    QList<QString> m_labels;
    QList<QSize> m_sizes;
};

#endif // PHOTOFORMATS_H
