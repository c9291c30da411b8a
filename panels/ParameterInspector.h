#ifndef PARAMETERINSPECTOR_H
#define PARAMETERINSPECTOR_H

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class ZoruvorModel;

namespace Ui {
class ParameterInspector;
}

// The "Parameters" page of the "Properties" dock: the fractal type as its
// formula, Mandelbrot or Julia with the Julia point, and the view centre,
// zoom and rotation. It holds no document state: it reloads its controls
// from the model's change signals and writes every user change straight
// back through the model's setters.
class ParameterInspector : public QWidget
{
    Q_OBJECT

public:
    // Runs a bookmark dialog (open or save) on the model, parented to the
    // panel. The bookmark collection registers them; until it does, the
    // Load... and Save... buttons do nothing.
    using BookmarkDialogHook = std::function<void(QWidget *parent, ZoruvorModel *model)>;
    static void setBookmarkOpenDialogHook(BookmarkDialogHook hook);
    static void setBookmarkSaveDialogHook(BookmarkDialogHook hook);

    explicit ParameterInspector(QWidget *parent = nullptr);
    ~ParameterInspector() override;

    // Follows the model's type, position, drag and hover signals from now
    // on; loads nothing itself. The model is not owned.
    void setModel(ZoruvorModel *model);
    ZoruvorModel *model() const;

private slots:
    // The model's side.
    void zoruvorTypeChanged();
    void positionChanged();
    void trackingChanged();
    void hoveringChanged();

    // The form's side, connected by name.
    void on_editPositionX_valueChanged();
    void on_editPositionY_valueChanged();
    // With the value's type, so that the spin box's second valueChanged
    // signal (of the text) cannot be taken for it.
    void on_spinZoom_valueChanged(double);
    void on_spinAngle_valueChanged(double);
    void on_editJuliaX_valueChanged();
    void on_editJuliaY_valueChanged();
    void on_mandelbrotRadioButton_clicked();
    void on_juliaRadioButton_clicked();
    void on_buttonType_clicked();
    void on_buttonRestore_clicked();
    void on_buttonLoad_clicked();
    void on_buttonSave_clicked();

private:
    enum class PositionField { CenterX, CenterY, Zoom, Angle };
    enum class JuliaField { X, Y };

    void loadZoruvorType();
    void loadParameters();
    void loadPosition();
    void updateRestoreButton();
    void savePosition(PositionField field);
    void saveParameters(JuliaField field);

    std::unique_ptr<Ui::ParameterInspector> m_ui;
    QPointer<ZoruvorModel> m_model;
    bool m_loading = false;
    // The control whose edit is being written to the model: the reload that
    // follows leaves it alone, so that rewriting its text does not break the
    // number the user is still typing.
    const QWidget *m_editing = nullptr;
};

#endif // PARAMETERINSPECTOR_H
