#ifndef IMAGEOUTPUT_H
#define IMAGEOUTPUT_H

#include "app/ImageFileWriter.h"
#include "engine/ZoruvorTypes.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QImageWriter;
class QPrinter;
class QWidget;
class ZoruvorModel;

// The image commands of one main window: Save as Image, Copy Image to
// Clipboard, Export as Image, Print and Page Setup, and the window's printer.
// Export and Print render off screen with an ImageCreator under a
// window-modal progress dialog. The window may be closed and deleted while a
// render waits in its event loop: every object of a command that hangs off
// the window is held by QPointer, and the command ends quietly when the
// window has gone.
class ImageOutput : public QObject
{
    Q_OBJECT

public:
    // One row of the image format table.
    struct ImageFormat
    {
        QByteArray format; // the image writer's name
        QString description; // translated
        QString patterns;
        // "description (patterns)", as the save dialog lists it.
        QString filter() const;
    };

    // Gives the picture the main view shows.
    using ImageSource = std::function<QImage()>;

    // A child of window, working on its model.
    ImageOutput(QWidget *window, ZoruvorModel *model, ImageSource source = ImageSource());
    ~ImageOutput() override;

    void setImageSource(ImageSource source);

    // The five formats, in the order the save dialog offers them.
    static QList<ImageFormat> formatTable();
    // Those the platform's image writer supports.
    static QList<ImageFormat> supportedFormats();

    // The window's printer, made on first use: high resolution at 300 dpi,
    // landscape, full page. It keeps what the dialogs set for the window's
    // life.
    QPrinter *sharedPrinter();

    // The image save dialog: a writer for the chosen file and format, or
    // none when the dialog was cancelled. The caller owns the writer.
    std::unique_ptr<QImageWriter> createImageWriter();
    // The same over the given offered formats.
    std::unique_ptr<QImageWriter> createImageWriter(const QList<ImageFormat> &offered);
    // Writes image to the writer's file in its format and settings through
    // a save file, so a failed write keeps the old file; *error tells why.
    static bool writeImage(QImageWriter *writer, const QImage &image, QString *error = nullptr);
    // The offered format whose patterns hold the suffix; -1 for none.
    static int formatForSuffix(const QList<ImageFormat> &offered, const QString &suffix);
    static ImageFileWriter::Target targetOf(const QImageWriter *writer);

    // Writes image off the GUI thread while the window stays responsive; a
    // progress dialog with Cancel appears when it takes long.
    // How long a save runs before its progress shows, in milliseconds.
    void setSaveProgressDelay(int milliseconds) { m_saveProgressDelay = milliseconds; }
    ImageFileWriter::Result saveWithProgress(
        const QImage &image, const ImageFileWriter::Target &target, QString *error = nullptr);

    // A copy of the main view's picture; empty without an image source.
    QImage currentImage() const;

    void saveAsImage();
    void copyImage();
    void exportImage();
    void print();
    void pageSetup();

    // Whether an export or print is rendering; the image commands do nothing
    // meanwhile.
    bool isBusy() const { return m_busy; }
    // The size of the image the last print drew on the page.
    QSize lastPrintedSize() const { return m_lastPrintedSize; }

private:
    enum class RenderResult { Finished, Cancelled, NoMemory, WindowGone };
    RenderResult render(const QSize &size, const CalculationSettings &calculation,
        const RenderSettings &view, const QString &title, const QString &label, QImage *image);
    void writeWithDialog(const QImage &image);
    void showWarning(const QString &text, const QString &reason = QString());

    QPointer<QWidget> m_window;
    QPointer<ZoruvorModel> m_model;
    ImageSource m_imageSource;
    std::unique_ptr<QPrinter> m_printer;
    bool m_busy = false;
    int m_saveProgressDelay;
    QSize m_lastPrintedSize;
};

#endif // IMAGEOUTPUT_H
