/*
 * Carries out the commands that take the picture out of the program. Save and export meet in
 * writeWithDialog, which asks for a name and encodes on a worker thread; export and print first
 * calculate their picture at the wanted size in render. Dialogs and local event loops run inside
 * these commands, so the window, and this object as its child, may be deleted before a call
 * returns; QPointers are tested before members are used again. While an export or print runs,
 * m_busy turns away save, export, print and page setup.
 */
#include "app/ImageOutput.h"

#include "app/ImageExportDialog.h"
#include "engine/ImageCreator.h"
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageWriter>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent>

#include <atomic>

namespace {
const char *const SaveFormatKey = "SaveFormat";
const char *const SavePathKey = "SavePath";
constexpr int PrinterResolution = 300;
// A save that takes longer than this shows its progress.
constexpr int SaveProgressDelay = 300;

// Clears a flag when the scope ends, unless its owner has gone by then.
class BusyScope
{
public:
    BusyScope(QObject *owner, bool *flag)
        : m_owner(owner)
        , m_flag(flag)
    {
        *m_flag = true;
    }
    ~BusyScope()
    {
        // The flag is a member of the owner, so after the owner's deletion this would write to
        // freed memory.
        if (m_owner)
            *m_flag = false;
    }
    // A copy would clear the flag at its own end, while the command is still running.
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    QPointer<QObject> m_owner;
    bool *m_flag;
};
} // namespace

QString ImageOutput::ImageFormat::filter() const
{
    // Gives "JPEG Image (*.jpeg *.jpg)", for example. createImageWriter finds the chosen format by
    // comparing this whole text, so it has to differ from row to row.
    return QStringLiteral("%1 (%2)").arg(description, patterns);
}

ImageOutput::ImageOutput(QWidget *window, ZoruvorModel *model, ImageSource source)
    : QObject(window)
    , m_window(window)
    , m_model(model)
    , m_imageSource(std::move(source))
    , m_saveProgressDelay(SaveProgressDelay)
{ }

ImageOutput::~ImageOutput() = default;

void ImageOutput::setImageSource(ImageSource source)
{
    m_imageSource = std::move(source);
}

QList<ImageOutput::ImageFormat> ImageOutput::formatTable()
{
    // The format name doubles as the suffix added to a name typed without one. The order matters
    // too: the first writable row is the choice when no format is remembered.
    return {
        {"png", tr("PNG Image"), QStringLiteral("*.png")},
        // Qt's file dialogs separate the patterns of a filter with blanks.
        {"jpeg", tr("JPEG Image"), QStringLiteral("*.jpeg *.jpg")},
        {"tiff", tr("TIFF Image"), QStringLiteral("*.tiff *.tif")},
        {"bmp", tr("Windows Bitmap Image"), QStringLiteral("*.bmp")},
        {"ppm", tr("PPM - Portable Pixelmap"), QStringLiteral("*.ppm")},
    };
}

QList<ImageOutput::ImageFormat> ImageOutput::supportedFormats()
{
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    QList<ImageFormat> offered;
    for (const ImageFormat &row : formatTable()) {
        // Formats without an installed Qt image plugin drop out; the table's order is kept.
        if (writable.contains(row.format))
            offered.append(row);
    }
    return offered;
}

QPrinter *ImageOutput::sharedPrinter()
{
    // Created at the first print or page setup and then kept, so that the choices made in one
    // dialog are there for the other.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageOrientation(QPageLayout::Landscape);
        m_printer->setFullPage(true);
        m_printer->setResolution(PrinterResolution);
    }
    return m_printer.get();
}

QImage ImageOutput::currentImage() const
{
    // A deep copy, so that the worker that encodes it later shares no pixels with the source.
    // Without a source the image is null, which ImageFileWriter refuses with a reason.
    return m_imageSource ? m_imageSource().copy() : QImage();
}

std::unique_ptr<QImageWriter> ImageOutput::createImageWriter()
{
    return createImageWriter(supportedFormats());
}

// Asks for the file name and format and returns a writer that carries both. Null stands for a
// closed window, no writable format and a cancelled dialog alike; the user has been told where
// that is needed, so the caller just stops.
std::unique_ptr<QImageWriter> ImageOutput::createImageWriter(const QList<ImageFormat> &offered)
{
    if (!m_window)
        return nullptr;
    if (offered.isEmpty()) {
        showWarning(tr("No image format can be written on this system."));
        return nullptr;
    }
    QStringList filters;
    for (const ImageFormat &row : offered)
        filters.append(row.filter());

    ZoruvorSettings *settings = ZoruvorServices::settings();
    const QByteArray remembered
        = settings ? settings->value(QLatin1String(SaveFormatKey)).toByteArray() : QByteArray();
    // The format is remembered by name because the row numbers depend on the installed plugins. A
    // name no longer offered falls back to row 0.
    int formatIndex = 0;
    for (int i = 0; i < offered.size(); ++i) {
        if (!remembered.isEmpty() && offered.at(i).format == remembered)
            formatIndex = i;
    }
    const QString folder = settings
        ? settings->value(QLatin1String(SavePathKey), QDir::homePath()).toString()
        : QDir::homePath();
    QString proposed = QFileInfo(QDir(folder), tr("zoruvor")).absoluteFilePath();

    QPointer<ImageOutput> self(this);
    QString name;
    // Goes round again only when the user declines to replace a file; the refused name is then
    // proposed in the next dialog.
    for (;;) {
        QString selected = filters.at(formatIndex);
        name = ulk::Dialogs::getSaveFileName(
            m_window, tr("Save Image"), proposed, filters.join(QLatin1String(";;")), &selected);
        if (!self || !m_window)
            return nullptr;
        m_window->activateWindow();
        if (name.isEmpty())
            return nullptr;
        // A typed suffix of a format offered picks that format; otherwise
        // the chosen filter decides.
        const int chosen = filters.indexOf(selected);
        // A filter text that is not in the list keeps the format chosen before.
        if (chosen >= 0)
            formatIndex = chosen;
        const QString suffix = QFileInfo(name).suffix();
        // With the PNG filter chosen, "a.jpg" is written as JPEG, while "a.xyz" keeps its name and
        // holds PNG data.
        const int typed = formatForSuffix(offered, suffix);
        if (typed >= 0)
            formatIndex = typed;
        if (!suffix.isEmpty())
            break;
        // The dialog asked about the name as typed; the name with the suffix
        // is another file, which must not be replaced without asking.
        name += QLatin1Char('.') + QString::fromLatin1(offered.at(formatIndex).format);
        if (!QFileInfo::exists(name))
            break;
        // On the heap: the window, which owns it, may go while it is open.
        auto *box = new QMessageBox(QMessageBox::Question, tr("Save Image"),
            tr("A file named \"%1\" already exists. Do you want to replace it?")
                .arg(QFileInfo(name).fileName()),
            QMessageBox::Yes | QMessageBox::No, m_window);
        box->setDefaultButton(QMessageBox::No);
        const int answer = ulk::Dialogs::run(box);
        if (!self || !m_window)
            return nullptr;
        if (answer == QMessageBox::Yes)
            break;
        proposed = name;
    }

    const QByteArray format = offered.at(formatIndex).format;
    // Stored once the name is settled and before anything is written, so a save that fails later
    // is remembered too.
    if (settings) {
        settings->setValue(QLatin1String(SaveFormatKey), format);
        settings->setValue(QLatin1String(SavePathKey), QFileInfo(name).absolutePath());
    }
    // The writer only carries the name and the settings. targetOf copies them out and
    // ImageFileWriter encodes through a save file, so the old file is not opened for writing
    // through this object.
    auto writer = std::make_unique<QImageWriter>(name, format);
    if (format == "tiff")
        writer->setCompression(1);
    else if (format == "jpeg")
        writer->setQuality(100);
    return writer;
}

int ImageOutput::formatForSuffix(const QList<ImageFormat> &offered, const QString &suffix)
{
    if (suffix.isEmpty())
        return -1;
    // Whole patterns are compared in lower case: "JPG" becomes "*.jpg" and finds the JPEG row,
    // while "jp" finds none.
    const QString pattern = QStringLiteral("*.") + suffix.toLower();
    for (int i = 0; i < offered.size(); ++i) {
        if (offered.at(i).patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(pattern))
            return i;
    }
    return -1;
}

ImageFileWriter::Target ImageOutput::targetOf(const QImageWriter *writer)
{
    ImageFileWriter::Target target;
    target.fileName = writer->fileName();
    target.format = writer->format();
    target.quality = writer->quality();
    target.compression = writer->compression();
    return target;
}

bool ImageOutput::writeImage(QImageWriter *writer, const QImage &image, QString *error)
{
    if (!writer) {
        if (error)
            *error = tr("No file name was given.");
        return false;
    }
    // Encodes on the calling thread, with no progress and no way to cancel, and returns only when
    // the file is done.
    return ImageFileWriter::write(image, targetOf(writer), nullptr, {}, error)
        == ImageFileWriter::Result::Written;
}

ImageFileWriter::Result ImageOutput::saveWithProgress(
    const QImage &image, const ImageFileWriter::Target &target, QString *error)
{
    // The encoding runs on a worker; this loop keeps the window painted and
    // shows progress once the save takes noticeably long. Cancel stops the
    // encoder at its next write and no partial file is left.
    std::atomic<bool> cancel {false};
    QPointer<QProgressDialog> progress;
    QObject relay; // outlives the worker: its queued reports end with it
    QEventLoop loop;
    QFutureWatcher<ImageFileWriter::Result> watcher;
    // Connected before setFuture, so that the end of a very short save is not missed.
    connect(&watcher, &QFutureWatcher<ImageFileWriter::Result>::finished, &loop, &QEventLoop::quit);
    std::atomic<int> percent {-1};
    // This object goes with the window should it close meanwhile.
    const QPointer<QWidget> window(m_window);

    const auto showProgress = [&] {
        // The timer can fire when the save is already over or the window has closed; neither needs
        // a dialog any more.
        if (progress || !window || watcher.isFinished())
            return;
        progress = new QProgressDialog(window);
        progress->setWindowModality(Qt::WindowModal);
        progress->setWindowTitle(tr("Save Image"));
        progress->setLabelText(tr("Saving image..."));
        progress->setMinimumDuration(0);
        // Reports that came before the dialog existed left their last value here. While it is -1
        // the range becomes 0 to 0, which Qt draws as a moving busy bar.
        const int done = percent.load();
        progress->setRange(0, done < 0 ? 0 : 100);
        progress->setValue(qMax(0, done));
        // Only raises the flag. The loop runs on until the worker has seen it and finished.
        connect(progress.data(), &QProgressDialog::canceled, &relay, [&cancel] { cancel = true; });
        progress->show();
    };
    QTimer delay;
    delay.setSingleShot(true);
    connect(&delay, &QTimer::timeout, &relay, showProgress);
    delay.start(m_saveProgressDelay);

    // Called on the worker thread, which must not touch widgets. The value is kept for a dialog
    // opened later, and the update of an open one is queued to the relay's thread.
    const ImageFileWriter::Progress report = [&relay, &percent, &progress](int value) {
        percent = value;
        QMetaObject::invokeMethod(
            &relay,
            [&progress, value] {
                if (!progress)
                    return;
                progress->setRange(0, value < 0 ? 0 : 100);
                if (value >= 0)
                    progress->setValue(value);
            },
            Qt::QueuedConnection);
    };
    QString reason;
    watcher.setFuture(QtConcurrent::run(
        [&] { return ImageFileWriter::write(image, target, &cancel, report, &reason); }));
    if (!watcher.isFinished())
        loop.exec();
    // The loop can also end because the application quits, with the worker still running. The
    // worker uses this function's locals by reference, so no return may come before this wait.
    watcher.waitForFinished();
    delay.stop();
    // The reports still queued go with the relay.
    QCoreApplication::removePostedEvents(&relay);
    // Deletes nothing if the dialog was never shown or went with the window.
    delete progress.data();
    if (error)
        *error = reason;
    return watcher.result();
}

void ImageOutput::writeWithDialog(const QImage &image)
{
    QPointer<ImageOutput> self(this);
    std::unique_ptr<QImageWriter> writer = createImageWriter();
    if (!self || !writer)
        return;
    QString reason;
    const ImageFileWriter::Result result = saveWithProgress(image, targetOf(writer.get()), &reason);
    if (!self)
        return;
    // A cancelled save passes without a message, since the user asked for it.
    if (result == ImageFileWriter::Result::Failed)
        showWarning(tr("The file could not be saved."), reason);
}

void ImageOutput::saveAsImage()
{
    if (m_busy || !m_window)
        return;
    // The picture is taken before the name dialog opens, so later changes to the view do not reach
    // the file.
    writeWithDialog(currentImage());
}

void ImageOutput::copyImage()
{
    QApplication::clipboard()->setImage(currentImage(), QClipboard::Clipboard);
}

void ImageOutput::exportImage()
{
    if (m_busy || !m_window || !m_model)
        return;
    const BusyScope busy(this, &m_busy);
    QPointer<ImageOutput> self(this);

    auto *dialog = new ImageExportDialog(m_window);
    dialog->init(m_model->zoruvorSize(), m_model->generatorSettings(), m_model->viewSettings());
    QSize size;
    CalculationSettings calculation;
    RenderSettings view;
    // The callback copies the choices into locals; the dialog is not touched after run returns.
    const int result = ulk::Dialogs::run(dialog, [&](ImageExportDialog &chosen) {
        size = chosen.imageSize();
        calculation = chosen.generatorSettings();
        view = chosen.viewSettings();
    });
    // A dialog that went with the window answers Rejected.
    if (!self || !m_window || !m_model || result != QDialog::Accepted)
        return;

    QImage image;
    // Rendering comes before the question for a name, so a cancelled calculation ends the command
    // without asking.
    if (render(size, calculation, view, tr("Image Creation"), tr("Generating image..."), &image)
        != RenderResult::Finished)
        return;
    writeWithDialog(image);
}

void ImageOutput::print()
{
    if (m_busy || !m_window || !m_model)
        return;
    const BusyScope busy(this, &m_busy);
    QPointer<ImageOutput> self(this);

    QPrinter *printer = sharedPrinter();
    // The dialog changes the shared printer itself, so the paper size is read only after it has
    // closed.
    const int result = ulk::Dialogs::run(new QPrintDialog(printer, m_window));
    if (!self || !m_window || !m_model)
        return;
    m_window->activateWindow();
    if (result != QDialog::Accepted)
        return;

    // The whole sheet in printer dots: A4 landscape at 300 dots per inch is about 3508 x 2480.
    const QSize paper = printer->pageLayout().fullRectPixels(printer->resolution()).size();
    // Detail and view come from the defaults, not from the document; its type, position and
    // colours still reach the print through render.
    RenderSettings view = ZoruvorUtils::defaultViewSettings();
    view.antiAliasing = int(AntiAliasing::High);
    QImage image;
    if (render(paper, ZoruvorUtils::defaultGeneratorSettings(), view, tr("Print Progress"),
            tr("Preparing to print..."), &image)
        != RenderResult::Finished)
        return;

    QPainter painter;
    if (!painter.begin(printer)) {
        showWarning(tr("The page could not be printed."));
        return;
    }
    const QRect viewport = painter.viewport();
    QSize scaled = image.size();
    // An image of 3000 x 2000 on a viewport of 3508 x 2480 becomes 3508 x 2338. With the painter's
    // window set to the image's own pixels, drawing at 0, 0 then fills that area, from the top
    // left corner.
    scaled.scale(viewport.size(), Qt::KeepAspectRatio);
    painter.setViewport(QRect(viewport.topLeft(), scaled));
    painter.setWindow(image.rect());
    painter.drawImage(0, 0, image);
    // Ending the painter closes the print job, so an error may show only now. The printed size is
    // recorded after success alone.
    if (!painter.end()) {
        showWarning(tr("The page could not be printed."));
        return;
    }
    m_lastPrintedSize = image.size();
}

void ImageOutput::pageSetup()
{
    if (m_busy || !m_window)
        return;
    QPointer<ImageOutput> self(this);
    // The choices go straight into the shared printer, where print finds them, so the result is
    // not needed.
    ulk::Dialogs::run(new QPageSetupDialog(sharedPrinter(), m_window));
    if (self && m_window)
        m_window->activateWindow();
}

// Calculates the picture while a local event loop keeps the window alive, and returns when it is
// complete, cancelled or can no longer be finished. *image is written only for Finished; the other
// results leave it as it was.
ImageOutput::RenderResult ImageOutput::render(const QSize &size,
    const CalculationSettings &calculation, const RenderSettings &view, const QString &title,
    const QString &label, QImage *image)
{
    // Not parented to the window: the window may be deleted while the loop
    // below runs, and the generator must end with this command.
    auto creator = std::make_unique<ImageCreator>();
    if (!creator->setResolution(size)) {
        showWarning(tr("Not enough memory to perform operation."));
        return RenderResult::NoMemory;
    }
    // Read without a test: both callers have checked m_model just before the call.
    creator->setParameters(m_model->zoruvorType(), m_model->position());
    creator->setColorSettings(
        m_model->gradient(), m_model->backgroundColor(), m_model->colorMapping());
    creator->setGeneratorSettings(calculation);
    creator->setViewSettings(view);

    QPointer<ImageOutput> self(this);
    QPointer<QWidget> window(m_window);
    QPointer<QProgressDialog> progress = new QProgressDialog(m_window);
    progress->setWindowModality(Qt::WindowModal);
    progress->setRange(0, creator->totalTasks());
    progress->setWindowTitle(title);
    progress->setLabelText(label);
    progress->setMinimumDuration(0);
    progress->setValue(0);
    // Shown at once, so that the window takes no command while the loop runs.
    progress->show();

    QEventLoop loop;
    // The loop also ends on an abort, a cancel or the window's deletion; only completion sets this
    // flag, which tells them apart afterwards.
    bool finished = false;
    // Queued, so that the dialog and the loop are reached on their own thread, whichever thread
    // signals.
    connect(creator.get(), &ImageCreator::progressChanged, progress.data(),
        &QProgressDialog::setValue, Qt::QueuedConnection);
    connect(
        creator.get(), &ImageCreator::completed, &loop,
        [&finished, &loop] {
            finished = true;
            loop.quit();
        },
        Qt::QueuedConnection);
    // The work queue went away: the picture will not be completed.
    connect(creator.get(), &ImageCreator::aborted, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    connect(progress.data(), &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    connect(m_window.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    creator->start();
    // QEventLoop forgets a quit that comes before exec, so an end already reached must be noticed
    // here, or the loop would wait for a signal that has passed.
    if (!finished && progress && !progress->wasCanceled())
        loop.exec();

    if (!self || !window) {
        // The window and this object are gone; the generator withdraws its
        // strips as it goes.
        return RenderResult::WindowGone;
    }
    // A cancel that arrives together with completion still counts as a cancel, and so does a
    // dialog that has vanished.
    const bool cancelled = !finished || !progress || progress->wasCanceled();
    delete progress.data();
    // Without a window manager nothing gives the window its keys back.
    window->activateWindow();
    if (cancelled)
        return RenderResult::Cancelled;
    *image = creator->image();
    return RenderResult::Finished;
}

// Returns only when the message is closed. This object may be gone by then, so a caller must not
// use members afterwards without testing a QPointer.
void ImageOutput::showWarning(const QString &text, const QString &reason)
{
    if (!m_window)
        return;
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Error"), text, QMessageBox::Ok, m_window);
    if (!reason.isEmpty())
        box->setInformativeText(reason);
    ulk::Dialogs::run(box);
}
