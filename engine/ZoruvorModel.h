#ifndef ZORUVORMODEL_H
#define ZORUVORMODEL_H

#include "engine/ZoruvorTypes.h"

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

class QIODevice;
class QTimer;
class ZoruvorRenderer;

// The open document of one main window and its editing state. Every setter
// compares first and does nothing on an equal value, so views and panels can
// reload from the change signals without echo loops.
class ZoruvorModel : public QObject
{
    Q_OBJECT

public:
    // One entry of the navigation history.
    struct Navigation
    {
        ZoruvorType zoruvorType;
        Position position;
    };

    // 0 for a new model, 1 as the main window sets it; only in mode 2 does
    // the second colour-cycling channel run.
    enum ViewMode { InitialViewMode = 0, StandardViewMode = 1, ExtendedViewMode = 2 };
    Q_ENUM(ViewMode)

    // The most history steps kept in either list.
    static constexpr int MaxNavigationSteps = 100;
    // Document format versions.
    static constexpr int CurrentFormatVersion = 200;
    static constexpr int ObsoleteFormatVersion = 100;

    explicit ZoruvorModel(QObject *parent = nullptr);
    ~ZoruvorModel() override;

    ZoruvorRenderer *renderer() const { return m_renderer; }
    // The Julia hover preview's renderer; not owned.
    void setPreviewRenderer(ZoruvorRenderer *renderer);
    ZoruvorRenderer *previewRenderer() const { return m_previewRenderer; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enable);

    const ZoruvorType &zoruvorType() const { return m_zoruvorType; }
    void setZoruvorType(const ZoruvorType &type);
    const Position &position() const { return m_position; }
    void setPosition(const Position &position);
    // The built-in framing of the current fractal type.
    void setDefaultPosition();
    bool hasDefaultPosition() const;
    // Type and position as one history step.
    void setParameters(const ZoruvorType &type, const Position &position);

    // Drag state of the main view: shown, not yet a history step.
    bool isTracking() const { return m_tracking; }
    const Position &trackingPosition() const { return m_trackingPosition; }
    void setTrackingPosition(const Position &position);
    void clearTracking();

    // Hover state of the main view, feeding the Julia preview renderer.
    bool isHovering() const { return m_hovering; }
    const ZoruvorType &hoveringType() const { return m_hoveringType; }
    const Position &hoveringPositionValue() const { return m_hoveringPosition; }
    void setHoveringParameters(const ZoruvorType &type, const Position &position);
    void clearHovering();

    bool isNavigationEnabled() const { return m_navigation; }
    void setNavigationEnabled(bool enable);
    bool canNavigateBackward() const;
    bool canNavigateForward() const;
    // Most recent first.
    const QList<Navigation> &backwardList() const { return m_backList; }
    const QList<Navigation> &forwardList() const { return m_forwardList; }

    const Gradient &gradient() const { return m_gradient; }
    void setGradient(const Gradient &gradient);
    const QColor &backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    const ColorSettings &colorMapping() const { return m_colorMapping; }
    void setColorMapping(const ColorSettings &mapping);
    void setColorSettings(
        const Gradient &gradient, const QColor &color, const ColorSettings &mapping);

    const CalculationSettings &generatorSettings() const { return m_generatorSettings; }
    void setGeneratorSettings(const CalculationSettings &settings);
    const RenderSettings &viewSettings() const { return m_viewSettings; }
    void setViewSettings(const RenderSettings &settings);
    ViewMode viewMode() const { return m_viewMode; }
    void setViewMode(ViewMode mode);

    // Colour cycling. The settings normally arrive with a document.
    const AnimationSettings &animationSettings() const { return m_animationSettings; }
    void setAnimationSettings(const AnimationSettings &settings);
    const AnimationState &animationState() const { return m_animationState; }

    const QSize &zoruvorSize() const { return m_zoruvorSize; }
    // Always stored and announced, changed or not.
    void setZoruvorSize(const QSize &size);

    // Stored defaults in the settings store.
    bool hasDefaultZoruvorSize() const;
    void saveDefaultZoruvorSize();
    void loadDefaultZoruvorSize();
    bool hasDefaultImageBackground() const;
    void saveDefaultImageBackground();
    void loadDefaultImageBackground();
    bool hasDefaultViewSettings() const;
    void saveDefaultViewSettings();
    void loadDefaultViewSettings();
    bool hasDefaultGeneratorSettings() const;
    void saveDefaultGeneratorSettings();
    void loadDefaultGeneratorSettings();
    bool hasDefaultColorSettings() const;
    void saveDefaultColorSettings();
    void loadDefaultColorSettings();

    // Documents. kind -1 writes the document's own format version, 1 the
    // obsolete version 100, anything else the current version 200. A
    // QSaveFile device is committed; a failed write leaves the old file and
    // the document's version unchanged. A damaged document is refused and
    // leaves the model untouched; errorString() then says why.
    bool writeModel(QIODevice *device, int kind = -1);
    bool readModel(QIODevice *device);
    // Convenience: the same through a QSaveFile / QFile at path.
    bool writeModel(const QString &path, int kind = -1);
    bool readModel(const QString &path);
    // Whether a write of this kind uses the obsolete format.
    bool isOldFileType(int kind) const;
    int fileFormatVersion() const { return m_formatVersion; }
    // The reason of the last failed read or write, for the user.
    QString errorString() const { return m_errorString; }

    // HTML text of an iteration formula with the given exponent text.
    static QString formula(ZoruvorMath::Formula formula, const QString &exponentText);

    // Advances the phases by ms milliseconds and wraps them into [0, 1];
    // the second channel only when runSecond is set. Non-finite results
    // become 0, so no speed can stall the clock.
    static void advanceAnimation(
        AnimationState &state, const AnimationSettings &settings, bool runSecond, qint64 ms);

public slots:
    void navigateBackward();
    void navigateForward();

signals:
    void zoruvorTypeChanged();
    void positionChanged();
    void trackingChanged();
    void hoveringChanged();
    void navigationChanged();
    void gradientChanged();
    void backgroundColorChanged();
    void colorMappingChanged();
    void generatorSettingsChanged();
    void viewSettingsChanged();
    void zoruvorSizeChanged(QSize size);
    void viewModeChanged();
    void animationSettingsChanged();

private slots:
    void animate();

private:
    static void initializeDefaultSettings();
    void storeParameters();
    void stepHistory(QList<Navigation> &from, QList<Navigation> &to);
    void updateTimer();
    void passAnimationState();
    template<typename Call>
    void applyToRenderers(Call call);

    ZoruvorRenderer *m_renderer = nullptr;
    ZoruvorRenderer *m_previewRenderer = nullptr;
    bool m_enabled = false;
    ZoruvorType m_zoruvorType;
    Position m_position;
    bool m_tracking = false;
    Position m_trackingPosition;
    bool m_hovering = false;
    ZoruvorType m_hoveringType;
    Position m_hoveringPosition;
    bool m_navigation = false;
    QList<Navigation> m_backList;
    QList<Navigation> m_forwardList;
    Gradient m_gradient;
    QColor m_backgroundColor;
    ColorSettings m_colorMapping;
    CalculationSettings m_generatorSettings;
    RenderSettings m_viewSettings;
    ViewMode m_viewMode = InitialViewMode;
    AnimationSettings m_animationSettings;
    AnimationState m_animationState;
    QSize m_zoruvorSize;
    int m_formatVersion = CurrentFormatVersion;
    QTimer *m_animationTimer = nullptr;
    QElapsedTimer m_animationClock;
    QString m_errorString;
};

#endif // ZORUVORMODEL_H
