/*
 * Holds what the views show and keeps renderers, listeners and stored defaults in step with it.
 * Most setters follow one path: return if nothing changes, store the value, pass it to the
 * renderers, then emit a signal. Fractal type and position go to the main renderer and into the
 * navigation history, hover parameters to the preview renderer, and colour, calculation and view
 * settings to both. Defaults come from the settings service with built-in values as a fallback,
 * and a timer advances the colour-cycling phases.
 */
#include "engine/ZoruvorModel.h"

#include "engine/Colouring.h"
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorDocument.h"
#include "engine/ZoruvorRenderer.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"

#include <QTimer>

#include <cmath>

namespace {

// The names under which defaults are stored; after a change here, values stored earlier are no
// longer found.
const QString GradientKey = QStringLiteral("Gradient");
const QString ColorSettingsKey = QStringLiteral("ColorSettings");
const QString CalculationSettingsKey = QStringLiteral("CalculationSettings");
const QString RenderSettingsKey = QStringLiteral("RenderSettings");
const QString MainGroup = QStringLiteral("MainSettings");

// Colour-cycling ticks outside this range (a stalled or suspended process)
// change nothing.
constexpr qint64 MinTickMs = 1;
constexpr qint64 MaxTickMs = 4999;

// Shared by all models in the process, so only the first one constructed fills in missing
// defaults.
bool s_defaultsInitialized = false;

template<typename T>
bool isUsable(const T &)
{
    return true;
}

// A gradient point that is not a finite number never compares equal, not
// even to itself: every reload would announce a change.
bool isFinite(const QPolygonF &curve)
{
    for (const QPointF &point : curve) {
        if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
            return false;
    }
    return true;
}

// A specialization, so it has to stand before the first use of isUsable() with a Gradient.
template<>
bool isUsable(const Gradient &gradient)
{
    return isFinite(gradient.red) && isFinite(gradient.green) && isFinite(gradient.blue);
}

// A stored default counts as absent unless it holds a usable value of the
// type.
template<typename T>
bool storedValue(const QString &key, T *value)
{
    // On every false return *value is left untouched, which lets callers prepare a fallback in it.
    ZoruvorSettings *settings = ZoruvorServices::settings();
    if (!settings)
        return false;
    const QVariant v = settings->value(key);
    // The type must match exactly; a value that could merely be converted is refused.
    if (!v.isValid() || v.userType() != qMetaTypeId<T>())
        return false;
    const T stored = v.value<T>();
    if (!isUsable(stored))
        return false;
    *value = stored;
    return true;
}

// Serves the hasDefault queries: with nothing stored they compare against a zero value, and
// nothing is written back, so asking has no side effect.
template<typename T>
T storedOrZero(const QString &key)
{
    T value {};
    storedValue(key, &value);
    return value;
}

template<typename T>
void storeValue(const QString &key, const T &value)
{
    if (ZoruvorSettings *settings = ZoruvorServices::settings())
        settings->setValue(key, QVariant::fromValue(value));
}

// The stored default, or the built-in one, which is then written back.
template<typename T>
T storedOrBuiltIn(const QString &key, const T &builtIn)
{
    // A stored value of the wrong type, or a gradient with a non-finite point, is treated as
    // missing and so gets overwritten by the built-in one.
    T value {};
    if (storedValue(key, &value))
        return value;
    storeValue(key, builtIn);
    return builtIn;
}

QSize storedSize()
{
    if (ZoruvorSettings *settings = ZoruvorServices::settings())
        return settings->zoruvorSize();
    // Used only when there is no settings service.
    return QSize(800, 600);
}

// Brings an advanced phase into [0, 1] as repeated steps of one would, a
// phase of exactly 1 staying 1, without a loop a huge value could stall.
double wrapPhase(double phase)
{
    if (!std::isfinite(phase))
        return 0.0;
    // 2.25 becomes 0.25. A whole number such as 3.0 leaves no fraction and becomes 1, where steps
    // of one downwards would have stopped.
    if (phase > 1.0) {
        const double wrapped = phase - std::floor(phase);
        return wrapped == 0.0 ? 1.0 : wrapped;
    }
    // -0.25 becomes 0.75 and -1.0 becomes 0. For a tiny negative value the subtraction rounds to
    // 1.0, which is still inside the range.
    if (phase < 0.0) {
        const double wrapped = phase - std::floor(phase);
        return wrapped > 1.0 ? 1.0 : wrapped;
    }
    return phase;
}

void advancePhase(double &phase, qint64 ms, double speed)
{
    // Speed is in cycles per second: 50 ms at speed 0.2 adds 0.01.
    const double advanced = phase + double(ms) / 1000.0 * speed;
    // An infinite phase stays equal to itself after the addition, so finiteness is tested
    // separately and such a phase returns to 0.
    if (advanced != phase || !std::isfinite(advanced))
        phase = wrapPhase(advanced);
}

} // namespace

ZoruvorModel::ZoruvorModel(QObject *parent)
    : QObject(parent)
{
    if (!s_defaultsInitialized) {
        s_defaultsInitialized = true;
        initializeDefaultSettings();
    }

    m_zoruvorSize = storedSize();
    emit zoruvorSizeChanged(m_zoruvorSize);

    // As a child of the model, the renderer is deleted along with it.
    m_renderer = new ZoruvorRenderer(this);
    m_renderer->setModel(this);

    m_animationTimer = new QTimer(this);
    // Twenty ticks a second. The step is taken from measured time, so late ticks do not slow the
    // cycling. The timer stays off until updateTimer() finds something to animate.
    m_animationTimer->setInterval(50);
    connect(m_animationTimer, &QTimer::timeout, this, &ZoruvorModel::animate);
}

ZoruvorModel::~ZoruvorModel() = default;

// Settings shown by both views go to the main renderer and, once there is
// one, the hover preview's.
template<typename Call>
void ZoruvorModel::applyToRenderers(Call call)
{
    call(m_renderer);
    if (m_previewRenderer)
        call(m_previewRenderer);
}

void ZoruvorModel::initializeDefaultSettings()
{
    // Each key is checked on its own, so one missing default is filled in without touching the
    // others.
    ZoruvorSettings *settings = ZoruvorServices::settings();
    if (!settings)
        return;
    if (!settings->contains(GradientKey, MainGroup))
        settings->setValue(GradientKey, QVariant::fromValue(ZoruvorUtils::defaultGradient()));
    if (!settings->contains(ColorSettingsKey, MainGroup))
        settings->setValue(
            ColorSettingsKey, QVariant::fromValue(ZoruvorUtils::defaultColorMapping()));
    if (!settings->contains(CalculationSettingsKey, MainGroup))
        settings->setValue(
            CalculationSettingsKey, QVariant::fromValue(ZoruvorUtils::defaultGeneratorSettings()));
    if (!settings->contains(RenderSettingsKey, MainGroup))
        settings->setValue(
            RenderSettingsKey, QVariant::fromValue(ZoruvorUtils::defaultViewSettings()));
}

void ZoruvorModel::setPreviewRenderer(ZoruvorRenderer *renderer)
{
    // Only the pointer is stored. Settings made earlier are not repeated to the new renderer; it
    // gets those applied from now on.
    m_previewRenderer = renderer;
}

void ZoruvorModel::setEnabled(bool enable)
{
    if (m_enabled == enable)
        return;
    m_enabled = enable;
    // The preview renderer is left out because hovering switches it on and off.
    m_renderer->setEnabled(enable);
}

// Records the view about to be replaced, so it must be called before m_zoruvorType or m_position
// changes. A new step also ends the forward branch.
void ZoruvorModel::storeParameters()
{
    if (!m_navigation)
        return;
    m_backList.prepend(Navigation {m_zoruvorType, m_position});
    // The newest entry is at the front, so trimming from the back discards the oldest.
    while (m_backList.size() > MaxNavigationSteps)
        m_backList.removeLast();
    m_forwardList.clear();
    emit navigationChanged();
}

void ZoruvorModel::setZoruvorType(const ZoruvorType &type)
{
    if (type == m_zoruvorType)
        return;
    // The signal navigationChanged() goes out from here, while the old type is still the current
    // one.
    storeParameters();
    m_zoruvorType = type;
    m_renderer->setZoruvorType(type);
    emit zoruvorTypeChanged();
}

void ZoruvorModel::setPosition(const Position &position)
{
    if (position == m_position)
        return;
    storeParameters();
    m_position = position;
    m_renderer->setPosition(position);
    emit positionChanged();
}

void ZoruvorModel::setDefaultPosition()
{
    // Going through setPosition() makes this a step that can be undone, and no step at all if the
    // view is already there.
    setPosition(ZoruvorUtils::defaultPosition(m_zoruvorType));
}

bool ZoruvorModel::hasDefaultPosition() const
{
    return ZoruvorUtils::defaultPosition(m_zoruvorType) == m_position;
}

void ZoruvorModel::setParameters(const ZoruvorType &type, const Position &position)
{
    if (type == m_zoruvorType && position == m_position)
        return;
    // One history entry covers both values, so a single step back restores the pair.
    storeParameters();
    m_zoruvorType = type;
    m_position = position;
    m_renderer->setParameters(type, position);
    // Both members are already set, so a slot on the first signal sees the matching position. Both
    // signals are sent even if only one value differs.
    emit zoruvorTypeChanged();
    emit positionChanged();
}

void ZoruvorModel::setTrackingPosition(const Position &position)
{
    // The flag is tested too: after clearTracking() the old position is still stored, and setting
    // the same one again must be announced.
    if (m_tracking && position == m_trackingPosition)
        return;
    m_tracking = true;
    m_trackingPosition = position;
    emit trackingChanged();
}

void ZoruvorModel::clearTracking()
{
    if (!m_tracking)
        return;
    m_tracking = false;
    emit trackingChanged();
}

void ZoruvorModel::setHoveringParameters(const ZoruvorType &type, const Position &position)
{
    if (m_hovering && type == m_hoveringType && position == m_hoveringPosition)
        return;
    m_hovering = true;
    m_hoveringType = type;
    m_hoveringPosition = position;
    if (m_previewRenderer) {
        // Parameters go first, so the preview is not switched on with those of the previous hover.
        m_previewRenderer->setParameters(type, position);
        m_previewRenderer->setEnabled(true);
    }
    emit hoveringChanged();
}

void ZoruvorModel::clearHovering()
{
    if (!m_hovering)
        return;
    m_hovering = false;
    if (m_previewRenderer)
        m_previewRenderer->setEnabled(false);
    emit hoveringChanged();
}

void ZoruvorModel::setNavigationEnabled(bool enable)
{
    if (m_navigation == enable)
        return;
    m_navigation = enable;
    // Cleared in both directions, so history starts empty when it is switched on again.
    m_backList.clear();
    m_forwardList.clear();
    emit navigationChanged();
}

bool ZoruvorModel::canNavigateBackward() const
{
    return m_navigation && !m_backList.isEmpty();
}

bool ZoruvorModel::canNavigateForward() const
{
    return m_navigation && !m_forwardList.isEmpty();
}

void ZoruvorModel::navigateBackward()
{
    if (canNavigateBackward())
        stepHistory(m_backList, m_forwardList);
}

void ZoruvorModel::navigateForward()
{
    if (canNavigateForward())
        stepHistory(m_forwardList, m_backList);
}

// Shows the first entry of one list; the view it replaces goes first on the
// other, so the opposite step returns to it.
void ZoruvorModel::stepHistory(QList<Navigation> &from, QList<Navigation> &to)
{
    // With B and A on the back list and C shown, a backward step shows B, leaves A and puts C on
    // the forward list. storeParameters() is not used because it would clear that list. The total
    // number of entries stays the same, so no trimming is needed.
    const Navigation entry = from.takeFirst();
    to.prepend(Navigation {m_zoruvorType, m_position});
    // The lists are final at this point, so canNavigateBackward() and canNavigateForward() answer
    // correctly, but the type and position are still those of the view being left.
    emit navigationChanged();
    m_zoruvorType = entry.zoruvorType;
    m_position = entry.position;
    m_renderer->setParameters(m_zoruvorType, m_position);
    emit zoruvorTypeChanged();
    emit positionChanged();
}

void ZoruvorModel::setGradient(const Gradient &gradient)
{
    if (gradient == m_gradient)
        return;
    m_gradient = gradient;
    applyToRenderers([&](ZoruvorRenderer *renderer) { renderer->setGradient(gradient); });
    emit gradientChanged();
}

void ZoruvorModel::setBackgroundColor(const QColor &color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    applyToRenderers([&](ZoruvorRenderer *renderer) { renderer->setBackgroundColor(color); });
    emit backgroundColorChanged();
}

void ZoruvorModel::setColorMapping(const ColorSettings &mapping)
{
    if (mapping == m_colorMapping)
        return;
    m_colorMapping = mapping;
    applyToRenderers([&](ZoruvorRenderer *renderer) { renderer->setColorMapping(mapping); });
    emit colorMappingChanged();
}

void ZoruvorModel::setColorSettings(
    const Gradient &gradient, const QColor &color, const ColorSettings &mapping)
{
    // Returns only if all three are unchanged. Otherwise each renderer gets them in one call,
    // without passing through a mix of old and new colours, and all three signals are sent.
    if (gradient == m_gradient && color == m_backgroundColor && mapping == m_colorMapping)
        return;
    m_gradient = gradient;
    m_backgroundColor = color;
    m_colorMapping = mapping;
    applyToRenderers(
        [&](ZoruvorRenderer *renderer) { renderer->setColorSettings(gradient, color, mapping); });
    emit gradientChanged();
    emit backgroundColorChanged();
    emit colorMappingChanged();
}

void ZoruvorModel::setGeneratorSettings(const CalculationSettings &settings)
{
    if (settings == m_generatorSettings)
        return;
    m_generatorSettings = settings;
    applyToRenderers([&](ZoruvorRenderer *renderer) { renderer->setGeneratorSettings(settings); });
    emit generatorSettingsChanged();
}

void ZoruvorModel::setViewSettings(const RenderSettings &settings)
{
    if (settings == m_viewSettings)
        return;
    m_viewSettings = settings;
    applyToRenderers([&](ZoruvorRenderer *renderer) { renderer->setViewSettings(settings); });
    emit viewSettingsChanged();
}

void ZoruvorModel::setViewMode(ViewMode mode)
{
    if (mode == m_viewMode)
        return;
    m_viewMode = mode;
    // The second phase runs only in ExtendedViewMode, so a change of mode can start or stop the
    // timer.
    updateTimer();
    emit viewModeChanged();
}

void ZoruvorModel::setAnimationSettings(const AnimationSettings &settings)
{
    if (settings == m_animationSettings)
        return;
    m_animationSettings = settings;
    updateTimer();
    emit animationSettingsChanged();
}

void ZoruvorModel::setZoruvorSize(const QSize &size)
{
    // Unlike the other setters this one does not compare, so the signal is sent even for the same
    // size.
    m_zoruvorSize = size;
    emit zoruvorSizeChanged(size);
}

// Stored defaults.

bool ZoruvorModel::hasDefaultZoruvorSize() const
{
    return storedSize() == m_zoruvorSize;
}

void ZoruvorModel::saveDefaultZoruvorSize()
{
    if (ZoruvorSettings *settings = ZoruvorServices::settings())
        settings->setZoruvorSize(m_zoruvorSize);
}

void ZoruvorModel::loadDefaultZoruvorSize()
{
    setZoruvorSize(storedSize());
}

bool ZoruvorModel::hasDefaultImageBackground() const
{
    ZoruvorSettings *settings = ZoruvorServices::settings();
    // Without a settings service no default is known, and the answer is false.
    return settings && settings->backgroundColor() == m_backgroundColor;
}

void ZoruvorModel::saveDefaultImageBackground()
{
    if (ZoruvorSettings *settings = ZoruvorServices::settings())
        settings->setBackgroundColor(m_backgroundColor);
}

void ZoruvorModel::loadDefaultImageBackground()
{
    ZoruvorSettings *settings = ZoruvorServices::settings();
    QColor color = settings ? settings->backgroundColor() : QColor();
    // An invalid colour stands for a missing default: black is used and also stored, so the next
    // load finds it.
    if (!color.isValid()) {
        color = QColor(Qt::black);
        if (settings)
            settings->setBackgroundColor(color);
    }
    setBackgroundColor(color);
}

bool ZoruvorModel::hasDefaultViewSettings() const
{
    return storedOrZero<RenderSettings>(RenderSettingsKey) == m_viewSettings;
}

void ZoruvorModel::saveDefaultViewSettings()
{
    storeValue(RenderSettingsKey, m_viewSettings);
}

void ZoruvorModel::loadDefaultViewSettings()
{
    setViewSettings(storedOrBuiltIn(RenderSettingsKey, ZoruvorUtils::defaultViewSettings()));
}

bool ZoruvorModel::hasDefaultGeneratorSettings() const
{
    return storedOrZero<CalculationSettings>(CalculationSettingsKey) == m_generatorSettings;
}

void ZoruvorModel::saveDefaultGeneratorSettings()
{
    storeValue(CalculationSettingsKey, m_generatorSettings);
}

void ZoruvorModel::loadDefaultGeneratorSettings()
{
    // A stored depth beyond what the panels offer would make every picture
    // take as long as a file asks.
    setGeneratorSettings(ZoruvorDocument::boundedCalculationSettings(
        storedOrBuiltIn(CalculationSettingsKey, ZoruvorUtils::defaultGeneratorSettings())));
}

bool ZoruvorModel::hasDefaultColorSettings() const
{
    // The background colour is left out here, as it has a stored default of its own.
    return storedOrZero<Gradient>(GradientKey) == m_gradient
        && storedOrZero<ColorSettings>(ColorSettingsKey) == m_colorMapping;
}

void ZoruvorModel::saveDefaultColorSettings()
{
    storeValue(GradientKey, m_gradient);
    storeValue(ColorSettingsKey, m_colorMapping);
}

void ZoruvorModel::loadDefaultColorSettings()
{
    const Gradient gradient = storedOrBuiltIn(GradientKey, ZoruvorUtils::defaultGradient());
    const ColorSettings mapping
        = storedOrBuiltIn(ColorSettingsKey, ZoruvorUtils::defaultColorMapping());
    // The current background is passed back in, so only the gradient and the mapping change.
    setColorSettings(gradient, m_backgroundColor, mapping);
}

QString ZoruvorModel::formula(ZoruvorMath::Formula formula, const QString &exponentText)
{
    QString base;
    switch (formula) {
    case ZoruvorMath::Normal:
        base = QStringLiteral("Z<sub>n</sub>");
        break;
    case ZoruvorMath::Conjugate:
        base = QStringLiteral("<span style=\"text-decoration:overline\">Z</span><sub>n</sub>");
        break;
    case ZoruvorMath::Absolute:
        base = QStringLiteral("(|Re(Z<sub>n</sub>)|+i|Im(Z<sub>n</sub>)|)");
        break;
    case ZoruvorMath::AbsoluteImaginary:
        base = QStringLiteral("(Re(Z<sub>n</sub>)+i|Im(Z<sub>n</sub>)|)");
        break;
    }
    // The result is rich text. Both arguments are inserted in one pass, so a percent sign in
    // exponentText is not taken for a placeholder; markup in it is kept as markup.
    return QStringLiteral("Z<sub>n+1</sub> = %1<sup>%2</sup> + C").arg(base, exponentText);
}

// Colour cycling.

void ZoruvorModel::passAnimationState()
{
    applyToRenderers(
        [&](ZoruvorRenderer *renderer) { renderer->setAnimationState(m_animationState); });
}

void ZoruvorModel::updateTimer()
{
    bool changed = false;
    // A cycle that is switched off returns its phase to 0, putting the colours back where they
    // were without it. The renderers are told here because the timer may be about to stop.
    if (!m_animationSettings.enabled1 && m_animationState.phase1 != 0.0) {
        m_animationState.phase1 = 0.0;
        changed = true;
    }
    if (!m_animationSettings.enabled2 && m_animationState.phase2 != 0.0) {
        m_animationState.phase2 = 0.0;
        changed = true;
    }
    if (changed)
        passAnimationState();

    // A speed of 0 would redraw the same picture on every tick, so it does not keep the timer
    // running. Outside ExtendedViewMode an enabled second phase keeps its value and waits.
    const bool shouldRun = (m_animationSettings.enabled1 && m_animationSettings.speed1 != 0.0)
        || (m_viewMode == ExtendedViewMode && m_animationSettings.enabled2
            && m_animationSettings.speed2 != 0.0);
    if (shouldRun && !m_animationTimer->isActive()) {
        // Restarted with the timer, so the time spent stopped is not counted. A timer already
        // running is left alone, and a change of speed takes effect at its next tick.
        m_animationClock.start();
        m_animationTimer->start();
    } else if (!shouldRun && m_animationTimer->isActive()) {
        m_animationTimer->stop();
    }
}

void ZoruvorModel::advanceAnimation(
    AnimationState &state, const AnimationSettings &settings, bool runSecond, qint64 ms)
{
    if (settings.enabled1)
        advancePhase(state.phase1, ms, settings.speed1);
    // The two phases advance independently, each by its own speed over the same elapsed time.
    if (runSecond && settings.enabled2)
        advancePhase(state.phase2, ms, settings.speed2);
}

void ZoruvorModel::animate()
{
    // Reading the clock also restarts it, even for a tick that is then ignored. After a minute's
    // suspension that minute is dropped, and the next tick counts only its own 50 ms or so.
    const qint64 ms = m_animationClock.isValid() ? m_animationClock.restart() : 0;
    if (!m_animationClock.isValid())
        m_animationClock.start();
    if (ms < MinTickMs || ms > MaxTickMs)
        return;
    advanceAnimation(m_animationState, m_animationSettings, m_viewMode == ExtendedViewMode, ms);
    passAnimationState();
}
