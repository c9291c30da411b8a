#include "app/ImageView.h"

#include "engine/Colouring.h"
#include "engine/ZoruvorRenderer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// x -> a + op(x - a).
QTransform aboutPoint(const QPointF &a, const QTransform &op)
{
    return QTransform::fromTranslate(-a.x(), -a.y()) * op * QTransform::fromTranslate(a.x(), a.y());
}

QTransform scalingAbout(const QPointF &a, double factor)
{
    return aboutPoint(a, QTransform::fromScale(factor, factor));
}

QTransform rotationAbout(const QPointF &a, double degrees)
{
    QTransform rotation;
    rotation.rotate(degrees);
    return aboutPoint(a, rotation);
}

// A wheel turn in eighths of a degree. Some platforms report a turn with
// Shift or Alt held on the horizontal axis, so the larger component counts.
int wheelDelta(const QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    return std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
}

constexpr double DragDecade = 400.0; // drag pixels per factor of ten
constexpr double WheelDecade = 960.0; // wheel eighths of a degree per factor of ten

} // namespace

ImageView::ImageView(QWidget *parent, ZoruvorRenderer *renderer)
    : QWidget(parent)
    , renderer(renderer)
{
    setObjectName(QStringLiteral("ImageView"));
    // The right button drives drags, so it must arrive as a plain press.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setInteractive(false);
}

ImageView::~ImageView() = default;

void ImageView::setInteractive(bool enable)
{
    // A drag left running would never see its release.
    if (!enable && isDragging())
        cancelDrag();
    interactive = enable;
    setFocusPolicy(enable ? Qt::WheelFocus : Qt::NoFocus);
    setMouseTracking(enable);
}

QTransform ImageView::worldTransform() const
{
    return isDragging() ? trackingTransform * imageToWidget : imageToWidget;
}

void ImageView::calculateScale()
{
    const double iw = picture.width();
    const double ih = picture.height();
    const double w = width();
    const double h = height();
    // An empty picture or widget has no fit; the identity keeps both
    // transforms invertible.
    if (picture.isNull() || iw <= 0.0 || ih <= 0.0 || w <= 0.0 || h <= 0.0) {
        imageToWidget = QTransform();
        widgetToImage = QTransform();
        return;
    }
    const double s = h / ih;
    imageToWidget = QTransform::fromTranslate(-iw / 2.0, -ih / 2.0) * QTransform::fromScale(s, s)
        * QTransform::fromTranslate(w / 2.0, h / 2.0);
    widgetToImage = imageToWidget.inverted();
}

QTransform ImageView::imageTransform(const QTransform &widgetTransform) const
{
    return imageToWidget * widgetTransform * widgetToImage;
}

void ImageView::changePosition(const QTransform &widgetTransform)
{
    if (renderer)
        renderer->changePosition(imageTransform(widgetTransform));
}

QPointF ImageView::imagePoint(const QTransform &widgetToPicture, const QPointF &widgetPoint) const
{
    const QPointF p = widgetToPicture.map(widgetPoint);
    return QPointF(std::round(p.x()), std::round(p.y()));
}

void ImageView::cancelDrag()
{
    const bool moved = !trackingTransform.isIdentity();
    m_interactionMode = None;
    trackingTransform = QTransform();
    if (renderer)
        renderer->clearTracking();
    if (moved)
        update();
}

void ImageView::mousePressEvent(QMouseEvent *event)
{
    if (!acceptsInput())
        return;
    if (isDragging()) {
        cancelDrag();
        return;
    }
    if (event->button() == Qt::XButton2) {
        if (renderer)
            renderer->navigateForward();
        return;
    }
    if (event->button() == Qt::XButton1) {
        if (renderer)
            renderer->navigateBackward();
        return;
    }

    pressPosition = event->pos();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    switch (event->button()) {
    case Qt::MiddleButton:
        m_interactionMode = Pan;
        break;
    case Qt::RightButton:
        if (modifiers & Qt::ShiftModifier)
            m_interactionMode = RotateAroundCenter;
        else if (modifiers & Qt::ControlModifier)
            m_interactionMode = RotateByDrag;
        else
            m_interactionMode = ZoomOut;
        break;
    case Qt::LeftButton:
        if (modifiers & Qt::ShiftModifier)
            m_interactionMode = Pan;
        else if (modifiers & Qt::ControlModifier)
            m_interactionMode = ZoomAroundCenter;
        else
            m_interactionMode = ZoomIn;
        break;
    default:
        m_interactionMode = None;
        break;
    }
    trackingTransform = QTransform();
}

void ImageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!acceptsInput())
        return;
    if (!isDragging()) {
        if (renderer)
            renderer->setHoveringPoint(imagePoint(widgetToImage, event->localPos()));
        return;
    }

    const QPointF p = pressPosition;
    const QPointF q = event->localPos();
    const QPointF m(width() / 2.0, height() / 2.0);
    const double dx = q.x() - p.x();
    const double dy = q.y() - p.y();
    const double distance = std::sqrt(dx * dx + dy * dy);

    QTransform t;
    switch (m_interactionMode) {
    case Pan:
        t = QTransform::fromTranslate(dx, dy);
        break;
    case RotateAroundCenter:
        t = rotationAbout(m,
            (std::atan2(q.y() - m.y(), q.x() - m.x()) - std::atan2(p.y() - m.y(), p.x() - m.x()))
                * 180.0 / M_PI);
        break;
    case ZoomIn:
        t = scalingAbout(p, std::pow(10.0, distance / DragDecade));
        break;
    case ZoomOut:
        t = scalingAbout(p, std::pow(10.0, -distance / DragDecade));
        break;
    case RotateByDrag:
        t = rotationAbout(m, dx * 0.5);
        break;
    case ZoomAroundCenter:
        t = scalingAbout(m, std::pow(10.0, dy / DragDecade));
        break;
    case None:
        break;
    }
    // A move back to the press point is no gesture at all; composing with a
    // non-trivial fit could leave rounding noise that would count as one.
    trackingTransform = t.isIdentity() ? QTransform() : imageTransform(t);
    if (renderer)
        renderer->setTrackingTransform(trackingTransform);
    update();
}

void ImageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!acceptsInput() || !isDragging())
        return;
    if (!trackingTransform.isIdentity()) {
        if (renderer)
            renderer->changePosition(trackingTransform);
        update();
    }
    m_interactionMode = None;
    trackingTransform = QTransform();
    if (renderer) {
        renderer->clearTracking();
        renderer->setHoveringPoint(imagePoint(widgetToImage, event->localPos()));
    }
}

void ImageView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!acceptsInput() || !renderer)
        return;
    renderer->switchToJulia(imagePoint(worldTransform().inverted(), event->localPos()));
}

void ImageView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (acceptsInput() && renderer)
        renderer->clearHovering();
}

void ImageView::wheelEvent(QWheelEvent *event)
{
    if (!acceptsInput() || isDragging()) {
        event->ignore();
        return;
    }
    event->accept();
    const int d = wheelDelta(event);
    // Touchpads send turns of zero at the start and end of a scroll; the
    // identity would still be a new position after rounding, a history step.
    if (d == 0)
        return;
    const QPointF m(width() / 2.0, height() / 2.0);
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    QTransform t;
    if (modifiers & Qt::ShiftModifier)
        t = rotationAbout(m, -d / 4.0);
    else if (modifiers & Qt::ControlModifier)
        t = scalingAbout(m, std::pow(10.0, -d / WheelDecade));
    else
        t = scalingAbout(event->position(), std::pow(10.0, -d / WheelDecade));
    changePosition(t);
}

void ImageView::keyPressEvent(QKeyEvent *event)
{
    if (!acceptsInput() || (event->modifiers() & Qt::AltModifier)) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Escape && isDragging()) {
        cancelDrag();
        event->accept();
        return;
    }
    const double quarter = height() / 4.0;
    const QPointF m(width() / 2.0, height() / 2.0);
    QTransform t;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        t = scalingAbout(m, 2.0);
        break;
    case Qt::Key_Minus:
        t = scalingAbout(m, 0.5);
        break;
    case Qt::Key_Left:
        t = QTransform::fromTranslate(quarter, 0.0);
        break;
    case Qt::Key_Right:
        t = QTransform::fromTranslate(-quarter, 0.0);
        break;
    case Qt::Key_Up:
        t = QTransform::fromTranslate(0.0, quarter);
        break;
    case Qt::Key_Down:
        t = QTransform::fromTranslate(0.0, -quarter);
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
    changePosition(t);
}

void ImageView::paintEvent(QPaintEvent *)
{
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(worldTransform());
    painter.drawImage(0, 0, picture);
}

void ImageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (renderer)
        renderer->setResolution(event->size() + QSize(2, 2));
    calculateScale();
}

QColor ImageView::fillColor() const
{
    return background.isValid() ? background : QColor(Qt::black);
}

void ImageView::applyBackground()
{
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(background));
    setPalette(pal);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

void ImageView::fillGradientTable()
{
    if (!gradientCache)
        gradientCache.reset(new uint[ZoruvorUtils::gradientCacheSize]);
    ZoruvorUtils::fillGradientCache(gradient, gradientCache.get(), ZoruvorUtils::gradientCacheSize);
}

void ImageView::colorRect(const ZoruvorData *data, const QRect &rect)
{
    if (!data || !data->buffer || picture.isNull())
        return;
    // Never past the picture or the samples the grid holds.
    const QRect target
        = rect & picture.rect() & QRect(0, 0, data->size.width() - 2, data->size.height() - 2);
    if (target.isEmpty())
        return;
    ColorSettings mapping = colorMapping;
    mapping.offset = mapping.offset + animationState.phase1;
    if (mapping.offset > 1.0)
        mapping.offset = mapping.offset - 1.0;
    // Before the first gradient the mapper has no table and paints every
    // sample in the inside colour, so the picture shows the background.
    const ZoruvorUtils::ColorMapper mapper(gradientCache.get(),
        gradientCache ? ZoruvorUtils::gradientCacheSize : 0, fillColor().rgb(), mapping);
    ZoruvorUtils::drawImage(picture, data, target, mapper, AntiAliasing(viewSettings.antiAliasing));
}

void ImageView::recolor()
{
    if (!picture.isNull() && renderer)
        initialUpdate(renderer->zoruvorData());
}

void ImageView::clearView()
{
    picture = QImage();
    lastArea = QRect();
    m_interactionMode = None;
    trackingTransform = QTransform();
    if (interactive && renderer) {
        renderer->clearTracking();
        renderer->clearHovering();
    }
    calculateScale();
    update();
    emit frameProgress(0, 0);
}

void ImageView::transformView(const QTransform &transform)
{
    if (picture.isNull())
        return;
    QImage reprojected(size(), QImage::Format_RGB32);
    if (!reprojected.isNull()) {
        reprojected.fill(fillColor());
        QPainter painter(&reprojected);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(transform * imageToWidget);
        painter.drawImage(0, 0, picture);
    }
    picture = reprojected;
    lastArea = QRect();
    calculateScale();
    update();
    // A new frame is on its way for the new position.
    emit frameProgress(0, picture.height() + 2);
}

void ImageView::initialUpdate(const ZoruvorData *data)
{
    const QSize pictureSize = data && data->buffer ? data->size - QSize(2, 2) : QSize(-1, -1);
    if (picture.isNull() || picture.size() != pictureSize) {
        QImage fresh;
        if (pictureSize.width() > 0 && pictureSize.height() > 0) {
            fresh = QImage(pictureSize, QImage::Format_RGB32);
            if (!fresh.isNull()) {
                fresh.fill(fillColor());
                if (!picture.isNull()) {
                    // The old picture as it was shown stands in until rows arrive.
                    QPainter painter(&fresh);
                    painter.setRenderHint(QPainter::SmoothPixmapTransform);
                    painter.setTransform(imageToWidget);
                    painter.drawImage(0, 0, picture);
                }
            }
        }
        picture = fresh;
        calculateScale();
        update();
    }
    lastArea = QRect();
    partialUpdate(data);
    reportProgress(data);
}

void ImageView::partialUpdate(const ZoruvorData *data)
{
    if (!data || !data->buffer || picture.isNull() || data->validRegions.isEmpty())
        return;
    const QRect region = data->validRegions.first();
    if (region.top() != 0 || region.bottom() <= lastArea.bottom())
        return;
    const int top = std::max(lastArea.bottom() - 1, 0);
    const QRect rect(QPoint(0, top), QPoint(region.width() - 3, region.bottom() - 2));
    colorRect(data, rect);
    lastArea = region;
    if (!rect.isEmpty())
        update(worldTransform().mapRect(rect).adjusted(-1, -1, 1, 1));
    reportProgress(data);
}

void ImageView::reportProgress(const ZoruvorData *data)
{
    const int total = data && data->buffer ? data->size.height() : 0;
    const int done = lastArea.isNull() ? 0 : qMin(lastArea.bottom() + 1, total);
    emit frameProgress(done, total);
}

void ImageView::fullUpdate(const ZoruvorData *data)
{
    const QSize pictureSize = data && data->buffer ? data->size - QSize(2, 2) : QSize(-1, -1);
    QImage fresh;
    if (pictureSize.width() > 0 && pictureSize.height() > 0)
        fresh = QImage(pictureSize, QImage::Format_RGB32);
    picture = fresh;
    if (!picture.isNull()) {
        picture.fill(fillColor());
        colorRect(data, picture.rect());
    }
    lastArea = picture.rect();
    calculateScale();
    update();
    emit frameProgress(1, 1);
}

void ImageView::setColorSettings(
    const Gradient &newGradient, const QColor &backgroundColor, const ColorSettings &mapping)
{
    gradient = newGradient;
    background = backgroundColor;
    colorMapping = mapping;
    fillGradientTable();
    applyBackground();
    recolor();
}

void ImageView::setGradient(const Gradient &newGradient)
{
    gradient = newGradient;
    fillGradientTable();
    recolor();
}

void ImageView::setBackgroundColor(const QColor &color)
{
    background = color;
    applyBackground();
    recolor();
}

void ImageView::setColorMapping(const ColorSettings &mapping)
{
    colorMapping = mapping;
    recolor();
}

void ImageView::setViewSettings(const RenderSettings &settings)
{
    viewSettings = settings;
    recolor();
}

void ImageView::setAnimationState(const AnimationState &state)
{
    if (state.phase1 == animationState.phase1)
        return;
    animationState = state;
    recolor();
}
