#ifndef PHOTOFORMATCOMBOBOX_H
#define PHOTOFORMATCOMBOBOX_H

#include <QComboBox>
#include <QSize>

#include <memory>

class PhotoFormats;

// A combo box over the image size presets; the group headings can be neither
// selected nor chosen. Every change of the current row announces the row's
// size (-1 x -1 for "Custom").
class PhotoFormatComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit PhotoFormatComboBox(QWidget *parent = nullptr);
    ~PhotoFormatComboBox() override;

    // Selects the first row of exactly this size, else "Custom".
    void setCurrentPhotoFormat(const QSize &size);

signals:
    void photoFormatChanged(QSize format);

private slots:
    void formatIndexChanged(int row);

private:
    std::unique_ptr<PhotoFormats> m_formats;
};

#endif // PHOTOFORMATCOMBOBOX_H
