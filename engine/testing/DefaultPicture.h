#ifndef DEFAULTPICTURE_H
#define DEFAULTPICTURE_H

#include "engine/Colouring.h"
#include "engine/ImageCreator.h"
#include "engine/ZoruvorDefaults.h"
#include "engine/testing/ViewParameters.h"

#include <QColor>
#include <QImage>
#include <QSemaphore>
#include <QSize>

// The default view (the Mandelbrot set at its default framing, in the
// default colours and settings on black) rendered at size on the work queue
// of ZoruvorServices::taskManager(), as an export makes it, for the tests and
// the benchmarks. Null when the size is refused or the picture is not
// complete within timeoutMs.
inline QImage renderDefaultPicture(const QSize &size, int timeoutMs = 600000)
{
    ImageCreator creator;
    if (!creator.setResolution(size))
        return QImage();
    creator.setParameters(mandelbrot(), ZoruvorUtils::defaultPosition(mandelbrot()));
    creator.setColorSettings(
        ZoruvorUtils::defaultGradient(), Qt::black, ZoruvorUtils::defaultColorMapping());
    creator.setGeneratorSettings(ZoruvorUtils::defaultGeneratorSettings());
    creator.setViewSettings(ZoruvorUtils::defaultViewSettings());
    QSemaphore done;
    QObject::connect(&creator, &ImageCreator::completed, [&done] { done.release(); });
    creator.start();
    if (!done.tryAcquire(1, timeoutMs))
        return QImage();
    return creator.image();
}

#endif // DEFAULTPICTURE_H
