#ifndef COLORINSPECTOR_H
#define COLORINSPECTOR_H

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class Ui_ColorInspector;
class ZoruvorModel;

// The "Color" tab of the "Properties" dock: edits the document's gradient and
// colour mapping, stores and restores them as the stored defaults and opens
// the colour-preset dialogs. It acts on the document only through the model
// and reloads its controls from the model's change signals.
class ColorInspector : public QWidget
{
    Q_OBJECT

public:
    // Runs a colour-preset dialog modally for the model, parented to the
    // panel. The collections register these; until then Load... and Save...
    // do nothing.
    using PresetDialogHook = std::function<void(QWidget *parent, ZoruvorModel *model)>;
    static PresetDialogHook openPresetDialog;
    static PresetDialogHook savePresetDialog;

    explicit ColorInspector(QWidget *parent = nullptr);
    ~ColorInspector() override;

    // Keeps the model and listens to its gradient and colour mapping; it
    // loads nothing, the values arrive with the model's next change signals.
    void setModel(ZoruvorModel *model);
    ZoruvorModel *model() const;

private slots:
    void gradientChanged();
    void colorMappingChanged();
    void updateGradient();

    void on_gradientWidget_gradientChanged();
    void on_checkMirrored_toggled();
    void on_checkReversed_toggled();
    void on_sliderScale_valueChanged();
    void on_sliderOffset_valueChanged();
    void on_buttonRestore_clicked();
    void on_buttonStore_clicked();
    void on_buttonLoad_clicked();
    void on_buttonSave_clicked();

private:
    void writeColorMapping();
    // Writes a gradient edit still waiting for its timer, so that what is
    // stored or saved is what the editor shows.
    void flushGradient();
    void updateButtons();

    std::unique_ptr<Ui_ColorInspector> m_ui;
    // Not owned; guarded, as a pending timer may outlive the model.
    QPointer<ZoruvorModel> m_model;
    QTimer m_gradientTimer;
    bool m_loading = false;
};

#endif // COLORINSPECTOR_H
