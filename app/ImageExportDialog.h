#ifndef IMAGEEXPORTDIALOG_H
#define IMAGEEXPORTDIALOG_H

#include "app/StyledDialog.h"
#include "engine/ZoruvorTypes.h"

#include <QSize>

#include <memory>

namespace Ui {
class ImageExportDialog;
}

// Asks for the size, calculation depth, detail level and anti-aliasing of an
// exported image. The values last accepted are stored ("export/size",
// "export/generator", "export/view") and offered again on the next export,
// whatever the document then holds.
class ImageExportDialog : public StyledDialog
{
    Q_OBJECT

public:
    explicit ImageExportDialog(QWidget *parent);
    ~ImageExportDialog() override;

    // Loads the fields from the stored export settings, or from the given
    // values where nothing is stored.
    void init(
        const QSize &size, const CalculationSettings &calculation, const RenderSettings &view);

    // Valid once the dialog was accepted.
    QSize imageSize() const { return m_imageSize; }
    CalculationSettings generatorSettings() const { return m_generatorSettings; }
    RenderSettings viewSettings() const { return m_viewSettings; }

    // The designer form, for tests and style sheets.
    Ui::ImageExportDialog *form() const { return m_ui.get(); }

public slots:
    void accept() override;

private slots:
    void on_sizeComboBox_photoFormatChanged(QSize size);
    void on_spinWidth_valueChanged(int width);
    void on_spinHeight_valueChanged(int height);

private:
    void selectMatchingFormat(const QSize &size);

    std::unique_ptr<Ui::ImageExportDialog> m_ui;
    QSize m_imageSize = QSize(-1, -1);
    CalculationSettings m_generatorSettings;
    RenderSettings m_viewSettings;
};

#endif // IMAGEEXPORTDIALOG_H
