#include "engine/ZoruvorRenderer.h"

#include "engine/ZoruvorCreator.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorView.h"

#include <QEvent>

#include <cmath>

namespace {

bool isJulia(const ZoruvorType &type)
{
    return type.set == ZoruvorType::Julia;
}

// The geometry is computed here in plain doubles rather than by composing
// QTransforms: QTransform classifies its matrices with absolute tolerances
// of 1e-12, so deep in a zoom (below about 10^-9 plane units a grid) a
// product drops its rotation and an inversion fails, which would throw the
// picture hundreds of pixels off.

// The pixel-to-plane map of one position on a grid of the given size.
struct Frame
{
    Frame(const Position &p, const QSize &size)
        : cx(p.center.x())
        , cy(p.center.y())
        , s(std::pow(10.0, -p.zoom) / size.height())
        , sinA(std::sin(p.angle * M_PI / 180.0))
        , cosA(std::cos(p.angle * M_PI / 180.0))
        , gx(size.width() / 2.0)
        , gy(size.height() / 2.0)
    { }

    QPointF toPlane(const QPointF &q) const
    {
        const double px = q.x() - gx;
        const double py = q.y() - gy;
        return QPointF(cx + s * (cosA * px + sinA * py), cy + s * (-sinA * px + cosA * py));
    }

    double cx, cy, s, sinA, cosA, gx, gy;
};

// The inverse of a pixel transform (affine part); false when it has none.
bool invertPixelTransform(const QTransform &t, double m[6])
{
    const double det = t.m11() * t.m22() - t.m12() * t.m21();
    if (det == 0.0 || !std::isfinite(det))
        return false;
    m[0] = t.m22() / det;
    m[1] = -t.m12() / det;
    m[2] = -t.m21() / det;
    m[3] = t.m11() / det;
    m[4] = -(m[0] * t.dx() + m[2] * t.dy());
    m[5] = -(m[1] * t.dx() + m[3] * t.dy());
    return true;
}

double normalizedAngle(double angle)
{
    angle = std::fmod(angle, 360.0);
    if (angle < 0.0)
        angle += 360.0;
    // A tiny negative angle rounds up to 360 itself.
    if (angle >= 360.0)
        angle -= 360.0;
    return angle;
}

} // namespace

ZoruvorRenderer::ZoruvorRenderer(QObject *parent)
    : QObject(parent)
    , m_creator(new ZoruvorCreator(this))
{
    m_creator->setReceiver(this);
}

ZoruvorRenderer::~ZoruvorRenderer()
{
    // The calculator waits for its running strips, which may still post news
    // here; this object must be whole while they do.
    delete m_creator;
    m_creator = nullptr;
}

void ZoruvorRenderer::setModel(ZoruvorModel *model)
{
    m_model = model;
}

void ZoruvorRenderer::setView(ZoruvorView *view)
{
    m_view = view;
    if (m_model && m_view) {
        m_view->setColorSettings(
            m_model->gradient(), m_model->backgroundColor(), m_model->colorMapping());
        m_view->setViewSettings(m_model->viewSettings());
        m_view->setAnimationState(m_model->animationState());
    }
}

void ZoruvorRenderer::setPriority(int priority)
{
    m_creator->setPriority(priority);
}

void ZoruvorRenderer::setPreviewMode(bool preview)
{
    if (m_previewMode == preview)
        return;
    m_previewMode = preview;
    m_creator->setPreviewMode(preview);
}

void ZoruvorRenderer::setResolution(const QSize &size)
{
    if (size == m_resolution)
        return;
    m_resolution = size;
    m_creator->setResolution(size);
}

void ZoruvorRenderer::setEnabled(bool enable)
{
    if (m_enabled == enable)
        return;
    m_enabled = enable;
    m_creator->setEnabled(enable);
    if (!enable) {
        if (m_view)
            m_view->clearView();
    } else {
        m_creator->updateData(&m_data);
        if (m_view)
            m_view->initialUpdate(&m_data);
    }
}

void ZoruvorRenderer::setGeneratorSettings(const CalculationSettings &settings)
{
    m_creator->setGeneratorSettings(settings);
}

void ZoruvorRenderer::setColorSettings(
    const Gradient &gradient, const QColor &backgroundColor, const ColorSettings &colorMapping)
{
    if (m_view)
        m_view->setColorSettings(gradient, backgroundColor, colorMapping);
}

void ZoruvorRenderer::setGradient(const Gradient &gradient)
{
    if (m_view)
        m_view->setGradient(gradient);
}

void ZoruvorRenderer::setBackgroundColor(const QColor &color)
{
    if (m_view)
        m_view->setBackgroundColor(color);
}

void ZoruvorRenderer::setColorMapping(const ColorSettings &colorMapping)
{
    if (m_view)
        m_view->setColorMapping(colorMapping);
}

void ZoruvorRenderer::setViewSettings(const RenderSettings &settings)
{
    if (m_view)
        m_view->setViewSettings(settings);
}

void ZoruvorRenderer::setAnimationState(const AnimationState &state)
{
    if (m_view)
        m_view->setAnimationState(state);
}

void ZoruvorRenderer::setPosition(const Position &p)
{
    if (p == m_position)
        return;
    if (m_enabled && !m_previewMode && m_view) {
        // The inverse of T(p) followed by T(old)^-1: maps an old pixel to the
        // new pixel that shows the same plane point.
        m_view->transformView(reprojection(m_position, p));
    }
    m_position = p;
    m_creator->setPosition(p);
    if (m_model && m_model->isHovering() && !m_model->isTracking())
        setHoveringPoint(m_hoverPoint);
}

void ZoruvorRenderer::setZoruvorType(const ZoruvorType &type)
{
    if (type == m_zoruvorType)
        return;
    m_zoruvorType = type;
    m_creator->setZoruvorType(type);
    if (isJulia(type) && m_model)
        m_model->clearHovering();
}

void ZoruvorRenderer::setParameters(const ZoruvorType &type, const Position &p)
{
    if (type == m_zoruvorType) {
        setPosition(p);
        return;
    }
    m_zoruvorType = type;
    m_position = p;
    m_creator->setParameters(type, p);
    if (isJulia(type) && m_model)
        m_model->clearHovering();
}

void ZoruvorRenderer::changePosition(const QTransform &t)
{
    if (!m_model)
        return;
    Position p;
    if (positionAfter(t, &p))
        m_model->setPosition(p);
}

void ZoruvorRenderer::setTrackingTransform(const QTransform &t)
{
    if (!m_model)
        return;
    Position p;
    if (positionAfter(t, &p))
        m_model->setTrackingPosition(p);
}

// The position read off t^-1 followed by T(current position): the centre is
// the image of the grid centre, and the line of one grid height from there
// gives zoom and angle. The line's plane vector is R(-angle) applied to the
// pixel vector u = t^-1 (1, 0), scaled, so its length and direction follow
// from u alone, without rounding the tiny plane vector itself.
bool ZoruvorRenderer::positionAfter(const QTransform &t, Position *result) const
{
    double m[6];
    if (!invertPixelTransform(t, m))
        return false; // a degenerate gesture says nothing about a position
    const Frame frame(m_position, m_resolution);
    const QPointF g(frame.gx, frame.gy);
    const QPointF q(m[0] * g.x() + m[2] * g.y() + m[4], m[1] * g.x() + m[3] * g.y() + m[5]);
    const double ux = m[0];
    const double uy = m[1];
    result->center = frame.toPlane(q);
    result->zoom = m_position.zoom - std::log10(std::sqrt(ux * ux + uy * uy));
    result->angle = normalizedAngle(m_position.angle - std::atan2(uy, ux) * 180.0 / M_PI);
    return true;
}

void ZoruvorRenderer::clearTracking()
{
    if (m_model)
        m_model->clearTracking();
}

void ZoruvorRenderer::setHoveringPoint(const QPointF &point)
{
    if (!m_model || isJulia(m_model->zoruvorType()))
        return;
    m_hoverPoint = point;
    m_model->setHoveringParameters(juliaType(point), juliaPosition());
}

void ZoruvorRenderer::clearHovering()
{
    if (m_model)
        m_model->clearHovering();
}

void ZoruvorRenderer::switchToJulia(const QPointF &point)
{
    if (!m_model || isJulia(m_model->zoruvorType()))
        return;
    m_model->setParameters(juliaType(point), juliaPosition());
}

void ZoruvorRenderer::navigateForward()
{
    if (m_model && m_model->canNavigateForward())
        m_model->navigateForward();
}

void ZoruvorRenderer::navigateBackward()
{
    if (m_model && m_model->canNavigateBackward())
        m_model->navigateBackward();
}

const ZoruvorData *ZoruvorRenderer::zoruvorData()
{
    m_creator->updateData(&m_data);
    return &m_data;
}

void ZoruvorRenderer::customEvent(QEvent *event)
{
    if (event->type() != QEvent::Type(ZoruvorCreator::UpdateEventType) || !m_enabled)
        return;
    switch (m_creator->updateData(&m_data)) {
    case ZoruvorCreator::InitialUpdate:
        if (m_view)
            m_view->initialUpdate(&m_data);
        break;
    case ZoruvorCreator::PartialUpdate:
        if (m_view)
            m_view->partialUpdate(&m_data);
        break;
    case ZoruvorCreator::FullUpdate:
        if (m_view)
            m_view->fullUpdate(&m_data);
        break;
    case ZoruvorCreator::NoUpdate:
    case ZoruvorCreator::InvalidUpdate:
        break;
    }
}

QTransform ZoruvorRenderer::transformFromPosition(const Position &p) const
{
    const double w = m_resolution.width();
    const double h = m_resolution.height();
    const double s = std::pow(10.0, -p.zoom) / h;
    // QTransform classifies the rotation once, while its entries are still
    // of unit size: angles a hair off a multiple of 90 degrees are snapped
    // to it (Qt computes those exactly), or the matrix is taken for a plain
    // scaling and keeps a stray unscaled entry.
    double rotation = normalizedAngle(-p.angle);
    const double quarter = std::round(rotation / 90.0);
    if (std::abs(rotation - quarter * 90.0) < 1e-10)
        rotation = quarter * 90.0;
    if (rotation > 180.0)
        rotation -= 360.0;
    QTransform t;
    t.translate(p.center.x(), p.center.y());
    t.rotate(rotation);
    t.scale(s, s);
    t.translate(-w / 2.0, -h / 2.0);
    return t;
}

Position ZoruvorRenderer::positionFromTransform(const QTransform &t) const
{
    const double w = m_resolution.width();
    const double h = m_resolution.height();
    const QPointF p1 = t.map(QPointF(w / 2.0, h / 2.0));
    double dx;
    double dy;
    if (t.isAffine()) {
        // The line's plane vector straight from the linear part: deep in a
        // zoom, p2 - p1 would cancel to a few units of the last place and
        // give a wrong zoom and angle.
        dx = t.m11() * h;
        dy = t.m12() * h;
    } else {
        const QPointF p2 = t.map(QPointF(w / 2.0 + h, h / 2.0));
        dx = p2.x() - p1.x();
        dy = p2.y() - p1.y();
    }
    Position p;
    p.center = p1;
    p.zoom = -std::log10(std::sqrt(dx * dx + dy * dy));
    p.angle = normalizedAngle(-std::atan2(dy, dx) * 180.0 / M_PI);
    return p;
}

QTransform ZoruvorRenderer::reprojection(const Position &from, const Position &to) const
{
    // Old pixel q -> plane c_from + L_from (q - g) -> new pixel
    // g + L_to^-1 (c_from - c_to) + L_to^-1 L_from (q - g), g the grid
    // centre; L(v) = s R(v) with R(v) = (cos v.x + sin v.y, -sin v.x + cos v.y).
    const Frame f(from, m_resolution);
    const Frame t(to, m_resolution);
    const double k = std::pow(10.0, to.zoom - from.zoom); // s_from / s_to
    auto rotateFrom = [&f](double x, double y) {
        return QPointF(f.cosA * x + f.sinA * y, -f.sinA * x + f.cosA * y);
    };
    auto unrotateTo = [&t](const QPointF &v) {
        return QPointF(t.cosA * v.x() - t.sinA * v.y(), t.sinA * v.x() + t.cosA * v.y());
    };
    const QPointF col1 = unrotateTo(rotateFrom(1.0, 0.0)) * k;
    const QPointF col2 = unrotateTo(rotateFrom(0.0, 1.0)) * k;
    const QPointF shift = unrotateTo(QPointF(f.cx - t.cx, f.cy - t.cy)) / t.s;
    const double gx = t.gx;
    const double gy = t.gy;
    return QTransform(col1.x(), col1.y(), col2.x(), col2.y(),
        gx + shift.x() - (col1.x() * gx + col2.x() * gy),
        gy + shift.y() - (col1.y() * gx + col2.y() * gy));
}

ZoruvorType ZoruvorRenderer::juliaType(const QPointF &point) const
{
    ZoruvorType t;
    t.set = ZoruvorType::Julia;
    t.juliaPoint = Frame(m_position, m_resolution).toPlane(point);
    t.exponentMode = m_zoruvorType.exponentMode;
    t.integerExponent = m_zoruvorType.integerExponent;
    t.realExponent = m_zoruvorType.realExponent;
    t.formula = m_zoruvorType.formula;
    return t;
}

Position ZoruvorRenderer::juliaPosition() const
{
    const double e = m_zoruvorType.exponentMode == ZoruvorType::Integer
        ? double(m_zoruvorType.integerExponent)
        : m_zoruvorType.realExponent;
    Position p;
    p.zoom = (m_position.zoom + 0.45) / e - 0.45;
    // An exponent of 0 (only from a damaged document) would frame the set at
    // an infinite or undefined zoom; keep the current one instead.
    if (!std::isfinite(p.zoom))
        p.zoom = m_position.zoom;
    return p;
}
