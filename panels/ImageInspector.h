#ifndef IMAGEINSPECTOR_H
#define IMAGEINSPECTOR_H

#include <QColor>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <memory>

class QStyle;
class Ui_ImageInspector;
class ZoruvorModel;

// The "Image" tab of the "Properties" dock: edits the document's image size,
// calculation settings, anti-aliasing level and background colour, and
// stores or restores these four as the stored defaults. It acts on the
// document only through the model and reloads its controls from the model's
// change signals.
class ImageInspector : public QWidget
{
    Q_OBJECT

public:
    explicit ImageInspector(QWidget *parent = nullptr);
    ~ImageInspector() override;

    // Keeps the model, listens to its changes and applies its image size to
    // the fields and the size box; the other controls are loaded by the
    // model's next change signals.
    void setModel(ZoruvorModel *model);
    ZoruvorModel *model() const;

private slots:
    void generatorSettingsChanged();
    void viewSettingsChanged();
    void viewModeChanged();
    void zoruvorSizeChanged(QSize size);
    void backgroundColorChanged();
    void updateBackground();

    void on_imageFormat_photoFormatChanged(QSize size);
    void on_width_valueChanged(int width);
    void on_height_valueChanged(int height);
    void on_sliderDepth_valueChanged();
    void on_sliderDetail_valueChanged();
    void on_radioAANone_clicked();
    void on_radioAALow_clicked();
    void on_radioAAMedium_clicked();
    void on_radioAAHigh_clicked();
    void on_backgroundColor_colorChanged(QColor color);
    void on_buttonRestore_clicked();
    void on_buttonStore_clicked();

private:
    void writeGeneratorSettings();
    void writeAntiAliasing(int level);
    void applyTypedSize(const QSize &size);
    // Writes a colour change still waiting for its timer.
    void flushBackground();
    void updateButtons();

    std::unique_ptr<Ui_ImageInspector> m_ui;
    // Not owned; guarded, as a pending timer may outlive the model.
    QPointer<ZoruvorModel> m_model;
    bool m_loading = false;
    // Set while the triangle takes the model's background colour.
    bool m_loadingBackground = false;
    QTimer m_backgroundTimer;
    // The size box's own style; a child of the panel, made after the form,
    // so it is deleted after the box that uses it.
    QStyle *m_formatStyle = nullptr;
};

#endif // IMAGEINSPECTOR_H
