#ifndef ZORUVORTYPEDIALOG_H
#define ZORUVORTYPEDIALOG_H

#include "engine/ZoruvorTypes.h"
#include "platform/CustomStyledDialog.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class ZoruvorModel;
class ZoruvorRenderer;

namespace Ui {
class ZoruvorTypeDialog;
}

// The modal chooser of what is iterated: the set with its Julia point, the
// formula and the exponent (whole or real). Every change shows at once in a
// live preview with a renderer of the dialog's own, coloured and calculated
// like the document and framed at the default position of the chosen type.
// The dialog never writes to the model: after Accepted the caller applies
// zoruvorType() and position() with one ZoruvorModel::setParameters.
class ZoruvorTypeDialog : public ulk::CustomStyledDialog
{
    Q_OBJECT

public:
    // Makes the preview's view widget inside parent, drawing for renderer;
    // the widget must also be a ZoruvorView. The application registers its
    // interactive-view class here once; without a factory the preview is a
    // plain widget that shows nothing.
    using PreviewViewFactory = std::function<QWidget *(QWidget *parent, ZoruvorRenderer *renderer)>;
    static void setPreviewViewFactory(PreviewViewFactory factory);

    // The model is read only here and not kept.
    ZoruvorTypeDialog(QWidget *parent, const ZoruvorModel *model);
    ~ZoruvorTypeDialog() override;

    // Runs the dialog for model, parented to parent, and applies the chosen
    // type and position to model when it is accepted; returns its result.
    // Survives the deletion of parent or model meanwhile.
    static int run(QWidget *parent, ZoruvorModel *model);

    ZoruvorType zoruvorType() const { return m_type; }
    // The default position of the chosen type, whatever the document had.
    Position position() const;

private slots:
    void on_normalRadio_clicked();
    void on_conjugateRadio_clicked();
    void on_absoluteRadio_clicked();
    void on_absoluteImaginaryRadio_clicked();
    void on_exponentSpinBox_valueChanged(double value);
    void on_fastMathCheckBox_clicked(bool on);
    void on_radioMandelbrot_clicked();
    void on_radioJulia_clicked();
    void on_editJuliaX_textChanged(const QString &text);
    void on_editJuliaY_textChanged(const QString &text);
    void onNormalLabelClicked();
    void onConjugatLabelClicked();
    void onAbsoluteLabelClicked();
    void onAbsoluteImaginaryLabelClicked();

private:
    void loadData();
    void saveData();
    void dataChanged();
    void setJuliaFieldsEnabled(bool enabled);

    std::unique_ptr<Ui::ZoruvorTypeDialog> m_ui;
    ZoruvorRenderer *m_renderer = nullptr;
    ZoruvorType m_type;
    bool m_loading = false;
};

#endif // ZORUVORTYPEDIALOG_H
