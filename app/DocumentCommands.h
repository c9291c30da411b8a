#ifndef DOCUMENTCOMMANDS_H
#define DOCUMENTCOMMANDS_H

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class ZoruvorModel;

namespace orq {
class QtMainWindow;
}

// The document commands of one main window: New, Open, Save, Save As,
// Revert to Saved, Share Image and the unsaved-changes question that guards
// them. They act on the window's model and on its document state, which is
// the window file path and the modified flag. Every question and file dialog
// goes through ulk::Dialogs, so that tests can answer them.
class DocumentCommands : public QObject
{
    Q_OBJECT

public:
    // The file filters; not translated, since other programs match them.
    static const char *const OpenFilter;
    static const char *const CurrentFormatFilter;
    static const char *const ObsoleteFormatFilter;
    // The gallery category of fractal documents.
    static const char *const GalleryCategory;
    // The settings key (in "MainSettings") of the folder last saved to.
    static const char *const DocumentFolderKey;
    // Where Save As proposes a document never saved.
    static QString lastDocumentFolder();

    // What the gallery browser answered for New.
    struct GalleryChoice
    {
        bool accepted = false;
        // A local file chosen in the browser (fileName), else a downloaded
        // document (downloadedBytes).
        bool isOpenFile = false;
        QString fileName;
        QByteArray downloadedBytes;
    };
    // Runs the gallery browser modally for the category.
    using GalleryChooser = std::function<GalleryChoice(QWidget *parent, const QString &category)>;
    // Runs the upload wizard modally with the picture and the document.
    using ShareHandler = std::function<void(QWidget *parent, const QString &category,
        const QImage &image, const QByteArray &document, const QString &documentType)>;
    // Gives the picture the main view shows.
    using ImageSource = std::function<QImage()>;

    // The application registers these at start-up; until it does, New
    // through the gallery begins a plain new document and Share Image does
    // nothing. Each returns the function it replaces.
    static GalleryChooser setGalleryChooser(GalleryChooser chooser);
    static ShareHandler setShareHandler(ShareHandler handler);
    static bool hasGalleryChooser();
    static bool hasShareHandler();

    // A child of window; model is the window's document.
    DocumentCommands(orq::QtMainWindow *window, ZoruvorModel *model);
    ~DocumentCommands() override;

    void setImageSource(ImageSource source);

    // True when the command that asks may go on: nothing unsaved, Discard,
    // or Save that left nothing unsaved.
    bool showSaveChangesMessage();
    // New, after the question (the dispatcher asks it); through the gallery
    // browser when fromGallery is set.
    void initDocument(bool fromGallery);
    void open();
    // Reads a document file into the window and puts it first in the
    // recent-documents list; false (with a message) when it cannot be read.
    bool readModel(const QString &path);
    // A document the platform asks every window to show: the question, then
    // the same read without the recent-documents list.
    void readRecentFile(const QString &path);
    void save();
    void saveAs();
    // Writes the document (kind as ZoruvorModel::writeModel), with the
    // obsolete-format question first; true when the file was written.
    bool writeModel(const QString &path, int version);
    void revertToSaved();
    void shareImage();

    // The document in the obsolete version 100, as the gallery takes it;
    // the model's own format version stays as it is.
    static QByteArray obsoleteFormatCopy(ZoruvorModel *model);

    // Whether a path belongs to a document never saved.
    static bool isNewFile(const QString &path);
    // The translated name of a document never saved.
    static QString untitledName();

private:
    bool readInto(const QString &path, bool recordRecent);
    void setDocumentState(const QString &path, bool recordRecent);
    void showDocumentError(const QString &text);

    QPointer<orq::QtMainWindow> m_window;
    QPointer<ZoruvorModel> m_model;
    ImageSource m_imageSource;
};

#endif // DOCUMENTCOMMANDS_H
