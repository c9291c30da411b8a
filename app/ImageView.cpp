/*
 * Turns samples delivered by the renderer into a picture and user input into transforms for that
 * renderer. Two coordinate systems meet here: input arrives in widget pixels, while the renderer
 * is given picture pixels, so calculateScale() must run after each change of picture or widget
 * size to keep the two conversion matrices current. A drag is only previewed through
 * m_trackingTransform until its release commits it; wheel and keys commit at once. In the other
 * direction, update calls colour the rows that have become final, with m_lastArea remembering how
 * far the colouring got, and a change of colours replays the same path from the top.
 */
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
    // QTransform products apply the left factor first: move the point to the origin, apply the
    // operation, move back. Swapping the outer two would fix a different point.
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

// The scale is exponential so that equal distances multiply the zoom by equal factors: a drag of
// 120 pixels gives 10^0.3, about 2, and 240 pixels about 4.
constexpr double DragDecade = 400.0; // drag pixels per factor of ten
constexpr double WheelDecade = 960.0; // wheel eighths of a degree per factor of ten

} // namespace

ImageView::ImageView(QWidget *parent, ZoruvorRenderer *renderer)
    : QWidget(parent)
    , m_renderer(renderer)
{
    setObjectName(QStringLiteral("ImageView"));
    // The right button drives drags, so it must arrive as a plain press.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setInteractive(false);
}

ImageView::~ImageView() = default;

// Mouse tracking is needed for the hover point, since without it Qt sends move events only while a
// button is held.
void ImageView::setInteractive(bool enable)
{
    // A drag left running would never see its release.
    if (!enable && isDragging())
        cancelDrag();
    m_interactive = enable;
    setFocusPolicy(enable ? Qt::WheelFocus : Qt::NoFocus);
    setMouseTracking(enable);
}

// The tracking transform works in picture pixels and so comes before the fit to the widget.
// Painting, partial repaints and the double click share this matrix, which keeps them in step with
// a picture that is being dragged.
QTransform ImageView::worldTransform() const
{
    return isDragging() ? m_trackingTransform * m_imageToWidget : m_imageToWidget;
}

void ImageView::calculateScale()
{
    const double iw = m_picture.width();
    const double ih = m_picture.height();
    const double w = width();
    const double h = height();
    // An empty picture or widget has no fit; the identity keeps both
    // transforms invertible.
    if (m_picture.isNull() || iw <= 0.0 || ih <= 0.0 || w <= 0.0 || h <= 0.0) {
        m_imageToWidget = QTransform();
        m_widgetToImage = QTransform();
        return;
    }
    // Only the height decides the scale; a picture that is relatively wider than the widget is cut
    // off equally left and right. An 800 x 600 picture in a 500 x 300 widget gets the scale 0.5,
    // and its centre (400, 300) lands on (250, 150).
    const double s = h / ih;
    m_imageToWidget = QTransform::fromTranslate(-iw / 2.0, -ih / 2.0) * QTransform::fromScale(s, s)
        * QTransform::fromTranslate(w / 2.0, h / 2.0);
    m_widgetToImage = m_imageToWidget.inverted();
}

// Goes from picture to widget, applies the gesture there and returns. With a fit scale of 0.5, a
// pan by 10 widget pixels becomes one by 20 picture pixels; the centring offsets cancel out.
QTransform ImageView::imageTransform(const QTransform &widgetTransform) const
{
    return m_imageToWidget * widgetTransform * m_widgetToImage;
}

void ImageView::changePosition(const QTransform &widgetTransform)
{
    if (m_renderer)
        m_renderer->changePosition(imageTransform(widgetTransform));
}

// Rounds to whole picture pixels, as one picture pixel corresponds to one step of the sample grid.
QPointF ImageView::imagePoint(const QTransform &widgetToPicture, const QPointF &widgetPoint) const
{
    const QPointF p = widgetToPicture.map(widgetPoint);
    return QPointF(std::round(p.x()), std::round(p.y()));
}

// Drops the gesture without committing it, so the renderer's position stays as it was before the
// press. Whether the picture was displaced has to be read before the reset, as it decides if a
// repaint is needed.
void ImageView::cancelDrag()
{
    const bool moved = !m_trackingTransform.isIdentity();
    m_interactionMode = None;
    m_trackingTransform = QTransform();
    if (m_renderer)
        m_renderer->clearTracking();
    if (moved)
        update();
}

void ImageView::mousePressEvent(QMouseEvent *event)
{
    if (!acceptsInput())
        return;
    // A second button pressed during a drag cancels it. The releases that follow find no drag and
    // do nothing.
    if (isDragging()) {
        cancelDrag();
        return;
    }
    if (event->button() == Qt::XButton2) {
        if (m_renderer)
            m_renderer->navigateForward();
        return;
    }
    if (event->button() == Qt::XButton1) {
        if (m_renderer)
            m_renderer->navigateBackward();
        return;
    }

    m_pressPosition = event->pos();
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
    // Other buttons leave the mode at None, which isDragging() reads as no drag, so later moves
    // just hover.
    default:
        m_interactionMode = None;
        break;
    }
    m_trackingTransform = QTransform();
}

void ImageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!acceptsInput())
        return;
    if (!isDragging()) {
        if (m_renderer)
            m_renderer->setHoveringPoint(imagePoint(m_widgetToImage, event->localPos()));
        return;
    }

    // The gesture is computed from the press point on every move instead of being added up, so
    // rounding errors do not accumulate and moving back undoes it. Press and current position are
    // both in widget pixels.
    const QPointF p = m_pressPosition;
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
        // The angle swept around the widget's centre. Where atan2 jumps from 180 to -180 degrees
        // the difference is off by a full turn, which gives the same rotation.
        t = rotationAbout(m,
            (std::atan2(q.y() - m.y(), q.x() - m.x()) - std::atan2(p.y() - m.y(), p.x() - m.x()))
                * 180.0 / M_PI);
        break;
    case ZoomIn:
        // Only the distance from the press point counts, not the direction, so this mode cannot
        // shrink and ZoomOut, with the negated exponent, cannot enlarge.
        t = scalingAbout(p, std::pow(10.0, distance / DragDecade));
        break;
    case ZoomOut:
        t = scalingAbout(p, std::pow(10.0, -distance / DragDecade));
        break;
    case RotateByDrag:
        // Half a degree per horizontal pixel: 180 pixels make a quarter turn.
        t = rotationAbout(m, dx * 0.5);
        break;
    case ZoomAroundCenter:
        // The sign of the vertical movement counts here: 400 pixels down enlarge tenfold, 400 up
        // shrink to a tenth.
        t = scalingAbout(m, std::pow(10.0, dy / DragDecade));
        break;
    case None:
        break;
    }
    // A move back to the press point is no gesture at all; composing with a
    // non-trivial fit could leave rounding noise that would count as one.
    m_trackingTransform = t.isIdentity() ? QTransform() : imageTransform(t);
    if (m_renderer)
        m_renderer->setTrackingTransform(m_trackingTransform);
    update();
}

void ImageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!acceptsInput() || !isDragging())
        return;
    // A plain click leaves the identity and commits nothing. The tracking transform is already in
    // picture pixels, so it goes straight to the renderer; this class's own changePosition() would
    // convert it a second time.
    if (!m_trackingTransform.isIdentity()) {
        if (m_renderer)
            m_renderer->changePosition(m_trackingTransform);
        update();
    }
    m_interactionMode = None;
    m_trackingTransform = QTransform();
    if (m_renderer) {
        m_renderer->clearTracking();
        // Hovering was suspended during the drag and resumes here, at the release point, without
        // waiting for the next move.
        m_renderer->setHoveringPoint(imagePoint(m_widgetToImage, event->localPos()));
    }
}

// Qt sends this event in place of the second press, so no drag starts and the release after it is
// ignored. The inverse of the displayed transform finds the point the user actually sees under the
// cursor.
void ImageView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!acceptsInput() || !m_renderer)
        return;
    m_renderer->switchToJulia(imagePoint(worldTransform().inverted(), event->localPos()));
}

void ImageView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (acceptsInput() && m_renderer)
        m_renderer->clearHovering();
}

void ImageView::wheelEvent(QWheelEvent *event)
{
    // A committed position in the middle of a drag would change what the drag's transform refers
    // to, so the wheel is refused until the drag ends.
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
    // A common wheel notch reports 120. With Shift it turns the picture by -30 degrees; otherwise
    // it scales by 10^-0.125, about 0.75, and a notch the other way by about 1.33. Without a
    // modifier the point under the cursor stays in place, with Control the widget's centre does.
    QTransform t;
    if (modifiers & Qt::ShiftModifier)
        t = rotationAbout(m, -d / 4.0);
    else if (modifiers & Qt::ControlModifier)
        t = scalingAbout(m, std::pow(10.0, -d / WheelDecade));
    else
        t = scalingAbout(event->position(), std::pow(10.0, -d / WheelDecade));
    changePosition(t);
}

// Ignored keys travel on to the parent widgets, which is how the window gets Alt combinations and
// an Escape that had no drag to cancel.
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
    // Horizontal steps also use a quarter of the height, so all four arrows move equally far. The
    // picture moves against the arrow: Left shifts it right and reveals what lies to the left.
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
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(worldTransform());
    painter.drawImage(0, 0, m_picture);
}

// A 640 x 480 widget asks for 642 x 482 samples. The current picture is refitted to the new size,
// so it can stay on display until samples of the new resolution arrive.
void ImageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_renderer)
        m_renderer->setResolution(event->size() + QSize(2, 2));
    calculateScale();
}

QColor ImageView::fillColor() const
{
    return m_background.isValid() ? m_background : QColor(Qt::black);
}

void ImageView::applyBackground()
{
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(m_background));
    setPalette(pal);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

// The table is allocated once and refilled afterwards. Until then the null pointer tells
// colorRect() that no gradient has been set.
void ImageView::fillGradientTable()
{
    if (!m_gradientCache)
        m_gradientCache.reset(new uint[ZoruvorUtils::gradientCacheSize]);
    ZoruvorUtils::fillGradientCache(
        m_gradient, m_gradientCache.get(), ZoruvorUtils::gradientCacheSize);
}

void ImageView::colorRect(const ZoruvorData *data, const QRect &rect)
{
    if (!data || !data->buffer || m_picture.isNull())
        return;
    // Never past the picture or the samples the grid holds.
    const QRect target
        = rect & m_picture.rect() & QRect(0, 0, data->size.width() - 2, data->size.height() - 2);
    if (target.isEmpty())
        return;
    // The phase is added to a copy, so the stored offset does not drift as the animation runs. The
    // sum wraps around at 1: 0.7 plus a phase of 0.6 gives 0.3. A single subtraction is enough as
    // long as both parts are at most 1.
    ColorSettings mapping = m_colorMapping;
    mapping.offset = mapping.offset + m_animationState.phase1;
    if (mapping.offset > 1.0)
        mapping.offset = mapping.offset - 1.0;
    // Before the first gradient the mapper has no table and paints every
    // sample in the inside colour, so the picture shows the background.
    const ZoruvorUtils::ColorMapper mapper(m_gradientCache.get(),
        m_gradientCache ? ZoruvorUtils::gradientCacheSize : 0, fillColor().rgb(), mapping);
    ZoruvorUtils::drawImage(
        m_picture, data, target, mapper, AntiAliasing(m_viewSettings.antiAliasing));
}

// initialUpdate() forgets the rows already coloured, so the samples at hand are mapped again with
// the current settings. Without a picture there is nothing to redo; the next one picks up the
// stored settings.
void ImageView::recolor()
{
    if (!m_picture.isNull() && m_renderer)
        initialUpdate(m_renderer->zoruvorData());
}

// Ends a running drag as well, since its transform referred to the picture being dropped. A
// non-interactive view feeds the renderer no tracking or hover point and so has none to clear.
void ImageView::clearView()
{
    m_picture = QImage();
    m_lastArea = QRect();
    m_interactionMode = None;
    m_trackingTransform = QTransform();
    if (m_interactive && m_renderer) {
        m_renderer->clearTracking();
        m_renderer->clearHovering();
    }
    calculateScale();
    update();
    emit frameProgress(0, 0);
}

// Redraws the old picture as it will appear at the new position, to stand in until new rows
// arrive. The transform is in picture pixels, so it is applied before the fit. The result has the
// widget's size, which makes the recomputed fit the identity.
void ImageView::transformView(const QTransform &transform)
{
    if (m_picture.isNull())
        return;
    QImage reprojected(size(), QImage::Format_RGB32);
    if (!reprojected.isNull()) {
        reprojected.fill(fillColor());
        QPainter painter(&reprojected);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(transform * m_imageToWidget);
        painter.drawImage(0, 0, m_picture);
    }
    m_picture = reprojected;
    m_lastArea = QRect();
    calculateScale();
    update();
    // A new frame is on its way for the new position.
    emit frameProgress(0, m_picture.height() + 2);
}

void ImageView::initialUpdate(const ZoruvorData *data)
{
    // The grid is two samples larger each way than the picture; a missing grid yields a negative
    // size, which leads to a null picture below.
    const QSize pictureSize = data && data->buffer ? data->size - QSize(2, 2) : QSize(-1, -1);
    if (m_picture.isNull() || m_picture.size() != pictureSize) {
        QImage fresh;
        if (pictureSize.width() > 0 && pictureSize.height() > 0) {
            fresh = QImage(pictureSize, QImage::Format_RGB32);
            if (!fresh.isNull()) {
                fresh.fill(fillColor());
                if (!m_picture.isNull()) {
                    // The old picture as it was shown stands in until rows arrive.
                    QPainter painter(&fresh);
                    painter.setRenderHint(QPainter::SmoothPixmapTransform);
                    painter.setTransform(m_imageToWidget);
                    painter.drawImage(0, 0, m_picture);
                }
            }
        }
        m_picture = fresh;
        calculateScale();
        update();
    }
    // An empty QRect has its bottom at -1, so partialUpdate() accepts any region starting at row 0
    // and colours from the top. Since it may return early, progress is also reported here, which
    // announces a frame that has no final rows yet.
    m_lastArea = QRect();
    partialUpdate(data);
    reportProgress(data);
}

void ImageView::partialUpdate(const ZoruvorData *data)
{
    if (!data || !data->buffer || m_picture.isNull() || data->validRegions.isEmpty())
        return;
    // Only the first region is used, and only if it starts at the top row and reaches further down
    // than the last one. Rows therefore become coloured from the top without gaps.
    const QRect region = data->validRegions.first();
    if (region.top() != 0 || region.bottom() <= m_lastArea.bottom())
        return;
    // Picture row y needs sample rows y to y + 2. If samples 0 to 9 were final, rows 0 to 7 are
    // coloured; when the bottom grows to 19, colouring resumes at row 8 and ends at row 17. The
    // columns lose two in the same way. With fewer than three sample rows the rectangle is empty
    // and nothing is drawn.
    const int top = std::max(m_lastArea.bottom() - 1, 0);
    const QRect rect(QPoint(0, top), QPoint(region.width() - 3, region.bottom() - 2));
    colorRect(data, rect);
    m_lastArea = region;
    // The extra pixel on each side covers the smoothing, which blends neighbouring picture pixels
    // across the edge when the picture is scaled.
    if (!rect.isEmpty())
        update(worldTransform().mapRect(rect).adjusted(-1, -1, 1, 1));
    reportProgress(data);
}

void ImageView::reportProgress(const ZoruvorData *data)
{
    const int total = data && data->buffer ? data->size.height() : 0;
    // Rows count from 0, so a bottom of 19 means 20 finished rows.
    const int done = m_lastArea.isNull() ? 0 : qMin(m_lastArea.bottom() + 1, total);
    emit frameProgress(done, total);
}

void ImageView::fullUpdate(const ZoruvorData *data)
{
    const QSize pictureSize = data && data->buffer ? data->size - QSize(2, 2) : QSize(-1, -1);
    QImage fresh;
    if (pictureSize.width() > 0 && pictureSize.height() > 0)
        fresh = QImage(pictureSize, QImage::Format_RGB32);
    m_picture = fresh;
    if (!m_picture.isNull()) {
        m_picture.fill(fillColor());
        colorRect(data, m_picture.rect());
    }
    m_lastArea = m_picture.rect();
    calculateScale();
    update();
    emit frameProgress(1, 1);
}

// Stores all three settings before a single recolouring, where the separate setters would trigger
// one each. The table must be refilled first, because the recolouring reads it.
void ImageView::setColorSettings(
    const Gradient &newGradient, const QColor &backgroundColor, const ColorSettings &mapping)
{
    m_gradient = newGradient;
    m_background = backgroundColor;
    m_colorMapping = mapping;
    fillGradientTable();
    applyBackground();
    recolor();
}

void ImageView::setGradient(const Gradient &newGradient)
{
    m_gradient = newGradient;
    fillGradientTable();
    recolor();
}

void ImageView::setBackgroundColor(const QColor &color)
{
    m_background = color;
    applyBackground();
    recolor();
}

void ImageView::setColorMapping(const ColorSettings &mapping)
{
    m_colorMapping = mapping;
    recolor();
}

// Of these settings the colouring here reads only the anti-aliasing mode.
void ImageView::setViewSettings(const RenderSettings &settings)
{
    m_viewSettings = settings;
    recolor();
}

// Only phase1 enters the colouring, so an unchanged value skips the costly pass over the samples.
void ImageView::setAnimationState(const AnimationState &state)
{
    if (state.phase1 == m_animationState.phase1)
        return;
    m_animationState = state;
    recolor();
}
