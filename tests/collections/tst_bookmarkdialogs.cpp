// The bookmark dialogs and the rename dialog, driven as a user would: the
// open dialog's selection, OK, Return and double-click; the save dialog's
// name field, its overwrite question and the name rules; the rename
// dialog's modes and question; and the collection and document afterwards.
#include "collections/BookmarkListView.h"
#include "collections/BookmarkOpenDialog.h"
#include "collections/BookmarkSaveDialog.h"
#include "collections/RenameDialog.h"
#include "collections/ZoruvorBookmarkModel.h"
#include "engine/TaskManager.h"
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "engine/support/GateTask.h"
#include "platform/Dialogs.h"
#include "tests/support/NewDocument.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Works the bookmark and rename dialogs by mouse and keyboard, then compares the bookmark map in
// the settings and the document model with what should have happened. init() gives each test three
// bookmarks in a temporary store, a task manager with two workers and a new document. Settings and
// task manager are reached through global services, so cleanup() withdraws and destroys them in a
// fixed order. Message boxes are answered by a callback installed before the action that raises
// them.
Bookmark bookmark(double x, double y, double zoom, double angle = 0.0, int set = 0)
{
    Bookmark b;
    b.zoruvorType = ZoruvorUtils::defaultZoruvorType();
    b.zoruvorType.set = set;
    b.zoruvorType.juliaPoint = set ? QPointF(-0.8, 0.156) : QPointF();
    b.position.center = QPointF(x, y);
    b.position.zoom = zoom;
    b.position.angle = angle;
    return b;
}

QPushButton *okButton(QWidget *dialog)
{
    return dialog->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok);
}

BookmarkListView *listOf(QWidget *dialog)
{
    return dialog->findChild<BookmarkListView *>("listView");
}

// Takes the position in bookmarkNames() as the row, so both must keep the same order. An unknown
// name gives row -1 and with it an invalid index.
QModelIndex rowOf(BookmarkListView *list, const QString &name)
{
    return list->model()->index(list->bookmarkModel()->bookmarkNames().indexOf(name), 0);
}

// A real double-click: the first click, then the second press, which the
// platform delivers as a double-click event.
void doubleClickItem(BookmarkListView *list, const QString &name)
{
    // visualRect() is in viewport coordinates, so the mouse events go to the viewport and not to
    // the list itself. The point is taken once, so that both clicks hit the same spot.
    const QPoint at = list->visualRect(rowOf(list, name)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void clickItem(BookmarkListView *list, const QString &name)
{
    const QRect rect = list->visualRect(rowOf(list, name));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// Answers every message box with one button and records what it asked.
struct Answers
{
    explicit Answers(QMessageBox::StandardButton answer)
        : scope([this, answer](QDialog *dialog) -> int {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            if (!box)
                return QDialog::Rejected;
            // Title and text are joined with "|", so that one comparison covers both.
            asked << box->windowTitle() + "|" + box->text();
            // Once false, this stays false for later boxes. It starts as true, so a test in which
            // no box appears passes the check as well.
            warnings = warnings && box->icon() == QMessageBox::Warning && box->parentWidget()
                && !box->defaultButton();
            return answer;
        })
    { }
    QStringList asked;
    bool warnings = true; // every box a warning with a parent and no default
    // Declared last on purpose of order: the callback writes to the two members above, which must
    // exist before it is installed and until it is removed. It also holds this object's address,
    // so the object must stay where it was created.
    ulk::ScopedDialogAnswers scope;
};

const char *const Overwrite
    = "A bookmark named \"%1\" already exists. Are you sure you want to overwrite it?";

} // namespace

class TestBookmarkDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openDialogFollowsSelection();
    void openDialogDoubleClickAppliesAtOnce();
    void openDialogDeleteResetsSelection();
    void openDialogDestroyedWhileDrawing();
    void runThroughTheSeam();
    void saveDialogStoresUntitled_data();
    void saveDialogStoresUntitled();
    void saveDialogNameField();
    void saveDialogNameRules_data();
    void saveDialogNameRules();
    void renameDialog_data();
    void renameDialog();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QSettings> m_store;
    std::unique_ptr<ZoruvorSettings> m_settings;
    std::unique_ptr<TaskManager> m_manager;
    std::unique_ptr<ZoruvorModel> m_model;
    // Holds both workers while a test counts the units it queued; it
    // outlives the queue, so that no worker touches it once it is gone.
    std::unique_ptr<GateTask> m_gate;
    // How many permits the gate is still owed: 2 while both workers are held, otherwise 0.
    // cleanup() uses it to free the workers when a failed check left the test early, without
    // releasing them twice.
    int m_gateHeld = 0;
    // A reference to the live map in the settings, so a change made here is what the dialogs see.
    // It is valid only between init() and cleanup().
    QMap<QString, Bookmark> &bookmarks() { return m_settings->bookmarks; }
};

void TestBookmarkDialogs::init()
{
    registerDataStructures();
    m_folder = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<QSettings>(m_folder->filePath("settings.ini"), QSettings::IniFormat);
    m_settings = std::make_unique<ZoruvorSettings>(m_store.get());
    m_manager = std::make_unique<TaskManager>(2);
    ZoruvorServices::setSettings(m_settings.get());
    ZoruvorServices::setTaskManager(m_manager.get());
    bookmarks().clear();
    bookmarks().insert("Seahorse", bookmark(-0.745, 0.11, 2.0, 30.0));
    bookmarks().insert("Julia", bookmark(0.0, 0.0, -0.2, 0.0, ZoruvorType::Julia));
    bookmarks().insert("alpha", bookmark(-0.5, 0.0, -0.45));

    m_model = std::make_unique<ZoruvorModel>();
    loadNewDocument(*m_model);
    // Switched on only after the new document is loaded. The tests count on a history in which
    // loading one bookmark makes exactly one step.
    m_model->setNavigationEnabled(true);
}

void TestBookmarkDialogs::cleanup()
{
    m_model.reset();
    // Workers still waiting at the gate would never finish, and the task manager could not end
    // them.
    if (m_gate)
        m_gate->open.release(m_gateHeld);
    // Withdrawn before the manager is destroyed, so that nobody can fetch a dead object from the
    // services.
    ZoruvorServices::setTaskManager(nullptr);
    m_manager.reset();
    m_gate.reset();
    m_gateHeld = 0;
    ZoruvorServices::setSettings(nullptr);
    // Settings, store and folder go in the order of use: the settings work on the store, and the
    // store on a file in the folder.
    m_settings.reset();
    m_store.reset();
    m_folder.reset();
}

void TestBookmarkDialogs::openDialogFollowsSelection()
{
    const ZoruvorType typeBefore = m_model->zoruvorType();
    const Position positionBefore = m_model->position();
    BookmarkOpenDialog dialog;
    dialog.setModel(m_model.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QString("Load Bookmark"));
    QCOMPARE(dialog.minimumSize(), QSize(600, 440));
    QCOMPARE(dialog.property("styleable").toBool(), true);
    BookmarkListView *list = listOf(&dialog);
    QCOMPARE(list->model()->rowCount(), 3);
    // The thumbnails arrive in the document's colours.
    QTRY_COMPARE(list->bookmarkModel()->outstandingUnits(), 0);
    for (const QString &name : bookmarks().keys())
        QVERIFY(!list->bookmarkModel()->thumbnail(name).isNull());

    // Nothing selected: OK is off and Return does nothing.
    QVERIFY(!okButton(&dialog)->isEnabled());
    // The key goes to the list itself. With OK disabled, Return must neither accept the dialog nor
    // apply anything to the document.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_model->position(), positionBefore);

    clickItem(list, "Seahorse");
    QCOMPARE(list->selectedName(), QString("Seahorse"));
    QVERIFY(okButton(&dialog)->isEnabled());
    QSignalSpy steps(m_model.get(), &ZoruvorModel::navigationChanged);
    QTest::mouseClick(okButton(&dialog), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_model->zoruvorType(), bookmarks().value("Seahorse").zoruvorType);
    QCOMPARE(m_model->position(), bookmarks().value("Seahorse").position);
    // One history step: Back returns to the document as it was.
    QCOMPARE(m_model->backwardList().size(), 1);
    m_model->navigateBackward();
    QCOMPARE(m_model->zoruvorType(), typeBefore);
    QCOMPARE(m_model->position(), positionBefore);
    QCOMPARE(bookmarks().size(), 3);
}

// The first click selects the item and the double-click accepts, without OK being touched. "Julia"
// is the stored bookmark with a set and a Julia point of its own, so the type must change along
// with the position.
void TestBookmarkDialogs::openDialogDoubleClickAppliesAtOnce()
{
    BookmarkOpenDialog dialog;
    dialog.setModel(m_model.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    BookmarkListView *list = listOf(&dialog);
    doubleClickItem(list, "Julia");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(m_model->zoruvorType(), bookmarks().value("Julia").zoruvorType);
    QCOMPARE(m_model->position(), bookmarks().value("Julia").position);
}

void TestBookmarkDialogs::openDialogDeleteResetsSelection()
{
    BookmarkOpenDialog dialog;
    dialog.setModel(m_model.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    BookmarkListView *list = listOf(&dialog);
    clickItem(list, "alpha");
    QVERIFY(okButton(&dialog)->isEnabled());
    Answers answers(QMessageBox::Yes);
    // The slot is called by name through the meta-object, which works whatever its access level; a
    // missing slot returns false and fails here. The question is asked and answered before the
    // call returns.
    QVERIFY(QMetaObject::invokeMethod(list, "deleteItem"));
    QCOMPARE(answers.asked.size(), 1);
    QVERIFY(!bookmarks().contains("alpha"));
    QCOMPARE(list->model()->rowCount(), 2);
    // The rows were rebuilt: nothing is selected, so OK is off again.
    QVERIFY(!okButton(&dialog)->isEnabled());
    QTRY_COMPARE(list->bookmarkModel()->outstandingUnits(), 0);
}

void TestBookmarkDialogs::openDialogDestroyedWhileDrawing()
{
    // Sixteen bookmarks at zoom 8 to 23 join the three from init(), which makes 19 thumbnails, one
    // unit each.
    for (int i = 0; i < 16; ++i)
        bookmarks().insert(QString("deep %1").arg(i, 2), bookmark(-0.743644, 0.131826, 8.0 + i));
    auto dialog = std::make_unique<BookmarkOpenDialog>();
    // Both workers held: a quick thumbnail cannot finish before the count.
    m_gate = std::make_unique<GateTask>();
    m_manager->addTasks(m_gate.get(), 2);
    // Returns only when both gate units are running. With just one of them in, the other worker
    // could already draw a thumbnail and the count could fall below 19.
    m_gate->entered.acquire(2);
    m_gateHeld = 2;
    dialog->setModel(m_model.get());
    QCOMPARE(listOf(dialog.get())->bookmarkModel()->outstandingUnits(), 19);
    // The gate opens before the dialog is destroyed, because the destruction waits for running
    // units. The counter is then set to 0, so that cleanup() does not release again.
    m_gate->open.release(m_gateHeld);
    m_gateHeld = 0;
    // Blocks until the running units end; none is left in the queue.
    dialog.reset();
    // Delivers what finished units may have posted to this thread, so that a result still aimed at
    // the destroyed dialog would show up here.
    QCoreApplication::processEvents();
    QCOMPARE(bookmarks().size(), 19);
}

void TestBookmarkDialogs::runThroughTheSeam()
{
    auto window = std::make_unique<QWidget>();
    QStringList ran;
    {
        ulk::ScopedDialogAnswers answers([&](QDialog *dialog) -> int {
            ran << dialog->metaObject()->className();
            // The overwrite question does not have the window as its parent, so it ends here with
            // Rejected. That is not Yes, and so the overwriting is refused.
            if (dialog->parentWidget() != window.get())
                return QDialog::Rejected;
            BookmarkListView *list = listOf(dialog);
            list->setCurrentIndex(rowOf(list, "alpha"));
            // For the open dialog this ends in Accepted. For the save dialog it first raises the
            // question, which enters this callback a second time, and result() is still Rejected
            // afterwards.
            dialog->accept();
            return dialog->result();
        });
        QCOMPARE(BookmarkOpenDialog::run(window.get(), m_model.get()), int(QDialog::Accepted));
        QCOMPARE(m_model->position(), bookmarks().value("alpha").position);
        // Selecting "alpha" puts its name into the field; overwriting it is
        // refused, so the dialog stays open and ends as rejected.
        QCOMPARE(BookmarkSaveDialog::run(window.get(), m_model.get()), int(QDialog::Rejected));
    }
    QCOMPARE(ran, QStringList({"BookmarkOpenDialog", "BookmarkSaveDialog", "QMessageBox"}));
    QCOMPARE(bookmarks().size(), 3);

    // The window goes while its dialog runs: nothing is deleted twice.
    ulk::ScopedDialogAnswers answers([&](QDialog *) -> int {
        // Deletes the dialog too, as a child of the window, while run() is still executing. After
        // this run() must not touch or delete the dialog, and the callback leaves its argument
        // alone.
        window.reset();
        return QDialog::Rejected;
    });
    QCOMPARE(BookmarkSaveDialog::run(window.get(), m_model.get()), int(QDialog::Rejected));
    QVERIFY(!window);
    QCOMPARE(bookmarks().size(), 3);
}

void TestBookmarkDialogs::saveDialogStoresUntitled_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("answer");
    QTest::newRow("new") << false << int(QMessageBox::NoButton);
    QTest::newRow("exists, Yes") << true << int(QMessageBox::Yes);
    QTest::newRow("exists, No") << true << int(QMessageBox::No);
}

void TestBookmarkDialogs::saveDialogStoresUntitled()
{
    QFETCH(bool, exists);
    QFETCH(int, answer);
    const Bookmark old = bookmark(1, 1, 3);
    if (exists)
        bookmarks().insert("untitled", old);
    // Counted after the old bookmark went in: without one, 3 grows to 4; with one, 4 stays 4,
    // because saving replaces the entry.
    const int before = bookmarks().size();
    BookmarkSaveDialog dialog;
    dialog.setModel(m_model.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QString("Create Bookmark"));
    auto *edit = dialog.findChild<QLineEdit *>("editName");
    QCOMPARE(edit->text(), QString("untitled"));
    QCOMPARE(QApplication::focusWidget(), edit);
    QVERIFY(okButton(&dialog)->isEnabled());

    Answers answers {QMessageBox::StandardButton(answer)};
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(answers.warnings);
    if (exists)
        QCOMPARE(
            answers.asked, QStringList("Create Bookmark|" + QString(Overwrite).arg("untitled")));
    else
        QVERIFY(answers.asked.isEmpty());
    // No returns to the open dialog with the name still in the field, so the user can change it;
    // the stored bookmark keeps its old position.
    if (answer == QMessageBox::No) {
        QVERIFY(dialog.isVisible());
        QCOMPARE(edit->text(), QString("untitled"));
        QCOMPARE(bookmarks().value("untitled").position, old.position);
        return;
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(bookmarks().size(), exists ? before : before + 1);
    QCOMPARE(bookmarks().value("untitled").zoruvorType, m_model->zoruvorType());
    QCOMPARE(bookmarks().value("untitled").position, m_model->position());
}

void TestBookmarkDialogs::saveDialogNameField()
{
    BookmarkSaveDialog dialog;
    dialog.setModel(m_model.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    BookmarkListView *list = listOf(&dialog);
    auto *edit = dialog.findChild<QLineEdit *>("editName");

    // Clicking an item copies its name; typing deselects the list.
    clickItem(list, "Julia");
    QCOMPARE(list->selectedName(), QString("Julia"));
    QCOMPARE(edit->text(), QString("Julia"));
    // The copied name leaves the cursor at its end, so the key makes "Julia2". The selection has
    // to go, since the field no longer names the selected item.
    QTest::keyClicks(edit, "2");
    QCOMPARE(edit->text(), QString("Julia2"));
    QVERIFY(!list->selectionModel()->hasSelection());

    // An empty field disables OK, and Return does nothing.
    edit->clear();
    QVERIFY(!okButton(&dialog)->isEnabled());
    // In place before Return is pressed on the empty field: the list checked further down holds
    // only the question about "alpha", so the empty name raised none.
    Answers answers(QMessageBox::Yes);
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QVERIFY(!bookmarks().contains(QString()));

    // The field takes at most 60 characters.
    QTest::keyClicks(edit, QString(70, 'n'));
    QCOMPARE(edit->text(), QString(60, 'n'));

    // A double-click selects the item and asks to overwrite it.
    doubleClickItem(list, "alpha");
    QCOMPARE(answers.asked, QStringList("Create Bookmark|" + QString(Overwrite).arg("alpha")));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Still three: overwriting replaces the entry under the same key.
    QCOMPARE(bookmarks().size(), 3);
    QCOMPARE(bookmarks().value("alpha").position, m_model->position());
}

// Only an exact match counts as the same name. Case matters and blanks are not trimmed, so the
// other three rows each store a bookmark of their own next to "alpha".
void TestBookmarkDialogs::saveDialogNameRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asks");
    QTest::newRow("same") << "alpha" << true;
    QTest::newRow("other case") << "Alpha" << false;
    QTest::newRow("leading blank") << " alpha" << false;
    QTest::newRow("trailing blank") << "alpha " << false;
}

void TestBookmarkDialogs::saveDialogNameRules()
{
    QFETCH(QString, name);
    QFETCH(bool, asks);
    BookmarkSaveDialog dialog;
    dialog.setModel(m_model.get());
    auto *edit = dialog.findChild<QLineEdit *>("editName");
    // The field starts with "untitled"; selecting it lets the first key replace it, where
    // otherwise the name would be added to it.
    edit->selectAll();
    QTest::keyClicks(edit, name);
    Answers answers(QMessageBox::Yes);
    QTest::mouseClick(okButton(&dialog), Qt::LeftButton);
    QCOMPARE(answers.asked.size(), asks ? 1 : 0);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Of the three bookmarks from init(), "alpha" is replaced and the count stays 3; a name such
    // as "Alpha" adds a fourth.
    QCOMPARE(bookmarks().size(), asks ? 3 : 4);
    QVERIFY(bookmarks().contains(name));
    QCOMPARE(bookmarks().value(name).position, m_model->position());
}

void TestBookmarkDialogs::renameDialog_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typed");
    // Rows without a question carry 0, which is never used because no box appears.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question"); // empty: none asked
    QTest::addColumn<bool>("accepted");
    const QString bookmarkText = QString(Overwrite).arg("taken");
    const QString presetText
        = "A preset named \"taken\" already exists. Are you sure you want to overwrite it?";
    QTest::newRow("bookmark, new name")
        << int(RenameDialog::BookmarkMode) << "fresh" << 0 << QString() << true;
    QTest::newRow("bookmark, taken, Yes") << int(RenameDialog::BookmarkMode) << "taken"
                                          << int(QMessageBox::Yes) << bookmarkText << true;
    QTest::newRow("bookmark, taken, No") << int(RenameDialog::BookmarkMode) << "taken"
                                         << int(QMessageBox::No) << bookmarkText << false;
    QTest::newRow("preset, taken, Yes")
        << int(RenameDialog::PresetMode) << "taken" << int(QMessageBox::Yes) << presetText << true;
    QTest::newRow("other case") << int(RenameDialog::PresetMode) << "Taken" << 0 << QString()
                                << true;
    // An empty name keeps OK disabled, so Return neither asks nor closes the dialog.
    QTest::newRow("empty") << int(RenameDialog::BookmarkMode) << "" << 0 << QString() << false;
}

void TestBookmarkDialogs::renameDialog()
{
    QFETCH(int, mode);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, accepted);
    QWidget parent;
    RenameDialog dialog(&parent);
    QCOMPARE(dialog.windowTitle(), QString("Rename"));
    dialog.setMode(RenameDialog::Mode(mode));
    QCOMPARE(dialog.windowTitle(),
        QString(mode == RenameDialog::BookmarkMode ? "Rename Bookmark" : "Rename Preset"));
    // The dialog cannot be made taller than its content needs.
    QCOMPARE(dialog.maximumHeight(), dialog.sizeHint().height());
    // A name longer than the field takes is cut to its first 60 characters.
    dialog.setName(QString(61, 'k') + "!");
    QCOMPARE(dialog.name(), QString(60, 'k'));
    // The dialog compares only with the names handed to it here; the collection itself takes no
    // part in this test.
    dialog.setExistingNames({"taken", "other"});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto *edit = dialog.findChild<QLineEdit *>("lineEdit");
    edit->clear();
    QTest::keyClicks(edit, typed);
    QCOMPARE(okButton(&dialog)->isEnabled(), !typed.isEmpty());
    Answers answers {QMessageBox::StandardButton(answer)};
    QTest::keyClick(edit, Qt::Key_Return);
    // The question is titled "Rename" in both modes, although the window's own title names the
    // mode.
    QCOMPARE(answers.asked, question.isEmpty() ? QStringList() : QStringList("Rename|" + question));
    QVERIFY(answers.warnings);
    QCOMPARE(dialog.isVisible(), !accepted);
    QCOMPARE(dialog.result(), int(accepted ? QDialog::Accepted : QDialog::Rejected));
    // name() returns the typed text even when the dialog was not accepted, so a caller has to look
    // at the result before using it.
    QCOMPARE(dialog.name(), typed);
}

QTEST_MAIN(TestBookmarkDialogs)
#include "tst_bookmarkdialogs.moc"
