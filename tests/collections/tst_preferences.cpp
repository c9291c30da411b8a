// The preferences dialog with its General and Appearance pages: the pages
// and rows, OK and Apply in page order with a refusing page, the restart
// notice of a language change, the default size and colour, Factory Reset.

#include "collections/PrefAccount.h"
#include "collections/PrefAppearance.h"
#include "collections/PrefGeneral.h"
#include "collections/PreferencesDialog.h"
#include "engine/Colouring.h"
#include "engine/ZoruvorDefaults.h"
#include "panels/ColorWell.h"
#include "panels/PhotoFormatComboBox.h"
#include "platform/UpdatePreferencePage.h"

#include "collections/support/PreferencesTestApplication.h"
#include "tests/support/ChildWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTcpServer>
#include <QtTest>

using PreferencesTest::Notice;

namespace {

// Works on the dialog as well as on one of its pages; passing the page narrows the search to that
// page's buttons.
void click(QWidget *parent, const char *button)
{
    QTest::mouseClick(child<QPushButton>(parent, button), Qt::LeftButton);
}

QListWidget *list(PreferencesDialog &dialog)
{
    return child<QListWidget>(&dialog, "listView");
}

} // namespace

// Works on the whole dialog: each test prepares the settings, builds a PreferencesDialog, changes
// widgets found by object name and then compares the settings, the dialog's state and the
// notifySettingsApplied signal. Pages are addressed by index, 0 General, 1 Appearance, 2 Accounts
// and 3 Updates, and pagesInListOrder() pins that order down for the others. The environment is
// shared, and init() clears it before each test and data row.
class TestPreferences : public QObject
{
    Q_OBJECT

    std::unique_ptr<PreferencesTest::Environment> m_env;
    QSettings *store() { return m_env->settings.settings(); }

    // Makes the Accounts page refuse: a login typed for a gallery that
    // cannot be reached.
    void makeAccountsRefuse(PreferencesDialog &dialog)
    {
        // The address is changed while the dialog already exists, so the page has to read it from
        // the settings when it makes the check. Typing is needed as well: an untouched Accounts
        // page sends nothing and would not refuse.
        store()->setValue("gallery/api_url", PreferencesTest::closedEndpoint());
        // The keys go straight to the field, so the Accounts page need not be the current one, and
        // the tests can still see the dialog switch to it.
        QTest::keyClicks(child<QLineEdit>(dialog.pageWidget(2), "username"), "alice");
    }

private slots:
    void initTestCase() { m_env = std::make_unique<PreferencesTest::Environment>(); }
    void cleanupTestCase() { m_env.reset(); }
    // Removes the closed gallery address too, so a refusal set up in one test does not reach the
    // next.
    void init() { m_env->clear(); }

    // The list row and the stacked page with the same index must belong together, since a row
    // chosen in the list decides which page is shown.
    void pagesInListOrder()
    {
        PreferencesDialog dialog(nullptr);
        QCOMPARE(dialog.objectName(), QString("PreferencesDialog"));
        // A property that was not set also reads as false, so this fails only if the dialog is
        // explicitly marked styleable.
        QVERIFY(!dialog.property("styleable").toBool());
        QCOMPARE(dialog.pageCount(), 4);
        QVERIFY(qobject_cast<PrefGeneral *>(dialog.pageWidget(0)));
        QVERIFY(qobject_cast<PrefAppearance *>(dialog.pageWidget(1)));
        QVERIFY(qobject_cast<PrefAccount *>(dialog.pageWidget(2)));
        QVERIFY(qobject_cast<ulk::UpdatePreferencePage *>(dialog.pageWidget(3)));
        const QStringList names = {"General", "Appearance", "Accounts", "Updates"};
        const QStringList tips = {
            "General settings.", "Appearance settings.", "Account information.", "Software Update"};
        for (int row = 0; row < 4; ++row) {
            QListWidgetItem *item = list(dialog)->item(row);
            QCOMPARE(item->text(), names.at(row));
            QCOMPARE(item->toolTip(), tips.at(row));
            QVERIFY(!item->icon().isNull());
            // QStackedWidget takes over the pages added to it, so the parent tells whether a page
            // really sits in the stack.
            QCOMPARE(dialog.pageWidget(row)->parentWidget(),
                child<QStackedWidget>(&dialog, "contentView"));
        }
        QCOMPARE(dialog.currentPage(), 0);
        QCOMPARE(dialog.windowTitle(), QString("General"));
    }

    // An index outside 0 to 3 falls back to the first page: both 7 and -1 end at row 0 with the
    // title "General".
    void setPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::newRow("accounts") << 2 << 2 << "Accounts";
        QTest::newRow("updates") << 3 << 3 << "Updates";
        QTest::newRow("too large") << 7 << 0 << "General";
        QTest::newRow("none") << -1 << 0 << "General";
    }

    void setPage()
    {
        QFETCH(int, page);
        QFETCH(int, row);
        QFETCH(QString, title);
        PreferencesDialog dialog(nullptr);
        dialog.setPage(page);
        QCOMPARE(dialog.currentPage(), row);
        QCOMPARE(dialog.windowTitle(), title);
        auto *stack = child<QStackedWidget>(&dialog, "contentView");
        // The list row and the title could be right while the stack still shows another page, so
        // the visible widget is compared as well.
        QCOMPARE(stack->currentWidget(), dialog.pageWidget(row));
    }

    // Changes one value on each page except Accounts, which stays untouched and so needs no
    // gallery to let OK through.
    void okStoresEveryPageAndCloses()
    {
        PreferencesDialog dialog(nullptr);
        dialog.show();
        QSignalSpy applied(&dialog, &PreferencesDialog::notifySettingsApplied);
        child<QCheckBox>(dialog.pageWidget(0), "confirmUnsavedChangesCheckBox")->setChecked(false);
        child<QSpinBox>(dialog.pageWidget(1), "widthSpinBox")->setValue(1000);
        child<QCheckBox>(dialog.pageWidget(3), "checkAtStart")->setChecked(true);
        click(&dialog, "okButton");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QVERIFY(!m_env->settings.isConfirmUnsavedChanges());
        // Only the width was changed; the height of 600 comes from the default size of 800 x 600.
        QCOMPARE(m_env->settings.zoruvorSize(), QSize(1000, 600));
        QCOMPARE(m_env->settings.language(), QString("en"));
        QVERIFY(store()->value(ulk::UpdatePreferencePage::CheckAtStartKey).toBool());
        // The application sends the notice once the dialog has returned.
        QCOMPARE(applied.count(), 0);
    }

    // OK goes through the pages in index order and stops at the first refusal. Here page 1 has
    // stored its width, page 2 refuses and becomes the current page, and page 3 is not reached.
    void okStopsAtARefusingPage()
    {
        PreferencesDialog dialog(nullptr);
        dialog.show();
        QSignalSpy applied(&dialog, &PreferencesDialog::notifySettingsApplied);
        child<QSpinBox>(dialog.pageWidget(1), "widthSpinBox")->setValue(1000);
        child<QCheckBox>(dialog.pageWidget(3), "checkAtStart")->setChecked(true);
        makeAccountsRefuse(dialog);
        click(&dialog, "okButton");
        QVERIFY(dialog.isVisible());
        // Rejected is also the result of a dialog that has not been closed yet, so it has a
        // meaning only together with the visibility check above.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.currentPage(), 2);
        QCOMPARE(dialog.windowTitle(), QString("Accounts"));
        // The pages before it are stored, the one after it is not.
        QCOMPARE(m_env->settings.zoruvorSize(), QSize(1000, 600));
        // Asks for the key itself, because a missing key and a stored false would both read as
        // false.
        QVERIFY(!store()->contains(ulk::UpdatePreferencePage::CheckAtStartKey));
        QCOMPARE(applied.count(), 0);
    }

    void applyStoresEveryPageAndStaysOpen_data()
    {
        QTest::addColumn<bool>("accountsRefuse");
        QTest::newRow("all apply") << false;
        QTest::newRow("accounts refuse") << true;
    }

    // Unlike OK, Apply carries on after a refusing page: the Updates page behind Accounts is
    // stored in both rows. The refusal shows only in the current page, which moves from 1 to 2.
    void applyStoresEveryPageAndStaysOpen()
    {
        QFETCH(bool, accountsRefuse);
        PreferencesDialog dialog(nullptr);
        dialog.show();
        dialog.setPage(1);
        QSignalSpy applied(&dialog, &PreferencesDialog::notifySettingsApplied);
        child<QCheckBox>(dialog.pageWidget(3), "checkAtStart")->setChecked(true);
        child<QSpinBox>(dialog.pageWidget(1), "heightSpinBox")->setValue(700);
        if (accountsRefuse)
            makeAccountsRefuse(dialog);
        click(&dialog, "applyButton");
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.currentPage(), accountsRefuse ? 2 : 1);
        QCOMPARE(m_env->settings.zoruvorSize(), QSize(800, 700));
        QVERIFY(store()->value(ulk::UpdatePreferencePage::CheckAtStartKey).toBool());
        // The last page (Updates) applied: the receivers hear of it.
        QCOMPARE(applied.count(), 1);
        // False marks an ordinary Apply; factoryReset() expects true in the same argument after
        // the colours were reset.
        QCOMPARE(applied.at(0).at(0).toBool(), false);
    }

    void cancelStoresNothing()
    {
        PreferencesDialog dialog(nullptr);
        dialog.show();
        QSignalSpy applied(&dialog, &PreferencesDialog::notifySettingsApplied);
        child<QSpinBox>(dialog.pageWidget(1), "widthSpinBox")->setValue(1000);
        click(&dialog, "cancelButton");
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        // Looks for the key rather than the size, so that writing the unchanged default on Cancel
        // would be noticed too.
        QVERIFY(!store()->contains("/zoruvor/defaultSize"));
        QCOMPARE(applied.count(), 0);
    }

    void languageBoxOffersTranslations()
    {
        PreferencesDialog dialog(nullptr);
        auto *box = child<QComboBox>(dialog.pageWidget(0), "guiLanguageComboBox");
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemData(0).toString(), QString("en"));
        QCOMPARE(box->itemData(1).toString(), QString("de"));
        QCOMPARE(box->currentIndex(), 0);
    }

    // The notice depends on the chosen language differing from the running one, not from the
    // stored one. With English running, Apply on "de" gives the first notice, and OK gives a
    // second although "de" is stored by then.
    void restartNoticeWhileTheLanguageDiffers()
    {
        QList<Notice> notices;
        ulk::ScopedDialogAnswers answers(PreferencesTest::answerWith(&notices, QMessageBox::Ok));
        {
            // The block ends the first dialog before the second is built, so the second has to
            // fill its box anew.
            PreferencesDialog dialog(nullptr);
            dialog.show();
            auto *box = child<QComboBox>(dialog.pageWidget(0), "guiLanguageComboBox");
            box->setCurrentIndex(box->findData("de"));
            click(&dialog, "applyButton");
            QCOMPARE(m_env->settings.language(), QString("de"));
            QCOMPARE(notices.size(), 1);
            QCOMPARE(notices.at(0).title, QString("User Interface"));
            QCOMPARE(notices.at(0).text, QString("Application Language Changed."));
            QCOMPARE(notices.at(0).informativeText,
                QString("Restart required for settings to take effect."));
            QCOMPARE(notices.at(0).buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            QCOMPARE(notices.at(0).parent, dialog.pageWidget(0));
            click(&dialog, "okButton");
            QCOMPARE(notices.size(), 2);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        // Emptied so that the count of 0 below concerns the second dialog alone.
        notices.clear();
        {
            // Before a restart the box shows the running language; OK
            // stores it again without a notice.
            PreferencesDialog dialog(nullptr);
            dialog.show();
            auto *box = child<QComboBox>(dialog.pageWidget(0), "guiLanguageComboBox");
            // The settings hold "de" at this point, so an "en" here can only come from the running
            // language.
            QCOMPARE(box->currentData().toString(), QString("en"));
            click(&dialog, "okButton");
            QCOMPARE(m_env->settings.language(), QString("en"));
            QCOMPARE(notices.size(), 0);
        }
    }

    // 640 x 480 is one of the presets and is shown by its own name; 1000 x 700 matches none and
    // falls to "Custom". The spin boxes stay enabled in both cases, so a preset can be edited
    // directly.
    void storedDefaultSize_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("spinBoxesEnabled");
        QTest::newRow("preset") << QSize(640, 480) << "640 x 480" << true;
        QTest::newRow("custom") << QSize(1000, 700) << "Custom" << true;
    }

    void storedDefaultSize()
    {
        QFETCH(QSize, stored);
        QFETCH(QString, row);
        QFETCH(bool, spinBoxesEnabled);
        // Stored before the dialog is built, because the page takes its values from the settings
        // at that time.
        m_env->settings.setZoruvorSize(stored);
        PreferencesDialog dialog(nullptr);
        QWidget *page = dialog.pageWidget(1);
        auto *width = child<QSpinBox>(page, "widthSpinBox");
        auto *height = child<QSpinBox>(page, "heightSpinBox");
        QCOMPARE(child<PhotoFormatComboBox>(page, "sizeComboBox")->currentText(), row);
        QCOMPARE(width->value(), stored.width());
        QCOMPARE(height->value(), stored.height());
        QCOMPARE(width->isEnabled(), spinBoxesEnabled);
        QCOMPARE(height->isEnabled(), spinBoxesEnabled);
    }

    // The stored height is already 480, so only the width keeps the size from being a preset. Once
    // the width reads 640 the box must leave "Custom" by itself, without a choice made in it.
    void typedSizeSelectsItsPreset()
    {
        m_env->settings.setZoruvorSize(QSize(1000, 480));
        PreferencesDialog dialog(nullptr);
        dialog.show();
        dialog.setPage(1);
        QWidget *page = dialog.pageWidget(1);
        auto *box = child<PhotoFormatComboBox>(page, "sizeComboBox");
        auto *width = child<QSpinBox>(page, "widthSpinBox");
        QCOMPARE(box->currentText(), QString("Custom"));
        // Selects the old number so that the first key replaces it; otherwise the digits would be
        // added to the 1000 already there.
        width->selectAll();
        QTest::keyClicks(width, "640");
        QCOMPARE(box->currentText(), QString("640 x 480"));
        QCOMPARE(width->value(), 640);
        QCOMPARE(child<QSpinBox>(page, "heightSpinBox")->value(), 480);
        click(&dialog, "okButton");
        QCOMPARE(m_env->settings.zoruvorSize(), QSize(640, 480));
    }

    void backgroundColour()
    {
        m_env->settings.setBackgroundColor(QColor(10, 20, 30));
        PreferencesDialog dialog(nullptr);
        dialog.show();
        auto *well = child<ColorWell>(dialog.pageWidget(1), "backgroundColorWell");
        QCOMPARE(well->color(), QColor(10, 20, 30));
        // Set from code, without a colour dialog, which shows that OK reads the well's current
        // colour.
        well->setColor(QColor(200, 100, 50));
        click(&dialog, "okButton");
        QCOMPARE(m_env->settings.backgroundColor(), QColor(200, 100, 50));
    }

    void factoryReset_data() { PreferencesTest::addNoYesAnswerRows(); }

    // The reset acts at the click and not at OK, so it has to survive the Cancel that follows.
    // With No, the user's own gradient and mapping must come through unchanged and no signal may
    // be sent.
    void factoryReset()
    {
        QFETCH(int, answer);
        // Red falls from 1 to 0, green rises from 0 to 1 and blue stays at 0, a gradient that must
        // differ from the default for the comparisons below to tell the two apart.
        Gradient own;
        own.red << QPointF(0, 1) << QPointF(1, 0);
        own.green << QPointF(0, 0) << QPointF(1, 1);
        own.blue << QPointF(0, 0) << QPointF(1, 0);
        const ColorSettings ownMapping {true, true, 0.5, 0.25};
        m_env->settings.setValue("Gradient", QVariant::fromValue(own));
        m_env->settings.setValue("ColorSettings", QVariant::fromValue(ownMapping));

        QList<Notice> notices;
        ulk::ScopedDialogAnswers answers(
            PreferencesTest::answerWith(&notices, QMessageBox::StandardButton(answer)));
        PreferencesDialog dialog(nullptr);
        dialog.show();
        dialog.setPage(1);
        QSignalSpy applied(&dialog, &PreferencesDialog::notifySettingsApplied);
        click(dialog.pageWidget(1), "resetColorPresetsButton");
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.at(0).title, QString("Factory Preset"));
        QCOMPARE(notices.at(0).text,
            QString("Are you sure you want to restore the default color settings?"));
        QCOMPARE(notices.at(0).informativeText, QString("This cannot be undone."));
        QCOMPARE(notices.at(0).buttons, QMessageBox::Yes | QMessageBox::No);
        const bool reset = answer == QMessageBox::Yes;
        // At once, and kept when the dialog is then cancelled.
        QCOMPARE(applied.count(), reset ? 1 : 0);
        // The signal's argument may be read only in this case, since after No the spy is empty and
        // has no first entry.
        if (reset)
            QCOMPARE(applied.at(0).at(0).toBool(), true);
        click(&dialog, "cancelButton");
        const Gradient gradient = m_env->settings.value("Gradient").value<Gradient>();
        const ColorSettings mapping = m_env->settings.value("ColorSettings").value<ColorSettings>();
        // Each value is compared with the default and with the user's own, so a result that is
        // neither, such as an empty gradient after a failed reset, does not pass.
        QCOMPARE(gradient == ZoruvorUtils::defaultGradient(), reset);
        QCOMPARE(mapping == ZoruvorUtils::defaultColorMapping(), reset);
        QCOMPARE(gradient == own, !reset);
        QCOMPARE(mapping == ownMapping, !reset);
    }
};

// Hands over to the same helper as the other preferences test, which gets the test class as its
// template argument and returns the exit code.
int main(int argc, char **argv)
{
    return PreferencesTest::run<TestPreferences>(argc, argv);
}

#include "tst_preferences.moc"
