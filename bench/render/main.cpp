// zoruvor-render: renders one view as a whole process, the way the program's
// image export does (ImageCreator on the work queue, the parallel PNG
// encoder), so that a render can be timed next to another renderer.
#include "engine/AdaptiveSampling.h"
#include "engine/Colouring.h"
#include "engine/ImageCreator.h"
#include "engine/PngWriter.h"
#include "engine/TaskManager.h"
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorServices.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QSemaphore>
#include <QThread>

#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdio>

namespace {

// Returns the exit status, so that main() can report and leave in one statement.
int failWith(const QString &message)
{
    std::fprintf(stderr, "zoruvor-render: %s\n", qPrintable(message));
    return 1;
}

// Needs exactly two finite numbers: "1,2,3" fails on the part count and "inf,0" on the finite
// test. The C locale keeps the decimal point a dot whatever the user's locale, and trimming lets
// "-0.7, 0" through. The outputs may be written even when the result is false, so callers must use
// them only after success.
bool parsePair(const QString &text, QChar separator, double &a, double &b)
{
    const QStringList parts = text.split(separator);
    if (parts.size() != 2)
        return false;
    bool okA = false, okB = false;
    a = QLocale::c().toDouble(parts.at(0).trimmed(), &okA);
    b = QLocale::c().toDouble(parts.at(1).trimmed(), &okB);
    return okA && okB && std::isfinite(a) && std::isfinite(b);
}

// The depth whose iteration limit at this zoom is exactly `iterations`
// (or the nearest the formula allows).
double depthFor(int iterations, double zoom)
{
    // The first guess solves iterations = 10^depth * max(zoom + 1.45, 1). For 5000 iterations at
    // zoom 4 that is log10(5000 / 5.45), about 2.963; at zoom -0.45 the divisor is 1, so 20000
    // gives about 4.301.
    double depth = std::log10(iterations / std::max(zoom + 1.45, 1.0));
    // Rounding can leave the guess a little off, so it moves by single representable doubles,
    // first up to reach the limit, then down if it lies above. The cap of 64 steps ends each loop
    // even where no depth gives exactly this limit.
    for (int i = 0; i < 64 && ZoruvorMath::iterationLimit(depth, zoom) < iterations; ++i)
        depth = std::nextafter(depth, 1e9);
    for (int i = 0; i < 64 && ZoruvorMath::iterationLimit(depth, zoom) > iterations; ++i)
        depth = std::nextafter(depth, -1e9);
    return depth;
}

} // namespace

// Settings are layered: program defaults first, then the document, then the single options, each
// layer overwriting the one before. All input is checked before the worker threads start, and the
// output file is opened only once the picture is complete.
int main(int argc, char *argv[])
{
#ifdef __GLIBC__
    // A fresh process would spend much of its one render growing the heap
    // page by page and mapping and unmapping strip buffers; a long-running
    // program has its heap grown by then. Grow it in large steps instead.
    mallopt(M_TOP_PAD, 64 << 20);
    // Blocks below 32 MiB now come from the heap and can be reused after they are freed; larger
    // ones still get a mapping of their own. Both settings must be made before the allocations
    // they are meant to affect.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
    // No window system: images need only Qt's core and image classes, and
    // starting a GUI application would cost more than a small render.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zoruvor-render"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Renders a Mandelbrot view (or a document) with the program's default settings "
        "and writes it as a PNG."));
    parser.addHelpOption();
    const QCommandLineOption centerOption(QStringLiteral("center"),
        QStringLiteral("Centre of the view in the plane (default -0.7,0)."), QStringLiteral("x,y"));
    const QCommandLineOption heightOption(QStringLiteral("height"),
        QStringLiteral("Height of the view in the plane (10^-zoom)."), QStringLiteral("h"));
    const QCommandLineOption zoomOption(
        QStringLiteral("zoom"), QStringLiteral("Zoom (default -0.45)."), QStringLiteral("z"));
    const QCommandLineOption angleOption(
        QStringLiteral("angle"), QStringLiteral("Angle in degrees."), QStringLiteral("degrees"));
    const QCommandLineOption iterationsOption(QStringLiteral("iterations"),
        QStringLiteral("Iterations per sample (sets the depth)."), QStringLiteral("n"));
    const QCommandLineOption depthOption(
        QStringLiteral("depth"), QStringLiteral("Calculation depth."), QStringLiteral("d"));
    const QCommandLineOption documentOption(QStringLiteral("document"),
        QStringLiteral("Render the fractal, position and colours of this document (.smx)."),
        QStringLiteral("file"));
    const QCommandLineOption sizeOption(QStringLiteral("size"),
        QStringLiteral("Image size (default 1920x1080)."), QStringLiteral("WxH"));
    const QCommandLineOption workersOption(QStringLiteral("workers"),
        QStringLiteral("Worker threads (default: one per core)."), QStringLiteral("n"));
    const QCommandLineOption verboseOption(
        QStringList {QStringLiteral("v"), QStringLiteral("verbose")},
        QStringLiteral("Report the render and save times."));
    parser.addOptions({centerOption, heightOption, zoomOption, angleOption, iterationsOption,
        depthOption, documentOption, sizeOption, workersOption, verboseOption});
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The PNG file."));
    // Prints the help or an error for an unknown option and exits by itself, so the code below
    // sees only options declared above.
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        return failWith(QStringLiteral("give one output file (see --help)"));
    const QString output = parser.positionalArguments().first();

    ZoruvorType type = ZoruvorUtils::defaultZoruvorType();
    // The default position depends on the fractal type, so the type comes first.
    Position position = ZoruvorUtils::defaultPosition(type);
    Gradient gradient = ZoruvorUtils::defaultGradient();
    QColor background(Qt::black);
    ColorSettings mapping = ZoruvorUtils::defaultColorMapping();
    CalculationSettings calculation = ZoruvorUtils::defaultGeneratorSettings();
    RenderSettings view = ZoruvorUtils::defaultViewSettings();

    if (parser.isSet(documentOption)) {
        QFile file(parser.value(documentOption));
        if (!file.open(QIODevice::ReadOnly))
            return failWith(file.errorString());
        ZoruvorModel model;
        if (!model.readModel(&file))
            return failWith(QStringLiteral("%1: %2").arg(file.fileName(), model.errorString()));
        type = model.zoruvorType();
        position = model.position();
        // A document without colours of its own shows the default ones.
        if (!model.gradient().isEmpty()) {
            // Gradient and mapping are replaced together or not at all, so a document's mapping is
            // not applied to the default gradient.
            gradient = model.gradient();
            mapping = model.colorMapping();
        }
        if (model.backgroundColor().isValid())
            background = model.backgroundColor();
        // Depth, detail and anti-aliasing stay the program's defaults (a
        // document does not carry them), unless given below.
    }
    if (parser.isSet(centerOption)) {
        double x = 0.0, y = 0.0;
        if (!parsePair(parser.value(centerOption), QLatin1Char(','), x, y))
            return failWith(QStringLiteral("the centre is two numbers, x,y"));
        position.center = QPointF(x, y);
    }
    bool ok = true;
    if (parser.isSet(heightOption)) {
        const double h = QLocale::c().toDouble(parser.value(heightOption), &ok);
        // Written as !(h > 0.0) so that NaN, which fails every comparison, is rejected along with
        // zero and negative heights.
        if (!ok || !(h > 0.0) || !std::isfinite(h))
            return failWith(QStringLiteral("the height is a positive number"));
        // A height of 1 is zoom 0, and 1e-4 is zoom 4.
        position.zoom = -std::log10(h);
    }
    // Handled after the height, so the zoom wins when both are given.
    if (parser.isSet(zoomOption)) {
        position.zoom = QLocale::c().toDouble(parser.value(zoomOption), &ok);
        if (!ok || !std::isfinite(position.zoom))
            return failWith(QStringLiteral("the zoom is a number"));
    }
    if (parser.isSet(angleOption)) {
        position.angle = QLocale::c().toDouble(parser.value(angleOption), &ok);
        if (!ok || !std::isfinite(position.angle))
            return failWith(QStringLiteral("the angle is a number"));
    }
    if (parser.isSet(depthOption)) {
        calculation.depth = QLocale::c().toDouble(parser.value(depthOption), &ok);
        if (!ok || !std::isfinite(calculation.depth))
            return failWith(QStringLiteral("the depth is a number"));
    }
    if (parser.isSet(iterationsOption)) {
        const int n = parser.value(iterationsOption).toInt(&ok);
        if (!ok || n < 1 || n > ZoruvorMath::MaxIterationLimit)
            return failWith(
                QStringLiteral("iterations run from 1 to %1").arg(ZoruvorMath::MaxIterationLimit));
        // The limit depends on the zoom as well as the depth, so this has to follow the document,
        // height and zoom steps. It also replaces a depth given by its own option.
        calculation.depth = depthFor(n, position.zoom);
    }
    QSize size(1920, 1080);
    if (parser.isSet(sizeOption)) {
        const QStringList parts = parser.value(sizeOption).split(QLatin1Char('x'));
        // Both flags stay false unless there are exactly two parts, so the one test below also
        // catches "800" and "800x600x2".
        bool okW = false, okH = false;
        if (parts.size() == 2)
            size = QSize(parts.at(0).toInt(&okW), parts.at(1).toInt(&okH));
        if (!okW || !okH || size.width() < 1 || size.height() < 1)
            return failWith(QStringLiteral("the size is WxH"));
    }
    // Zero stands for an option not given and selects the ideal thread count below; the option
    // itself cannot supply it.
    int workers = 0;
    if (parser.isSet(workersOption)) {
        workers = parser.value(workersOption).toInt(&ok);
        if (!ok || workers < 1 || workers > 1024)
            return failWith(QStringLiteral("workers run from 1 to 1024"));
    }

    QElapsedTimer timer;
    // Started before the manager is made, so the reported render time includes setting up the
    // workers.
    timer.start();
    // Nothing here to keep responsive: the workers run at normal priority.
    TaskManager manager(workers > 0 ? workers : QThread::idealThreadCount(), TaskManager::Normal);
    // Registered before the creator exists and declared outside its block, so the manager outlives
    // the creator.
    ZoruvorServices::setTaskManager(&manager);
    QImage image;
    {
        ImageCreator creator;
        if (!creator.setResolution(size))
            return failWith(QStringLiteral("Not enough memory to perform operation."));
        creator.setParameters(type, position);
        creator.setColorSettings(gradient, background, mapping);
        creator.setGeneratorSettings(calculation);
        creator.setViewSettings(view);
        QSemaphore done;
        // Connected before start(), or a quick render could complete unheard. The lambda has no
        // context object and so runs directly in the thread that emits the signal. This matters
        // because the main thread blocks in acquire() and runs no event loop: a call queued to it
        // would not be delivered and the wait would not end.
        QObject::connect(&creator, &ImageCreator::completed, [&done] { done.release(); });
        creator.start();
        done.acquire();
        // QImage shares its pixels by reference count, so this copy keeps them alive after the
        // creator is destroyed at the end of the block, before encoding begins.
        image = creator.image();
    }
    const qint64 rendered = timer.elapsed();

    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed encoding
    // leaves an existing output file as it was.
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failWith(QStringLiteral("%1: %2").arg(output, file.errorString()));
    QString error;
    if (!writePng(image, &file, nullptr, {}, &error)) {
        file.cancelWriting();
        return failWith(QStringLiteral("%1: %2").arg(output, error));
    }
    // Write errors held back until now surface here, so a successful encoding alone does not mean
    // the file exists.
    if (!file.commit())
        return failWith(QStringLiteral("%1: %2").arg(output, file.errorString()));
    ZoruvorServices::setTaskManager(nullptr);
    // The iteration limit is computed from the final settings, not echoed from the option, so it
    // shows what was really used. With 700 ms at the end of the render and 900 ms now, the save
    // time is 200 ms.
    if (parser.isSet(verboseOption))
        std::fprintf(stderr, "%dx%d, %d iterations: render %lld ms, save %lld ms\n", size.width(),
            size.height(), ZoruvorMath::iterationLimit(calculation, position), rendered,
            timer.elapsed() - rendered);
    return 0;
}
