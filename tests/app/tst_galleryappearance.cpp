// The gallery's dialogs under the program's own style sheet, as a user sees
// them: what the widgets draw, not only the properties they were given.

#include "support/WindowTestApplication.h"

#include "collections/PreferencesDialog.h"
#include "gallery/GalleryAlbumModel.h"
#include "gallery/GalleryDialog.h"
#include "gallery/UploadWizard.h"
#include "gallery/WebLocationPage.h"
#include "gallery/WebLoginPage.h"
#include "galleryserver/GalleryServer.h"
#include "platform/CredentialStore.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace WindowTest;

namespace {

// The drawn pixel that stands out most from the widget's background (its
// top left corner): the core of its text. A widget without a background of
// its own is seen over a neutral grey.
QColor strongestInk(QWidget *widget)
{
    // The image has no alpha channel, so the translucent parts of the grabbed widget are blended
    // with the grey when they are painted and count as that grey in the search below.
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    {
        // The painter has a block of its own so that it has finished with the image before any
        // pixel is read.
        QPainter painter(&image);
        painter.drawPixmap(0, 0, widget->grab());
    }
    // The corner pixel must show the background. A border or a letter there would turn the result
    // round, since the distances are measured from this colour.
    const QColor background = image.pixelColor(0, 0);
    QColor strongest = background;
    // Starting below zero lets the first pixel win with distance 0, so a widget drawn in one flat
    // colour yields its background.
    int best = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The distance is the sum of the three channel differences, from 0 to 765. On the grey
            // 128,128,128, pure red 255,0,0 scores 127 + 128 + 128 = 383. Smoothed letter edges
            // are blends of text and background and score less than the core of a stroke.
            const int distance = qAbs(c.red() - background.red())
                + qAbs(c.green() - background.green()) + qAbs(c.blue() - background.blue());
            if (distance > best) {
                best = distance;
                strongest = c;
            }
        }
    }
    return strongest;
}

} // namespace

// The tests share one gallery server, started in initTestCase() and released in cleanupTestCase().
// Each test builds its own dialog, and the server's address reaches the dialogs through the
// settings rather than through a parameter.
class TestGalleryAppearance : public QObject
{
    Q_OBJECT

    std::unique_ptr<GalleryServer> m_server;

private slots:
    void initTestCase()
    {
        // The credential store is replaced before the first dialog is built, so the account typed
        // in the tests goes to the in-memory store.
        ulk::CredentialStore::setInstance(std::make_unique<ulk::MemoryCredentialStore>());
        // Without the program's style sheet the widgets would be drawn in the platform's own
        // colours and the colour checks below would mean nothing.
        QVERIFY(!qApp->styleSheet().isEmpty());
        m_server = std::make_unique<GalleryServer>();
        QVERIFY(m_server->listen());
        m_server->addUser(QStringLiteral("alice"), QStringLiteral("secret"));
        // The 2 given here comes back as the text "2" in albumTreeHighlightsTheAlbumOnly(), which
        // opens the browser on this category.
        const int category = m_server->addCategory(QStringLiteral("Fractals"), 2);
        m_server->addAlbum(category, QStringLiteral("Julias"));
        app()->settings()->setValue(
            QStringLiteral("gallery/api_url"), m_server->apiUrl().toString());
    }

    void cleanupTestCase() { m_server.reset(); }

    void accountsVerifyResultIsDrawnInItsColour_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        // The password "secret" matches the account added in initTestCase(); the second row sends
        // another one for the same user. Qt::darkGreen is 0,128,0 and Qt::red is 255,0,0.
        QTest::newRow("verified") << QStringLiteral("secret") << QStringLiteral("Account verified.")
                                  << QColor(Qt::darkGreen);
        QTest::newRow("refused") << QStringLiteral("wrong")
                                 << QStringLiteral("Unable to verify account name and password.")
                                 << QColor(Qt::red);
    }

    void accountsVerifyResultIsDrawnInItsColour()
    {
        QFETCH(QString, password);
        QFETCH(QString, text);
        QFETCH(QColor, colour);

        PreferencesDialog dialog(nullptr);
        dialog.show();
        dialog.setPage(PreferencesDialog::AccountsPage);
        QWidget *page = dialog.pageWidget(PreferencesDialog::AccountsPage);
        auto *user = page->findChild<QLineEdit *>(QStringLiteral("username"));
        auto *secret = page->findChild<QLineEdit *>(QStringLiteral("password"));
        auto *status = page->findChild<QLabel *>(QStringLiteral("statusLabel"));
        QVERIFY(user && secret && status);
        // The fields are emptied first because keyClicks() adds to the text that is already there,
        // and a name left in the field would run into the typed one.
        user->clear();
        secret->clear();
        QTest::keyClicks(user, QStringLiteral("alice"));
        QTest::keyClicks(secret, password);
        QTest::mouseClick(
            page->findChild<QPushButton *>(QStringLiteral("verifyAccountButton")), Qt::LeftButton);
        // The answer arrives through the event loop, which this macro keeps running until the
        // label shows the text or 30 seconds have passed. The ink may be measured only after that.
        QTRY_COMPARE_WITH_TIMEOUT(status->text(), text, 30000);

        const QColor ink = strongestInk(status);
        // Each channel may be off by up to 39, which leaves room for font smoothing. For dark
        // green that allows red and blue up to 39 and green from 89 to 167, so neither the neutral
        // grey nor black passes.
        QVERIFY2(qAbs(ink.red() - colour.red()) < 40 && qAbs(ink.green() - colour.green()) < 40
                && qAbs(ink.blue() - colour.blue()) < 40,
            qPrintable(QStringLiteral("text drawn in %1, not %2").arg(ink.name(), colour.name())));
    }

    void wizardLoginNoticeKeepsTheWizardsColour()
    {
        UploadWizard wizard(nullptr);
        wizard.show();
        auto *status = wizard.loginPage()->findChild<QLabel *>(QStringLiteral("statusLabel"));
        QVERIFY(status);
        // The text is set directly, without a login attempt, so the colour comes from the wizard's
        // styling alone.
        status->setText(QStringLiteral("Internet Sharing is not available"));
        // This comparison has no tolerance: at least one pixel of the text must be fully covered
        // by a stroke for its colour to come out unmixed.
        QCOMPARE(strongestInk(status).name(), QStringLiteral("#f98904"));
    }

    // The "..." beside the album list: a button in the wizard's dark look
    // whose dots can be read, not a blank white square.
    void newAlbumButtonCanBeRead()
    {
        UploadWizard wizard(nullptr);
        wizard.show();
        auto *button
            = wizard.locationPage()->findChild<QToolButton *>(QStringLiteral("createAlbumButton"));
        QVERIFY(button);
        const QImage image = button->grab().toImage();
        // The face is sampled halfway across and a quarter of the way down, above the dots, which
        // sit near the text's baseline. In a button of 24 by 20 pixels that is the point 12,5.
        const QColor face = image.pixelColor(image.width() / 2, image.height() / 4);
        QVERIFY2(face.lightness() < 128, qPrintable(face.name()));
        int lightest = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                lightest = qMax(lightest, image.pixelColor(x, y).lightness());
        // Lightness runs from 0 to 255. With a face of 40 the brightest pixel must reach at least
        // 141, so dots only slightly lighter than the button do not pass.
        QVERIFY2(lightest - face.lightness() > 100,
            qPrintable(QStringLiteral("dots %1 on %2").arg(lightest).arg(face.name())));
    }

    // In the browser's album tree only the chosen album is highlighted, not
    // the indent left of it as well.
    void albumTreeHighlightsTheAlbumOnly()
    {
        GalleryDialog dialog;
        dialog.setCategory(QStringLiteral("2"));
        dialog.load();
        dialog.show();
        auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("albums"));
        QVERIFY(tree);
        // The albums are loaded in the background. A current index with a valid parent means that
        // a row below the top level has been chosen, which is the album under its category.
        QTRY_VERIFY_WITH_TIMEOUT(tree->currentIndex().parent().isValid(), 30000);
        const QRect item = tree->visualRect(tree->currentIndex());
        // There must be an indent to look at. With the item starting at 20, the sample below is
        // taken at 10, clear of both edges.
        QVERIFY(item.left() > 4);
        // visualRect() counts from the viewport's corner, so the viewport is grabbed and not the
        // whole tree with its frame.
        const QImage image = tree->viewport()->grab().toImage();
        const QColor indent = image.pixelColor(item.left() / 2, item.center().y());
        const QColor chosen = image.pixelColor(item.center());
        // Both checks use the same limit of 60, the indent having to stay below it and the chosen
        // row above it. A highlight stretched across the indent fails the first one.
        QVERIFY2(indent.lightness() < 60, qPrintable(indent.name()));
        QVERIFY2(chosen.lightness() > 60, qPrintable(chosen.name()));
    }

    // The browser's "Open Document..." opens a file dialog over it: the
    // browser's light text must not land on the file dialog's light face.
    void fileDialogOverTheBrowserCanBeRead()
    {
        GalleryDialog browser;
        browser.show();
        // The browser is the parent on purpose: style sheet rules set on a widget also apply to
        // its children, and that is how its text colour could reach this dialog.
        QFileDialog files(&browser, QStringLiteral("Open Document..."));
        // A native dialog is not made of Qt widgets, so it would have no labels to find and
        // nothing to grab.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.show();
        QVERIFY(QTest::qWaitForWindowExposed(&files));
        const QImage image = files.grab().toImage();
        // These are the object names that Qt's own file dialog gives to its labels.
        for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
            auto *label = files.findChild<QLabel *>(QLatin1String(name));
            QVERIFY(label);
            // The image covers the whole dialog, so the label's corner is translated into the
            // dialog's coordinates first.
            const QRect area(label->mapTo(&files, QPoint(0, 0)), label->size());
            const QColor face = image.pixelColor(area.topLeft());
            int strongest = 0;
            // QRect's bottom() and right() are the last row and column inside the rectangle, hence
            // the loops that include them.
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    strongest = qMax(
                        strongest, qAbs(image.pixelColor(x, y).lightness() - face.lightness()));
            QVERIFY2(strongest > 100,
                qPrintable(QStringLiteral("%1: text differs by %2 from its face %3")
                               .arg(QLatin1String(name))
                               .arg(strongest)
                               .arg(face.name())));
        }
    }
};

int main(int argc, char **argv)
{
    return WindowTest::run<TestGalleryAppearance>(argc, argv);
}

#include "tst_galleryappearance.moc"
