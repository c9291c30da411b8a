// The quick-start tutorial: paging with Back and Next, the eleven pages and
// their pictures, and the "ShowTutorial" setting written on every way out.

#include "app/StyledDialog.h"
#include "app/TutorialDialog.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

// Each test builds its own dialog on a settings object that lives for that test alone. The dialog
// finds it through ZoruvorServices, so init must register it before a dialog is constructed, and a
// test can store a value first to choose the starting state. The child widgets are looked up by
// object name and driven with simulated clicks and keys.
class TestTutorialDialog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Declared before m_settings, which works on it through a raw pointer, so it is also destroyed
    // after it.
    std::unique_ptr<QSettings> m_store;
    std::unique_ptr<ZoruvorSettings> m_settings;

    // Gives null for an unknown name. The callers use the result unchecked, so renaming a button
    // in the form crashes the tests rather than failing them.
    QPushButton *button(TutorialDialog &dialog, const char *name)
    {
        return dialog.findChild<QPushButton *>(QLatin1String(name));
    }
    QCheckBox *box(TutorialDialog &dialog)
    {
        return dialog.findChild<QCheckBox *>(QStringLiteral("checkStartup"));
    }
    // Reads through the same settings object the dialog uses, so a value shows up without a sync
    // to disk.
    QVariant stored() const { return m_settings->value(QStringLiteral("ShowTutorial")); }

private slots:
    void init()
    {
        m_store = std::make_unique<QSettings>(
            m_dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        // The directory is shared by all tests of the run, so the file may still hold what the
        // last one stored. Clearing it makes "ShowTutorial" absent at the start of each test.
        m_store->clear();
        m_settings = std::make_unique<ZoruvorSettings>(m_store.get());
        ZoruvorServices::setSettings(m_settings.get());
    }

    void cleanup()
    {
        // Taken back in the reverse order of init: first the registered pointer, then the
        // settings, then the store under them. Otherwise the services would briefly point at a
        // deleted object.
        ZoruvorServices::setSettings(nullptr);
        m_settings.reset();
        m_store.reset();
    }

    void form()
    {
        TutorialDialog dialog(nullptr);
        QVERIFY(qobject_cast<StyledDialog *>(&dialog));
        QCOMPARE(dialog.objectName(), QString("TutorialDialog"));
        QCOMPARE(dialog.windowTitle(), QString("Quick Start Tutorial"));
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.property("styleable").toBool(), true);
        QCOMPARE(box(dialog)->text(), QString("Don't show this dialog again"));
        QCOMPARE(button(dialog, "buttonBack")->text(), QString("< &Back"));
        QCOMPARE(button(dialog, "buttonNext")->text(), QString("&Next >"));
        QCOMPARE(button(dialog, "buttonClose")->text(), QString("&Close"));
    }

    void pages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("heading");
        const char *headings[] = {"Welcome to vornik Zoruvor", "Using vornik Zoruvor", "Navigation",
            "Navigation - Zooming", "Navigation - Moving", "Navigation - Rotating",
            "Navigation - Julia Set", "Zoruvor Types", "Color Gradient", "Document basics",
            "Export / Web-Gallery"};
        // Pages count from 1 and the array from 0, so page 1 takes headings[0]. The array holds
        // eleven entries; raising PageCount without adding a heading would read past its end.
        for (int page = 1; page <= TutorialDialog::PageCount; ++page)
            QTest::addRow("page %02d", page) << page << QString::fromLatin1(headings[page - 1]);
    }

    void pages()
    {
        QFETCH(int, page);
        QFETCH(QString, heading);
        const QString path = TutorialDialog::pagePath(page);
        // The number is padded to two digits: page 3 is page03.html, page 11 is page11.html.
        QCOMPARE(path, QStringLiteral(":/tutorial/en/page%1.html").arg(page, 2, 10, QChar('0')));
        TutorialDialog dialog(nullptr);
        dialog.loadPage(page);
        auto *browser = dialog.findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
        QCOMPARE(browser->documentTitle(), heading);
        QVERIFY(browser->toPlainText().startsWith(heading));

        // Every picture and the style sheet the page names are compiled in.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        // Captures the text between the quotes of each src or href attribute. Attributes in single
        // quotes would be missed.
        const QRegularExpression reference(QStringLiteral("(?:src|href)=\"([^\"]+)\""));
        int references = 0;
        // The loop header counts the matches, one for each pass.
        for (auto it = reference.globalMatch(html); it.hasNext(); ++references) {
            const QString target = it.next().captured(1);
            // Names are relative to the page, so a.png on a page in :/tutorial/en/ becomes
            // :/tutorial/en/a.png.
            const QString resolved = QUrl::fromLocalFile(path).resolved(QUrl(target)).toLocalFile();
            QVERIFY2(QFile::exists(resolved), qPrintable(target + " -> " + resolved));
        }
        // Without this a page in which the expression finds nothing would pass with no check made.
        QVERIFY(references > 0);
    }

    // Linux keyboards have no Command key.
    void pagesNameTheLinuxKeys()
    {
        int ctrl = 0;
        for (int page = 1; page <= 11; ++page) {
            QFile file(
                QStringLiteral(":/tutorial/en/page%1.html").arg(page, 2, 10, QLatin1Char('0')));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            QVERIFY2(!text.contains(QStringLiteral("Command")), qPrintable(file.fileName()));
            QVERIFY(!text.contains(QStringLiteral("Cmd")));
            QVERIFY(!text.contains(QStringLiteral("Mac")));
            ctrl += text.count(QStringLiteral("Ctrl"));
        }
        // A total over the eleven pages; a single page may name no key at all.
        QVERIFY(ctrl >= 4);
    }

    void backAndNext()
    {
        TutorialDialog dialog(nullptr);
        QPushButton *back = button(dialog, "buttonBack");
        QPushButton *next = button(dialog, "buttonNext");
        QCOMPARE(dialog.page(), 1);
        QVERIFY(!back->isEnabled());
        QVERIFY(next->isEnabled());
        // Starts on page 1, so the first click must give page 2 and the last one PageCount. Back
        // has to be enabled from page 2 on.
        for (int page = 2; page <= TutorialDialog::PageCount; ++page) {
            QTest::mouseClick(next, Qt::LeftButton);
            QCOMPARE(dialog.page(), page);
            QVERIFY(back->isEnabled());
        }
        QVERIFY(!next->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton); // disabled: nothing happens
        QCOMPARE(dialog.page(), TutorialDialog::PageCount);

        // Jumps straight from the last page, so the one click on Back reaches the lower limit,
        // where the buttons must swap their states again.
        dialog.loadPage(2);
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(dialog.page(), 1);
        QVERIFY(!back->isEnabled());
        QVERIFY(next->isEnabled());
    }

    void startingState_data()
    {
        QTest::addColumn<QVariant>("showTutorial");
        QTest::addColumn<bool>("checked");
        // An invalid QVariant stands for a setting that was never stored. The box means "don't
        // show", so it is the opposite of a stored value, and it starts checked when there is
        // none.
        QTest::newRow("first start") << QVariant() << true;
        QTest::newRow("stored true") << QVariant(true) << false;
        QTest::newRow("stored false") << QVariant(false) << true;
    }

    void startingState()
    {
        QFETCH(QVariant, showTutorial);
        QFETCH(bool, checked);
        // Skipping the write leaves the key absent, which is not the same as storing false.
        if (showTutorial.isValid())
            m_settings->setValue(QStringLiteral("ShowTutorial"), showTutorial);
        TutorialDialog dialog(nullptr);
        QCOMPARE(box(dialog)->isChecked(), checked);
    }

    void closingStoresTheSetting_data()
    {
        // 0 clicks Close, 1 presses Escape and 2 closes the window itself.
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("checked");
        QTest::newRow("Close, box checked") << 0 << true;
        QTest::newRow("Close, box unchecked") << 0 << false;
        QTest::newRow("Escape, box unchecked") << 1 << false;
        QTest::newRow("window closed, box checked") << 2 << true;
        QTest::newRow("window closed, box unchecked") << 2 << false;
    }

    void closingStoresTheSetting()
    {
        QFETCH(int, way);
        QFETCH(bool, checked);
        TutorialDialog dialog(nullptr);
        dialog.show();
        // The simulated click and key press need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Any page but the first will do: it shows below that reopening doesn't go back to page 1.
        dialog.loadPage(4);
        box(dialog)->setChecked(checked);
        switch (way) {
        case 0:
            QTest::mouseClick(button(dialog, "buttonClose"), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            break;
        case 1:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            break;
        default:
            dialog.close();
            break;
        }
        QVERIFY(!dialog.isVisible());
        // Read while the dialog still exists, so the value must be written on closing and not on
        // destruction. A checked box stores false.
        QCOMPARE(stored(), QVariant(!checked));
        // Shown again, it is as it was left.
        dialog.show();
        QCOMPARE(dialog.page(), 4);
        QCOMPARE(box(dialog)->isChecked(), checked);
    }
};

// Creates a plain application. Unlike the window tests, this one needs no set-up from WindowTest,
// as init provides the settings.
QTEST_MAIN(TestTutorialDialog)
#include "tst_tutorialdialog.moc"
