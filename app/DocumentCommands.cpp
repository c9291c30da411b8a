/*
 * Carries one window's document through New, Open, Save, Revert and Share. File reads go through
 * readInto and file writes through writeModel; on success both call setDocumentState, which sets
 * the window's path and clears its modified flag together. Where work follows a dialog, a QPointer
 * to this object is tested first, because the window, and this child with it, can be deleted while
 * the dialog's event loop runs. The gallery browser and the upload wizard are reached through two
 * process-wide function objects, which may be empty.
 */
#include "app/DocumentCommands.h"

#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "platform/CustomStyledDialog.h"
#include "platform/Dialogs.h"
#include "platform/FileUtils.h"
#include "platform/QtMainWindow.h"
#include "platform/QtSingleApplication.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QStandardPaths>

const char *const DocumentCommands::OpenFilter = "vornik Zoruvor (*.smx *.smz)";
const char *const DocumentCommands::CurrentFormatFilter = "vornik Zoruvor 2 (*.smx)";
const char *const DocumentCommands::ObsoleteFormatFilter = "vornik Zoruvor 1 (*.smz)";
const char *const DocumentCommands::GalleryCategory = "2";
const char *const DocumentCommands::DocumentFolderKey = "DocumentPath";

namespace {
DocumentCommands::GalleryChooser &galleryChooser()
{
    // Built on first use, so a hook can be registered whatever the order in which static objects
    // are initialised. It starts empty, which tests as false.
    static DocumentCommands::GalleryChooser chooser;
    return chooser;
}

DocumentCommands::ShareHandler &shareHandler()
{
    static DocumentCommands::ShareHandler handler;
    return handler;
}

// The header of a document: the magic and the format version, 32 bits each.
constexpr int VersionOffset = 4;
constexpr int HeaderSize = 8;
// The image size lies at the end of the data, where obsoleteFormatCopy cuts it off.
constexpr int ImageSizeBytes = 8;

// A Yes/No question on the heap: the window, which owns it, may be closed
// and deleted while it is open.
QMessageBox::StandardButton askYesNo(QWidget *parent, const QString &title, const QString &text)
{
    return static_cast<QMessageBox::StandardButton>(ulk::Dialogs::run(new QMessageBox(
        QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent)));
}
} // namespace

DocumentCommands::GalleryChooser DocumentCommands::setGalleryChooser(GalleryChooser chooser)
{
    // Copied out before it is overwritten, so the caller can put the old hook back later.
    GalleryChooser previous = galleryChooser();
    galleryChooser() = std::move(chooser);
    return previous;
}

DocumentCommands::ShareHandler DocumentCommands::setShareHandler(ShareHandler handler)
{
    ShareHandler previous = shareHandler();
    shareHandler() = std::move(handler);
    return previous;
}

bool DocumentCommands::hasGalleryChooser()
{
    return bool(galleryChooser());
}

bool DocumentCommands::hasShareHandler()
{
    return bool(shareHandler());
}

// The window is the QObject parent and deletes this object with itself. Both members are QPointers
// and turn null when their object is deleted, hence the null tests in the commands.
DocumentCommands::DocumentCommands(orq::QtMainWindow *window, ZoruvorModel *model)
    : QObject(window)
    , m_window(window)
    , m_model(model)
{ }

DocumentCommands::~DocumentCommands() = default;

void DocumentCommands::setImageSource(ImageSource source)
{
    m_imageSource = std::move(source);
}

bool DocumentCommands::isNewFile(const QString &path)
{
    if (orq::QtSingleApplication *app = orq::QtSingleApplication::instance())
        return app->isNewFile(path);
    // Without the application object the path alone decides. "untitled" is relative and therefore
    // new; an absolute path is new too when no file is there any more, so that Save asks for a
    // name.
    const QFileInfo info(path);
    return path.isEmpty() || !info.isAbsolute() || !info.isFile();
}

QString DocumentCommands::untitledName()
{
    return tr("untitled");
}

bool DocumentCommands::showSaveChangesMessage()
{
    if (!m_window)
        return false;
    // With nothing unsaved the command goes on without a question.
    if (!m_window->isWindowModified())
        return true;
    QPointer<DocumentCommands> self(this);
    const int answer = ulk::FileUtils::displaySaveFileMessage(
        m_window, QFileInfo(m_window->windowFilePath()).fileName(), QPixmap());
    // Tested before any member is used: self turns null if this object was deleted during the
    // question, and the command must then stop.
    if (!self || !m_window)
        return false;
    if (answer == QMessageBox::Save) {
        // Becomes Save As for a document never saved; a cancelled dialog or
        // a failed write leaves the window modified and stops the command.
        save();
        // save returns nothing, so the modified flag tells whether it worked: setDocumentState
        // clears it only after a successful write.
        return self && m_window && !m_window->isWindowModified();
    }
    return answer == QMessageBox::Discard;
}

void DocumentCommands::initDocument(bool fromGallery)
{
    if (!m_window || !m_model)
        return;
    // Without a registered chooser a gallery request falls through to the plain new document
    // below.
    if (fromGallery && galleryChooser()) {
        QPointer<DocumentCommands> self(this);
        const GalleryChoice choice = galleryChooser()(m_window, QLatin1String(GalleryCategory));
        // Covers both a window closed while the browser was open and a cancelled choice; the
        // current document stays as it was.
        if (!self || !m_window || !m_model || !choice.accepted)
            return;
        if (choice.isOpenFile) {
            readModel(choice.fileName);
            return;
        }
        // A local copy, because choice is const and QBuffer needs an array it may write to.
        QByteArray bytes = choice.downloadedBytes;
        QBuffer buffer(&bytes);
        if (!m_model->readModel(&buffer)) {
            showDocumentError(tr("The document could not be read."));
            return;
        }
        // A download has no file of its own; under the untitled name the next Save becomes Save
        // As.
        m_window->setWindowFilePath(untitledName());
        m_window->setWindowModified(false);
        return;
    }

    // The history stays: the previous document is one Undo away.
    m_model->setZoruvorType(ZoruvorUtils::defaultZoruvorType());
    m_model->setDefaultPosition();
    m_model->loadDefaultZoruvorSize();
    m_model->loadDefaultImageBackground();
    m_model->loadDefaultColorSettings();
    m_model->loadDefaultGeneratorSettings();
    m_model->loadDefaultViewSettings();
    m_window->setWindowFilePath(untitledName());
    // Cleared last, so that nothing the default loaders change leaves the fresh document marked as
    // unsaved.
    m_window->setWindowModified(false);
}

void DocumentCommands::open()
{
    QPointer<DocumentCommands> self(this);
    // The order of the tests matters: m_window may be read only once self is known to be alive.
    if (!showSaveChangesMessage() || !self || !m_window)
        return;
    const QString path = ulk::FileUtils::getOpenFileName(
        m_window, tr("Open Document..."), QLatin1String(OpenFilter), nullptr);
    if (!self || path.isEmpty())
        return;
    readModel(path);
}

bool DocumentCommands::readModel(const QString &path)
{
    return readInto(path, true);
}

void DocumentCommands::readRecentFile(const QString &path)
{
    QPointer<DocumentCommands> self(this);
    if (!showSaveChangesMessage() || !self)
        return;
    readInto(path, false);
}

bool DocumentCommands::readInto(const QString &path, bool recordRecent)
{
    if (!m_window || !m_model)
        return false;
    // A failed read leaves the model as it was; so do path and flag.
    if (!m_model->readModel(path)) {
        showDocumentError(tr("The document could not be read."));
        return false;
    }
    // Reached only after a successful read, so a failed one never enters the recent-documents
    // list.
    setDocumentState(path, recordRecent);
    return true;
}

void DocumentCommands::save()
{
    if (!m_window)
        return;
    const QString path = m_window->windowFilePath();
    // Kind -1 keeps the document's own version, so saving one in the obsolete format still meets
    // the question in writeModel.
    if (isNewFile(path))
        saveAs();
    else
        writeModel(path, -1);
}

void DocumentCommands::saveAs()
{
    if (!m_window || !m_model)
        return;
    // A document at "/pics/leaf.smz" is proposed as "/pics/leaf.smx"; an untitled one takes its
    // name from the untitled path.
    const QFileInfo info(m_window->windowFilePath());
    // A saved document is proposed beside itself; one never saved in the
    // folder last saved to, at first the user's documents folder (not the
    // working folder the program happened to start in).
    const QString folder
        = isNewFile(m_window->windowFilePath()) ? lastDocumentFolder() : info.dir().absolutePath();
    // The current format's suffix, also for a document in the obsolete one.
    const QString proposed = QDir(folder).filePath(info.baseName() + QLatin1String(".smx"));
    // The dialog reports the chosen filter through selected, which therefore starts at the
    // document's own format and is compared with obsolete afterwards.
    const QString current = QLatin1String(CurrentFormatFilter);
    const QString obsolete = QLatin1String(ObsoleteFormatFilter);
    QString selected = m_model->isOldFileType(-1) ? obsolete : current;

    QPointer<DocumentCommands> self(this);
    const QString name = ulk::Dialogs::getSaveFileName(
        m_window, tr("Save as..."), proposed, current + QLatin1String(";;") + obsolete, &selected);
    if (!self || !m_window)
        return;
    // Done before the empty-name test, so the window becomes active again after a cancelled dialog
    // too.
    m_window->activateWindow();
    if (name.isEmpty())
        return;
    // The filter decides the format, not the suffix typed: obsolete is written as kind 1, current
    // as 2. The folder is remembered only after a successful write; "/pics/leaf.smx" stores
    // "/pics".
    if (writeModel(name, selected == obsolete ? 1 : 2)) {
        if (ZoruvorSettings *settings = ZoruvorServices::settings())
            settings->setValue(QLatin1String(DocumentFolderKey), QFileInfo(name).absolutePath());
    }
}

QString DocumentCommands::lastDocumentFolder()
{
    const ZoruvorSettings *settings = ZoruvorServices::settings();
    const QString last
        = settings ? settings->value(QLatin1String(DocumentFolderKey)).toString() : QString();
    // The stored folder may have been removed since; then the documents folder is tried, and the
    // home folder comes last.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

bool DocumentCommands::writeModel(const QString &path, int version)
{
    if (!m_window || !m_model)
        return false;
    // Asked for an explicit obsolete kind and also for -1 when the document itself is obsolete.
    if (m_model->isOldFileType(version)) {
        QPointer<DocumentCommands> self(this);
        const QMessageBox::StandardButton answer = askYesNo(m_window, tr("Obsolete file format"),
            tr("This is an obsolete vornik Zoruvor file format. Some fractal data cannot be "
               "saved with this file format. Save anyway?"));
        if (!self || !m_window || !m_model)
            return false;
        if (answer != QMessageBox::Yes) {
            // The file at path is left alone; the user picks another format.
            saveAs();
            // False even if the nested Save As wrote a file, because nothing was written to this
            // path. That inner call has already set the document state and the folder, so the
            // outer caller must not repeat it.
            return false;
        }
    }
    // Written through a save file: a failed write keeps the old file, the
    // document's format version, its path and its modified flag.
    if (!m_model->writeModel(path, version)) {
        showDocumentError(tr("The document could not be saved."));
        return false;
    }
    setDocumentState(path, true);
    return true;
}

void DocumentCommands::revertToSaved()
{
    if (!m_window)
        return;
    // Taken before the question, since the window may be gone afterwards.
    const QString path = m_window->windowFilePath();
    if (m_window->isWindowModified()) {
        // On the heap: the window may go while the question is open.
        QPointer<DocumentCommands> self(this);
        auto *box = new QMessageBox(m_window);
        box->setProperty("styleable", true);
        box->setWindowModality(Qt::WindowModal);
        box->setIconPixmap(QPixmap(QStringLiteral(":icons/spiralum-72.png")));
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setWindowTitle(tr("Revert to Saved"));
        box->setText(tr("Do you want to revert the document \"%1\" to the last saved version?")
                         .arg(QFileInfo(path).fileName()));
        box->setInformativeText(tr("Any changes made after the last save will be lost."));
        // The style sheet selects on "styleable"; a box polished before it
        // was set would keep the platform's look.
        ulk::CustomStyledDialog::repolish(box);
        const int answer = ulk::Dialogs::run(box);
        if (!self || !m_window || answer != QMessageBox::Yes)
            return;
    }
    // A document never saved has no file to return to, so it goes back to the defaults. Otherwise
    // the file is read again, which also moves it to the front of the recent documents.
    if (isNewFile(path))
        initDocument(false);
    else
        readModel(path);
}

void DocumentCommands::shareImage()
{
    if (!m_window || !m_model || !shareHandler())
        return;
    // copy makes a deep copy, so the picture stays the same while the wizard is open, even if the
    // view draws again. Without an image source the wizard gets a null image.
    const QImage image = m_imageSource ? m_imageSource().copy() : QImage();
    const QByteArray document = obsoleteFormatCopy(m_model);
    // Empty means the conversion failed; the wizard is then not started.
    if (document.isEmpty())
        return;
    shareHandler()(
        m_window, QLatin1String(GalleryCategory), image, document, QStringLiteral("smx"));
}

// Example: 108 bytes in the current format lose the last 8, and bytes 4 to 7 are overwritten with
// 100. The result has 100 bytes, with the magic in bytes 0 to 3 untouched.
QByteArray DocumentCommands::obsoleteFormatCopy(ZoruvorModel *model)
{
    if (!model)
        return QByteArray();
    // Written in the document's own version, which a write of kind -1 keeps,
    // then turned into version 100: the same fields without the image size
    // that only versions from 200 on carry.
    QByteArray bytes;
    {
        // The inner scope destroys the buffer before bytes is measured and changed.
        QBuffer buffer(&bytes);
        if (!model->writeModel(&buffer, -1))
            return QByteArray();
    }
    if (bytes.size() < HeaderSize)
        return QByteArray();
    const int ownVersion = model->fileFormatVersion();
    if (ownVersion >= ZoruvorModel::CurrentFormatVersion) {
        // At least 16 bytes are needed here: with only 12, cutting off 8 would eat into the
        // header.
        if (bytes.size() < HeaderSize + ImageSizeBytes)
            return QByteArray();
        bytes.chop(ImageSizeBytes);
    }
    QByteArray version;
    {
        // QDataStream writes big-endian by default, so 100 becomes the bytes 00 00 00 64 in
        // hexadecimal.
        QDataStream stream(&version, QIODevice::WriteOnly);
        stream << qint32(ZoruvorModel::ObsoleteFormatVersion);
    }
    // Four bytes replace four, so the fields after the header keep their places.
    bytes.replace(VersionOffset, version.size(), version);
    return bytes;
}

void DocumentCommands::setDocumentState(const QString &path, bool recordRecent)
{
    // m_window is not tested here; callers must have made sure that it is still there.
    m_window->setWindowFilePath(path);
    m_window->setWindowModified(false);
    if (recordRecent) {
        if (orq::QtSingleApplication *app = orq::QtSingleApplication::instance())
            app->prependRecentFile(path);
    }
}

void DocumentCommands::showDocumentError(const QString &text)
{
    if (!m_window)
        return;
    auto *box = new QMessageBox(m_window);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(tr("Error"));
    box->setText(text);
    // The model's own reason, if it has one, goes below the general message.
    if (m_model && !m_model->errorString().isEmpty())
        box->setInformativeText(m_model->errorString());
    box->setStandardButtons(QMessageBox::Ok);
    ulk::Dialogs::run(box);
}
