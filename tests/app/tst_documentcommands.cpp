#include "app/Application.h"
#include "app/DocumentCommands.h"
#include "engine/ZoruvorModel.h"
#include "platform/Dialogs.h"
#include "platform/QtMainWindow.h"
#include "platform/QtSingleApplication.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/JuliaType.h"
#include "support/OutputTestEnvironment.h"

#include <QBuffer>
#include <QDataStream>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

struct Shown
{
    QString title;
    QString text;
};

// Answers the questions in turn (then cancels) and the file dialogs from a
// list of (path, filter); records what was asked.
class Answers
{
public:
    struct FileAnswer
    {
        QString path;
        QString filter;
    };

    Answers()
        : scope(
            [this](QDialog *dialog) {
                auto *box = qobject_cast<QMessageBox *>(dialog);
                shown.append({dialog->windowTitle(), box ? box->text() : QString()});
                if (box && box->standardButtons() == QMessageBox::Ok)
                    return int(QMessageBox::Ok);
                if (!replies.isEmpty())
                    return replies.takeFirst();
                return ulk::Dialogs::cancelAnswer(dialog);
            },
            [this](const ulk::Dialogs::FileRequest &request) {
                requests.append(request);
                offeredFilters.append(request.selectedFilter ? *request.selectedFilter : QString());
                if (files.isEmpty())
                    return QString();
                const FileAnswer a = files.takeFirst();
                if (request.selectedFilter && !a.filter.isEmpty())
                    *request.selectedFilter = a.filter;
                return a.path;
            })
    { }

    QStringList titles() const
    {
        QStringList list;
        for (const Shown &s : shown)
            list.append(s.title);
        return list;
    }

    QList<int> replies;
    QList<FileAnswer> files;
    QList<Shown> shown;
    QList<ulk::Dialogs::FileRequest> requests;
    QStringList offeredFilters;

private:
    ulk::ScopedDialogAnswers scope;
};

const QString Current = QString::fromLatin1(DocumentCommands::CurrentFormatFilter);
const QString Obsolete = QString::fromLatin1(DocumentCommands::ObsoleteFormatFilter);

Position somewhere()
{
    Position p;
    p.center = QPointF(-0.743643887037151, 0.13182590420533);
    p.zoom = 3.25;
    p.angle = 30.0;
    return p;
}

qint32 versionOf(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    qint32 magic = 0;
    qint32 version = 0;
    stream >> magic >> version;
    return magic == 0x66726163 ? version : -12345;
}

QSize trailingSize(const QByteArray &bytes)
{
    QDataStream stream(bytes.right(8));
    qint32 w = 0;
    qint32 h = 0;
    stream >> w >> h;
    return QSize(w, h);
}

} // namespace

class TestDocumentCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveAsThenOpenRoundTrip_data();
    void saveAsThenOpenRoundTrip();
    void obsoleteFormatQuestion();
    void windowGoneDuringTheObsoleteFormatQuestion();
    void saveChangesQuestion_data();
    void saveChangesQuestion();
    void revert();
    void revertQuestionLooksLikeTheProgramsOwn();
    void newKeepsTheHistory();
    void unreadableAndUnwritableDocuments();
    void fullDiskKeepsTheSavedDocument_data();
    void fullDiskKeepsTheSavedDocument();
    void shareWritesAnObsoleteCopyOnly();
    void newThroughTheGallery_data();
    void newThroughTheGallery();

private:
    void modify();
    QString savedDocument(const QString &name, int kind);

    std::unique_ptr<OutputTestEnvironment> env;
    std::unique_ptr<QTemporaryDir> dir;
    QPointer<orq::QtMainWindow> window;
    QPointer<ZoruvorModel> model;
    QPointer<DocumentCommands> commands;
};

void TestDocumentCommands::init()
{
    env = std::make_unique<OutputTestEnvironment>();
    dir = std::make_unique<QTemporaryDir>();
    orq::QtSingleApplication::instance()->clearRecentFiles();
    window = new orq::QtMainWindow;
    model = new ZoruvorModel(window);
    // As the main window: every history step marks the document modified.
    connect(model, &ZoruvorModel::navigationChanged, window,
        [w = window.data()] { w->setWindowModified(true); });
    commands = new DocumentCommands(window, model);
    commands->setImageSource([] {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    });
    window->setWindowTitle(QStringLiteral("test[*]"));
    commands->initDocument(false);
    model->setNavigationEnabled(true);
    window->setWindowModified(false);
    window->show();
}

void TestDocumentCommands::cleanup()
{
    delete window.data();
    dir.reset();
    env.reset();
}

void TestDocumentCommands::modify()
{
    model->setParameters(julia(), somewhere());
    model->setZoruvorSize(QSize(1024, 768));
    QVERIFY(window->isWindowModified());
}

QString TestDocumentCommands::savedDocument(const QString &name, int kind)
{
    const QString path = dir->filePath(name);
    ZoruvorModel other;
    other.setParameters(julia(), somewhere());
    other.setZoruvorSize(QSize(640, 480));
    return other.writeModel(path, kind) ? path : QString();
}

void TestDocumentCommands::saveAsThenOpenRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("version");
    QTest::addColumn<QSize>("sizeAfterOpen");
    QTest::newRow("current") << "doc.smx" << Current << 200 << QSize(1024, 768);
    QTest::newRow("obsolete") << "doc.smz" << Obsolete << 100 << QSize(800, 600);
}

void TestDocumentCommands::saveAsThenOpenRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(int, version);
    QFETCH(QSize, sizeAfterOpen);
    modify();
    Answers answers;
    const QString path = dir->filePath(name);
    answers.files.append({path, filter});
    answers.replies.append(QMessageBox::Yes); // the obsolete format's question
    // A never-saved document's Save is Save As, at first in the user's
    // documents folder, not the working folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(QDir().mkpath(documents));
    commands->save();
    QCOMPARE(answers.requests.size(), 1);
    QCOMPARE(answers.requests.first().caption, QStringLiteral("Save as..."));
    QCOMPARE(answers.requests.first().directory, QDir(documents).filePath("untitled.smx"));
    QCOMPARE(answers.requests.first().filter, Current + ";;" + Obsolete);
    QCOMPARE(answers.offeredFilters.first(), Current);
    QCOMPARE(answers.titles().contains(QStringLiteral("Obsolete file format")), version == 100);

    const QByteArray bytes = fileBytes(path);
    QVERIFY(bytes.startsWith("frac"));
    QCOMPARE(versionOf(bytes), version);
    if (version == 200)
        QCOMPARE(trailingSize(bytes), QSize(1024, 768));
    QCOMPARE(window->windowFilePath(), path);
    QVERIFY(!window->isWindowModified());
    QCOMPARE(orq::QtSingleApplication::instance()->recentFiles().value(0), path);

    commands->initDocument(false);
    QVERIFY(model->zoruvorType() != julia());
    // The next new document is proposed in the folder last saved to.
    commands->saveAs();
    QCOMPARE(answers.requests.last().directory, dir->filePath(QStringLiteral("untitled.smx")));
    orq::QtSingleApplication::instance()->clearRecentFiles();
    answers.files.append({path, QString()});
    commands->open();
    const ulk::Dialogs::FileRequest &open = answers.requests.last();
    QCOMPARE(open.caption, QStringLiteral("Open Document..."));
    QCOMPARE(open.filter, QStringLiteral("vornik Zoruvor (*.smx *.smz)"));
    QCOMPARE(model->zoruvorType(), julia());
    QCOMPARE(model->position(), somewhere());
    QCOMPARE(model->zoruvorSize(), sizeAfterOpen);
    QCOMPARE(model->fileFormatVersion(), version);
    QCOMPARE(window->windowFilePath(), path);
    QVERIFY(!window->isWindowModified());
    QCOMPARE(orq::QtSingleApplication::instance()->recentFiles(), QStringList {path});
}

void TestDocumentCommands::obsoleteFormatQuestion()
{
    const QString old = savedDocument(QStringLiteral("a.smz"), 1);
    QVERIFY(commands->readModel(old));
    QVERIFY(model->isOldFileType(-1));
    const QByteArray before = fileBytes(old);

    Answers answers;
    // Save asks every time; No leaves the file and shows Save As instead.
    answers.replies = {QMessageBox::No};
    commands->save();
    QCOMPARE(answers.titles(), QStringList {QStringLiteral("Obsolete file format")});
    QCOMPARE(answers.requests.size(), 1);
    QCOMPARE(answers.requests.first().directory, dir->filePath(QStringLiteral("a.smx")));
    QCOMPARE(answers.offeredFilters.first(), Obsolete);
    QCOMPARE(fileBytes(old), before);

    model->setPosition(Position());
    answers.replies = {QMessageBox::Yes};
    commands->save();
    QCOMPARE(answers.titles().count(QStringLiteral("Obsolete file format")), 2);
    QCOMPARE(versionOf(fileBytes(old)), 100);
    QVERIFY(fileBytes(old) != before);
    QVERIFY(!window->isWindowModified());

    // The other name in the proposal: my.best.smx proposes my.smx.
    const QString dotted = savedDocument(QStringLiteral("my.best.smx"), 2);
    QVERIFY(commands->readModel(dotted));
    commands->saveAs();
    QCOMPARE(answers.requests.last().directory, dir->filePath(QStringLiteral("my.smx")));
    QCOMPARE(answers.offeredFilters.last(), Current);
}

void TestDocumentCommands::windowGoneDuringTheObsoleteFormatQuestion()
{
    const QString old = savedDocument(QStringLiteral("gone.smz"), 1);
    QVERIFY(commands->readModel(old));
    model->setPosition(Position());
    const QByteArray before = fileBytes(old);
    int fileDialogs = 0;
    // As a quit from another window would, while the question is open.
    ulk::ScopedDialogAnswers scope(
        [this](QDialog *) {
            delete window.data();
            return int(QMessageBox::No);
        },
        [&](const ulk::Dialogs::FileRequest &) {
            ++fileDialogs;
            return QString();
        });
    commands->save();
    QVERIFY(!window);
    QVERIFY(!commands);
    QCOMPARE(fileDialogs, 0);
    QCOMPARE(fileBytes(old), before);
}

void TestDocumentCommands::saveChangesQuestion_data()
{
    QTest::addColumn<int>("reply");
    QTest::addColumn<bool>("read");
    QTest::newRow("save, then cancel the file dialog") << int(QMessageBox::Save) << false;
    QTest::newRow("discard") << int(QMessageBox::Discard) << true;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
}

void TestDocumentCommands::saveChangesQuestion()
{
    QFETCH(int, reply);
    QFETCH(bool, read);
    const QString path = savedDocument(QStringLiteral("other.smx"), 2);
    model->setPosition(somewhere());
    model->setZoruvorType(ZoruvorType());
    Answers answers;
    answers.replies = {reply};
    commands->readRecentFile(path);
    QCOMPARE(answers.shown.size(), 1);
    QVERIFY(answers.shown.first().text.contains(QStringLiteral("untitled")));
    QCOMPARE(answers.requests.size(), reply == QMessageBox::Save ? 1 : 0);
    QCOMPARE(model->zoruvorType() == julia(), read);
    QCOMPARE(window->isWindowModified(), !read);
    QCOMPARE(window->windowFilePath(), read ? path : DocumentCommands::untitledName());
    // The platform's requests leave the recent-documents list alone.
    QVERIFY(orq::QtSingleApplication::instance()->recentFiles().isEmpty());
    // Without changes nothing is asked.
    commands->readRecentFile(path);
    QCOMPARE(answers.shown.size(), read ? 1 : 2);
}

void TestDocumentCommands::revert()
{
    const QString path = savedDocument(QStringLiteral("saved.smx"), 2);
    QVERIFY(commands->readModel(path));
    model->setPosition(Position());
    Answers answers;
    // No keeps the changes.
    answers.replies = {QMessageBox::No};
    commands->revertToSaved();
    QCOMPARE(answers.titles(), QStringList {QStringLiteral("Revert to Saved")});
    QVERIFY(answers.shown.first().text.contains(QStringLiteral("\"saved.smx\"")));
    QCOMPARE(model->position(), Position());
    QVERIFY(window->isWindowModified());
    // Yes reads the file again.
    answers.replies = {QMessageBox::Yes};
    commands->revertToSaved();
    QCOMPARE(model->position(), somewhere());
    QVERIFY(!window->isWindowModified());
    // Without changes: at once, without asking.
    model->setZoruvorSize(QSize(300, 200));
    commands->revertToSaved();
    QCOMPARE(answers.shown.size(), 2);
    QCOMPARE(model->zoruvorSize(), QSize(640, 480));

    // A never-saved document goes back to the defaults of New.
    commands->initDocument(false);
    const ZoruvorType fresh = model->zoruvorType();
    const Position framing = model->position();
    model->setParameters(julia(), somewhere());
    answers.replies = {QMessageBox::Yes};
    commands->revertToSaved();
    QCOMPARE(model->zoruvorType(), fresh);
    QCOMPARE(model->position(), framing);
    QCOMPARE(window->windowFilePath(), DocumentCommands::untitledName());
    QVERIFY(!window->isWindowModified());
}

void TestDocumentCommands::revertQuestionLooksLikeTheProgramsOwn()
{
    // The program's own look, as the application sets it.
    const QString previousSheet = qApp->styleSheet();
    qApp->setStyleSheet(Application::stylesheetWithPath(":/styles/dark_style_osx.css"));
    model->setPosition(somewhere());
    QColor textColor;
    QColor boxColor;
    bool styleable = false;
    Qt::WindowModality modality = Qt::NonModal;
    QMessageBox::StandardButtons buttons;
    QString informative;
    QSize iconSize;
    bool asked = false;
    ulk::ScopedDialogAnswers scope([&](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box)
            return int(QDialog::Rejected);
        asked = true;
        box->show();
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            textColor = label->palette().color(QPalette::WindowText);
        boxColor = box->palette().color(QPalette::WindowText);
        styleable = box->property("styleable").toBool();
        modality = box->windowModality();
        buttons = box->standardButtons();
        informative = box->informativeText();
        iconSize = box->iconPixmap().size();
        box->hide();
        return int(QMessageBox::No);
    });
    commands->revertToSaved();
    qApp->setStyleSheet(previousSheet);
    QVERIFY(asked);
    QVERIFY(styleable);
    QCOMPARE(modality, Qt::WindowModal);
    QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(informative, QStringLiteral("Any changes made after the last save will be lost."));
    QCOMPARE(iconSize, QSize(72, 72));
    // Set after the box built its labels, the property must still reach them.
    QCOMPARE(textColor, QColor("#dedede"));
    QCOMPARE(boxColor, QColor("#dedede"));
    QCOMPARE(model->position(), somewhere());
}

void TestDocumentCommands::newKeepsTheHistory()
{
    const QString old = savedDocument(QStringLiteral("old.smz"), 1);
    QVERIFY(commands->readModel(old));
    QCOMPARE(model->zoruvorType(), julia());
    model->setZoruvorSize(QSize(333, 222));
    commands->initDocument(false);
    QCOMPARE(model->zoruvorType().set, int(ZoruvorType::Mandelbrot));
    QCOMPARE(model->zoruvorType().integerExponent, 2);
    QCOMPARE(model->zoruvorSize(), env->settings->zoruvorSize());
    QCOMPARE(window->windowFilePath(), DocumentCommands::untitledName());
    QVERIFY(!window->isWindowModified());
    // Its format version is not New's business.
    QCOMPARE(model->fileFormatVersion(), 100);

    // One step back for the position, one for the fractal type.
    model->navigateBackward();
    QCOMPARE(model->position(), somewhere());
    QCOMPARE(model->zoruvorType().set, int(ZoruvorType::Mandelbrot));
    model->navigateBackward();
    QCOMPARE(model->zoruvorType(), julia());
    QCOMPARE(model->position(), somewhere());
}

void TestDocumentCommands::unreadableAndUnwritableDocuments()
{
    const QString path = savedDocument(QStringLiteral("good.smx"), 2);
    QVERIFY(commands->readModel(path));
    model->setPosition(Position());
    orq::QtSingleApplication::instance()->clearRecentFiles();

    const QString junk = dir->filePath(QStringLiteral("junk.smx"));
    {
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is not a fractal document at all");
    }
    Answers answers;
    answers.replies = {QMessageBox::Discard};
    answers.files.append({junk, QString()});
    commands->open();
    QCOMPARE(answers.shown.last().text, QStringLiteral("The document could not be read."));
    QCOMPARE(model->position(), Position());
    QCOMPARE(model->zoruvorType(), julia());
    QCOMPARE(window->windowFilePath(), path);
    QVERIFY(window->isWindowModified());
    QVERIFY(orq::QtSingleApplication::instance()->recentFiles().isEmpty());

    // A folder that does not exist: nothing changes, not even the format.
    answers.files.append({dir->filePath(QStringLiteral("missing/doc.smz")), Obsolete});
    answers.replies = {QMessageBox::Yes};
    commands->saveAs();
    QCOMPARE(answers.shown.last().text, QStringLiteral("The document could not be saved."));
    QCOMPARE(window->windowFilePath(), path);
    QVERIFY(window->isWindowModified());
    QVERIFY(!model->isOldFileType(-1));
    QVERIFY(orq::QtSingleApplication::instance()->recentFiles().isEmpty());
}

void TestDocumentCommands::fullDiskKeepsTheSavedDocument_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("Save") << false;
    QTest::newRow("Save As over the same file") << true;
}

void TestDocumentCommands::fullDiskKeepsTheSavedDocument()
{
    QFETCH(bool, saveAs);
    const QString path = savedDocument(QStringLiteral("kept.smx"), 2);
    QVERIFY(commands->readModel(path));
    const QByteArray before = fileBytes(path);
    Gradient longer;
    for (int i = 0; i < 20; ++i)
        longer.red << QPointF(i / 20.0, 1.0);
    longer.green = longer.blue = longer.red;
    model->setGradient(longer);
    window->setWindowModified(true);

    QStringList texts;
    QStringList reasons;
    ulk::ScopedDialogAnswers scope(
        [&](QDialog *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                texts << box->text();
                reasons << box->informativeText();
            }
            return int(QMessageBox::Ok);
        },
        [&path](const ulk::Dialogs::FileRequest &request) {
            if (request.selectedFilter)
                *request.selectedFilter = Current;
            return path;
        });
    {
        FileSizeLimit limit(64);
        QVERIFY(limit.isActive());
        if (saveAs)
            commands->saveAs();
        else
            commands->save();
    }
    QVERIFY(texts.contains(QStringLiteral("The document could not be saved.")));
    QVERIFY2(reasons.last().contains(QStringLiteral("large"), Qt::CaseInsensitive),
        qPrintable(reasons.last()));
    QCOMPARE(fileBytes(path), before);
    QVERIFY(window->isWindowModified());
}

void TestDocumentCommands::shareWritesAnObsoleteCopyOnly()
{
    QByteArray shared;
    QString type;
    QString category;
    QImage picture;
    DocumentCommands::ShareHandler previous
        = DocumentCommands::setShareHandler([&](QWidget *, const QString &c, const QImage &image,
                                                const QByteArray &document, const QString &t) {
              category = c;
              picture = image;
              shared = document;
              type = t;
          });
    modify();
    commands->shareImage();
    DocumentCommands::setShareHandler(previous);

    QCOMPARE(category, QStringLiteral("2"));
    QCOMPARE(type, QStringLiteral("smx"));
    QCOMPARE(picture.size(), QSize(40, 30));
    QCOMPARE(versionOf(shared), 100);
    // The same bytes as a write in version 100 of the same document.
    ZoruvorModel copy;
    QBuffer buffer(&shared);
    QVERIFY(copy.readModel(&buffer));
    QCOMPARE(copy.zoruvorType(), julia());
    QCOMPARE(copy.position(), somewhere());
    QCOMPARE(copy.zoruvorSize(), QSize(800, 600));
    QByteArray expected;
    QBuffer out(&expected);
    QVERIFY(copy.writeModel(&out, 1));
    QCOMPARE(shared, expected);

    // The document keeps its own version, path and modified flag.
    QCOMPARE(model->fileFormatVersion(), 200);
    QVERIFY(!model->isOldFileType(-1));
    QCOMPARE(window->windowFilePath(), DocumentCommands::untitledName());
    QVERIFY(window->isWindowModified());

    // Without the gallery Share does nothing.
    shared.clear();
    commands->shareImage();
    QVERIFY(shared.isEmpty());
}

void TestDocumentCommands::newThroughTheGallery_data()
{
    QTest::addColumn<int>("choice"); // 0 cancelled, 1 download, 2 damaged download, 3 local
    QTest::newRow("cancelled") << 0;
    QTest::newRow("downloaded") << 1;
    QTest::newRow("damaged download") << 2;
    QTest::newRow("local file") << 3;
}

void TestDocumentCommands::newThroughTheGallery()
{
    QFETCH(int, choice);
    const QString path = savedDocument(QStringLiteral("gallery.smx"), 2);
    const QByteArray bytes = fileBytes(path);
    const QString before = window->windowFilePath();
    QString askedCategory;
    DocumentCommands::GalleryChooser previous
        = DocumentCommands::setGalleryChooser([&](QWidget *, const QString &category) {
              askedCategory = category;
              DocumentCommands::GalleryChoice c;
              c.accepted = choice != 0;
              c.isOpenFile = choice == 3;
              c.fileName = path;
              c.downloadedBytes = choice == 2 ? bytes.left(20) : bytes;
              return c;
          });
    model->setPosition(somewhere());
    Answers answers;
    commands->initDocument(true);
    DocumentCommands::setGalleryChooser(previous);

    QCOMPARE(askedCategory, QStringLiteral("2"));
    const bool read = choice == 1 || choice == 3;
    QCOMPARE(model->zoruvorType() == julia(), read);
    QCOMPARE(window->windowFilePath(), choice == 3 ? path : before);
    QCOMPARE(window->isWindowModified(), !read);
    QCOMPARE(answers.shown.size(), choice == 2 ? 1 : 0);
    QCOMPARE(orq::QtSingleApplication::instance()->recentFiles().size(), choice == 3 ? 1 : 0);

    // Without the gallery, New through it is a plain New.
    commands->initDocument(true);
    QCOMPARE(model->zoruvorType().set, int(ZoruvorType::Mandelbrot));
    QVERIFY(!window->isWindowModified());
}

int main(int argc, char **argv)
{
    orq::QtSingleApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("ZoruvorTests"));
    app.setApplicationName(QStringLiteral("tst_documentcommands"));
    TestDocumentCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_documentcommands.moc"
