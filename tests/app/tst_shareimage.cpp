// Share Image in a document window: the upload wizard runs over the window
// with its picture and its document, and the document is left as it was.
#include "app/Application.h"
#include "app/CommandIds.h"
#include "app/DocumentCommands.h"
#include "app/ImageView.h"
#include "app/MainWindow.h"
#include "app/ZoruvorMenuBar.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorSettings.h"
#include "gallery/UploadFinishedPage.h"
#include "gallery/UploadWizard.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QDataStream>
#include <QLabel>
#include <QtTest>

#include "support/WindowTestApplication.h"

namespace {
using WindowTest::app;
using WindowTest::closeAllWindows;
using WindowTest::openWindow;
using WindowTest::quietNewWindows;

// Reads the first two 32-bit integers of the document, big-endian as QDataStream does by default,
// and returns the second. A document too short to hold both gives 0, so it can't pass for version
// 100.
qint32 versionOf(const QByteArray &document)
{
    QDataStream stream(document);
    qint32 magic = 0;
    qint32 version = 0;
    stream >> magic >> version;
    return version;
}
} // namespace

class TestShareImage : public QObject
{
    Q_OBJECT

private slots:
    void init() { quietNewWindows(); }

    void cleanup() { closeAllWindows(); }

    void shareRunsTheWizardOverTheWindow()
    {
        QVERIFY(DocumentCommands::hasShareHandler());
        MainWindow *window = openWindow();
        QVERIFY(window);
        // Taken before the command runs, so the later comparison also shows that the wizard got
        // the picture the view had at that moment.
        const QImage shown = window->mainView()->image();
        int runs = 0;
        QWidget *parent = nullptr;
        QString category;
        QImage image;
        QImage preview;
        QByteArray original;
        QString type;
        // Answers each dialog in place of a user. What the wizard holds is copied into the locals
        // here, because the comparisons run only after the command has returned.
        ulk::ScopedDialogAnswers answers([&](QDialog *dialog) {
            auto *wizard = qobject_cast<UploadWizard *>(dialog);
            // Another dialog is cancelled and not counted, so runs counts wizards alone.
            if (!wizard)
                return ulk::Dialogs::cancelAnswer(dialog);
            ++runs;
            parent = wizard->parentWidget();
            category = wizard->category();
            image = wizard->image();
            original = wizard->original();
            type = wizard->originalType();
            preview = wizard->uploadPage()
                          ->findChild<QLabel *>(QStringLiteral("previewImage"))
                          ->pixmap(Qt::ReturnByValue)
                          .toImage();
            return int(QDialog::Rejected);
        });
        qobject_cast<ZoruvorMenuBar *>(ulk::MenuBar::sharedMenuBar())
            ->action(CommandIds::ShareImage)
            ->trigger();

        // Checked first: had no wizard come up, the locals would still be empty and the
        // comparisons below would mislead.
        QCOMPARE(runs, 1);
        QCOMPARE(parent, window);
        QCOMPARE(category, QStringLiteral("2"));
        QCOMPARE(image, shown);
        QCOMPARE(preview.size(), shown.size());
        QCOMPARE(type, QStringLiteral("smx"));
        QCOMPARE(versionOf(original), 100);
        // Byte for byte what a fresh copy of the window's model gives, so the wizard was handed
        // that model in the obsolete format.
        QCOMPARE(original, DocumentCommands::obsoleteFormatCopy(window->model()));
        QVERIFY(!window->isWindowModified());
    }
};

int main(int argc, char **argv)
{
    return WindowTest::run<TestShareImage>(argc, argv);
}

#include "tst_shareimage.moc"
