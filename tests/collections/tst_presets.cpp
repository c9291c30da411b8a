/*
 * Exercises colour presets end to end: listing them, drawing their swatches, applying them to a
 * document, and saving, renaming or deleting custom ones. Loading carries a preset from a settings
 * collection through a list view into the document; saving carries the document's colours back
 * into the custom collection. Every test works on its own PresetEnvironment, and the dialogs find
 * the collections through the services it installs. Modal questions are answered by a handler that
 * has to be in place before the action that opens them. The dialog tests fill the custom
 * collection before they build the dialog, so its list starts out complete.
 */
#include "collections/ColorPresetOpenDialog.h"
#include "collections/ColorPresetSaveDialog.h"
#include "collections/PresetListView.h"
#include "collections/RenameDialog.h"
#include "collections/ZoruvorPresetModel.h"
#include "engine/Colouring.h"
#include "engine/TaskManager.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "engine/ZoruvorTypes.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// A settings store with the built-in presets in a temporary folder, a small
// work queue and a document, installed as the engine's services.
struct PresetEnvironment
{
    // Order matters here: the settings and the task manager are installed as services before the
    // document is created, so the document can rely on both from its first moment. The settings
    // file lies in a new temporary folder, so nothing from the user's own configuration is read.
    PresetEnvironment()
        : store(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
        , settings(&store)
        , taskManager(2)
    {
        ZoruvorServices::setSettings(&settings);
        ZoruvorServices::setTaskManager(&taskManager);
        settings.readSettings();
        model = std::make_unique<ZoruvorModel>();
        // Gives the document known colours to start from: not mirrored, not reversed, scale 0.076,
        // offset 0. The tests choose presets that differ from these values, so that a change can
        // be seen.
        model->setColorSettings(ZoruvorUtils::defaultGradient(), QColor(Qt::black),
            ColorSettings {false, false, 0.076, 0.0});
    }
    ~PresetEnvironment()
    {
        // The document goes first, while the services are still installed. Only then are the
        // service pointers cleared, before the members they point to are destroyed.
        model.reset();
        ZoruvorServices::setTaskManager(nullptr);
        ZoruvorServices::setSettings(nullptr);
    }

    // Declaration order is part of the design: the store needs the folder's path and the settings
    // need the store. Destruction runs the other way, so the store can still write its file before
    // the folder is removed.
    QTemporaryDir folder;
    QSettings store;
    ZoruvorSettings settings;
    TaskManager taskManager;
    std::unique_ptr<ZoruvorModel> model;
};

// A gradient that runs from pure blue at 0 to pure red at 1.
Gradient blueToRed()
{
    Gradient g;
    // In each point x is the position in the gradient and y the channel's value there. Red climbs
    // from 0 to 1 while blue falls from 1 to 0.
    g.red << QPointF(0, 0) << QPointF(1, 1);
    // Green is given two points at 0 rather than being left empty, because a channel without
    // points makes the whole swatch black.
    g.green << QPointF(0, 0) << QPointF(1, 0);
    g.blue << QPointF(0, 1) << QPointF(1, 0);
    return g;
}

Preset makePreset(const Gradient &gradient, bool mirrored, bool reversed, double offset = 0.0,
    double scale = 0.076, QColor background = Qt::black)
{
    Preset p;
    p.gradient = gradient;
    p.backgroundColor = background;
    // The order differs from this function's parameters: ColorSettings takes scale before offset,
    // while makePreset takes offset before scale. A call ending in 0.3, 0.1 therefore means offset
    // 0.3 and scale 0.1.
    p.colorMapping = ColorSettings {mirrored, reversed, scale, offset};
    return p;
}

bool samePreset(const Preset &a, const Preset &b)
{
    return a.gradient == b.gradient && a.backgroundColor == b.backgroundColor
        && a.colorMapping == b.colorMapping;
}

bool sameCollection(const QMap<QString, Preset> &a, const QMap<QString, Preset> &b)
{
    // QMap returns its keys in sorted order, so the order of insertion plays no part. Equal key
    // lists also guarantee that the lookup in b below finds an entry and does not fall back to a
    // default preset.
    if (a.keys() != b.keys())
        return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
        if (!samePreset(it.value(), b.value(it.key())))
            return false;
    }
    return true;
}

// Searches the rows from the top and returns the first whose display text equals name, case
// included. The result is an invalid index if there is none, so callers that can't be sure of the
// name must check it.
QModelIndex indexOf(QListView *view, const QString &name)
{
    QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data().toString() == name)
            return index;
    }
    return QModelIndex();
}

// Clicks the middle of the named item with real mouse events, so selection and activation take the
// same path as for a user. The view has to be laid out and on the visible tab.
void clickItem(QListView *view, const QString &name, bool doubleClick = false)
{
    const QModelIndex index = indexOf(view, name);
    // A failed check leaves only this helper. The failure is recorded, but the calling test
    // carries on with its next line.
    QVERIFY2(index.isValid(), qPrintable(name));
    // Scrolling comes before the position is read, because visualRect() is in viewport coordinates
    // and changes with the scroll position.
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    // A double-click is a press on the item followed by the double-click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (doubleClick)
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

QStringList rowNames(QListView *view)
{
    QStringList names;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        names << view->model()->index(row, 0).data().toString();
    return names;
}

// Records every question asked and answers it with answer.
struct Questions
{
    struct Asked
    {
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        bool hasDefault;
        QWidget *parent;
    };
    // Tests pass this object to the handler through std::ref, so that the questions end up in the
    // test's own list and not in that of a copy.
    QList<Asked> asked;
    QMessageBox::StandardButton answer = QMessageBox::No;

    int operator()(QDialog *dialog)
    {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        // A dialog that isn't a message box is turned down and not recorded, so the size of asked
        // counts message boxes only.
        if (!box)
            return QDialog::Rejected;
        // Everything is copied out now, since the box may be gone when the test looks at it. The
        // parent is kept only to compare its address.
        asked << Asked {box->windowTitle(), box->text(), box->standardButtons(),
            box->defaultButton() != nullptr, box->parentWidget()};
        // A message box reports the pressed standard button as its result, so the button value
        // itself is the answer.
        return answer;
    }
};

QPushButton *button(QDialog *dialog, QDialogButtonBox::StandardButton which)
{
    // Relies on the dialog having a button box with the object name "buttonBox"; renaming it in
    // the dialog breaks every test that presses a button.
    return dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which);
}

} // namespace

class TestPresets : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, and for data-driven
    // tests around each row. The five rename rows, for instance, each start with an empty custom
    // collection.
    void init() { m_env = std::make_unique<PresetEnvironment>(); }
    void cleanup() { m_env.reset(); }

    void modelListsBuiltInAndCustomPresets();
    // A slot ending in _data is not a test itself: Qt Test runs it first to build the table of
    // rows for the slot of the same name.
    void swatchFollowsColourMapping_data();
    void swatchFollowsColourMapping();
    void swatchIgnoresScaleAndBackgroundAndIsFramed();
    void swatchOfEmptyGradientIsBlack();

    void openDialogAppliesSelectedPreset();
    void openDialogButtonsFollowVisibleList();
    void openDialogDoubleClickAppliesAndCloses();
    void openDialogEmptyPresetGradientKeepsDocumentGradient();

    void contextMenuOnlyForEditableListWithSelection();
    void deleteAsksAndRemovesCustomPreset_data();
    void deleteAsksAndRemovesCustomPreset();
    void renameCustomPreset_data();
    void renameCustomPreset();

    void saveDialogStoresDocumentColours();
    void saveDialogOverwriteAsksFirst_data();
    void saveDialogOverwriteAsksFirst();
    void saveDialogNameField();
    void openerDeletedWhileDialogRuns();

private:
    std::unique_ptr<PresetEnvironment> m_env;
};

void TestPresets::modelListsBuiltInAndCustomPresets()
{
    // This copy stays as it is if the settings change, so the comparison at the end shows that
    // working with custom presets left the built-in ones alone.
    QMap<QString, Preset> builtIn = m_env->settings.defaultPresets;
    QCOMPARE(builtIn.size(), 18);

    ZoruvorPresetModel model;
    QCOMPARE(model.rowCount(), 0);
    model.setMap(&m_env->settings.defaultPresets);
    QCOMPARE(model.rowCount(), 18);
    // The model is a flat list: a valid parent index has no children, and views rely on 0 being
    // returned here.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    // Compares each row with the one before it, hence the start at 1. The order is the locale's
    // and not the map's key order, and equal neighbours are allowed.
    for (int row = 1; row < model.rowCount(); ++row) {
        QVERIFY(QString::localeAwareCompare(model.index(row - 1, 0).data().toString(),
                    model.index(row, 0).data().toString())
            <= 0);
    }
    QVERIFY(model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull() == false);
    QVERIFY(!model.index(0, 0).data(Qt::ToolTipRole).isValid());

    // Custom presets: rows follow the collection after update().
    QMap<QString, Preset> &custom = m_env->settings.customPresets;
    ZoruvorPresetModel user;
    user.setMap(&custom);
    QCOMPARE(user.rowCount(), 0);
    custom.insert(QStringLiteral("b"), makePreset(blueToRed(), false, false));
    custom.insert(QStringLiteral("A"), makePreset(blueToRed(), false, false));
    custom.insert(QStringLiteral("c"), makePreset(blueToRed(), false, false));
    // The spy is attached after setMap(), so the single reset it counts comes from update() alone.
    QSignalSpy reset(&user, &QAbstractItemModel::modelReset);
    user.update();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(user.rowCount(), 3);
    QStringList shown;
    for (int row = 0; row < 3; ++row)
        shown << user.index(row, 0).data().toString();
    // The map's keys come in plain character order, where all capitals precede small letters. They
    // are sorted again with the locale's comparison, which is the order the model must show.
    QStringList expected = custom.keys();
    std::sort(expected.begin(), expected.end(),
        [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    QCOMPARE(shown, expected);
    QVERIFY(sameCollection(m_env->settings.defaultPresets, builtIn));
}

void TestPresets::swatchFollowsColourMapping_data()
{
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<double>("offset");
    // Pixels of the swatch and whether each shows the gradient's start
    // (blue) or its end (red).
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<bool>>("showsStart");

    // Just counter-clockwise of up is the start angle for offset 0, just
    // clockwise of it the end of the circle; straight down is halfway.
    const QPoint afterStart(45, 6), beforeEnd(51, 6), halfway(48, 90);
    // Without mirroring, a preset that is not reversed shows its end colour first, going
    // counter-clockwise; the reversed one in the next row shows its start first. With mirroring it
    // is the other way round, as the two rows after that show.
    QTest::newRow("neither: reversed around")
        << false << false << 0.0 << QList<QPoint> {afterStart, beforeEnd}
        << QList<bool> {false, true};
    QTest::newRow("reversed: own order")
        << false << true << 0.0 << QList<QPoint> {afterStart, beforeEnd}
        << QList<bool> {true, false};
    QTest::newRow("mirrored: end halfway")
        << true << false << 0.0 << QList<QPoint> {afterStart, halfway, beforeEnd}
        << QList<bool> {true, false, true};
    QTest::newRow("mirrored and reversed: start halfway")
        << true << true << 0.0 << QList<QPoint> {afterStart, halfway, beforeEnd}
        << QList<bool> {false, true, false};
    // Offset 0.25 turns the start angle to 180 degrees: pointing left.
    QTest::newRow("offset 0.25") << false << true << 0.25
                                 << QList<QPoint> {QPoint(6, 51), QPoint(6, 45)}
                                 << QList<bool> {true, false};
}

void TestPresets::swatchFollowsColourMapping()
{
    QFETCH(bool, mirrored);
    QFETCH(bool, reversed);
    QFETCH(double, offset);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<bool>, showsStart);

    // Paints the swatch directly, without an icon or its frame, so the sampled pixels hold
    // gradient colours only.
    const QImage image
        = ZoruvorPresetModel::paintSwatch(makePreset(blueToRed(), mirrored, reversed, offset))
              .toImage();
    QCOMPARE(image.size(), QSize(96, 96));
    for (int i = 0; i < points.size(); ++i) {
        const QColor c = image.pixelColor(points.at(i));
        const int start = c.blue(), end = c.red();
        // The sample points sit about 4 degrees from the seam or exactly opposite it, so the
        // expected channel is close to 255 and the other close to 0. The limits of 200 and 60
        // leave room for smoothing at the seam but still tell the two ends apart.
        QVERIFY2(showsStart.at(i) ? (start > 200 && end < 60) : (end > 200 && start < 60),
            qPrintable(QStringLiteral("pixel %1,%2 is %3")
                           .arg(points.at(i).x())
                           .arg(points.at(i).y())
                           .arg(c.name())));
    }
    if (mirrored) {
        // Symmetric about the vertical axis through the centre.
        for (int y : {10, 30, 70, 85})
            for (int d : {5, 20, 35}) {
                // The middle of 96 columns lies between columns 47 and 48, so columns 48 - d and
                // 48 + d are one pixel off a true mirror pair. For d = 5 and y = 30 that is about
                // 3 degrees, or some 4 of 255 levels over the half turn, which the tolerance of 12
                // absorbs.
                const QColor left = image.pixelColor(48 - d, y);
                const QColor right = image.pixelColor(48 + d, y);
                QVERIFY(qAbs(left.red() - right.red()) <= 12);
                QVERIFY(qAbs(left.blue() - right.blue()) <= 12);
            }
    }
}

void TestPresets::swatchIgnoresScaleAndBackgroundAndIsFramed()
{
    // The two presets agree in gradient, flags and offset and differ only in scale and background,
    // so any difference between their pictures would have to come from those two.
    QMap<QString, Preset> presets;
    presets.insert(
        QStringLiteral("one"), makePreset(blueToRed(), false, true, 0.1, 0.05, Qt::white));
    presets.insert(QStringLiteral("two"), makePreset(blueToRed(), false, true, 0.1, 0.19, Qt::red));
    ZoruvorPresetModel model;
    model.setMap(&presets);
    const QIcon one = model.index(0, 0).data(Qt::DecorationRole).value<QIcon>();
    const QIcon two = model.index(1, 0).data(Qt::DecorationRole).value<QIcon>();
    // The icon carries separate pictures for the normal and the selected state, and the two differ
    // in their frame.
    const QImage oneNormal = one.pixmap(96, 96, QIcon::Normal).toImage();
    const QImage oneSelected = one.pixmap(96, 96, QIcon::Selected).toImage();
    QCOMPARE(oneNormal.size(), QSize(96, 96));
    QCOMPARE(oneNormal, two.pixmap(96, 96, QIcon::Normal).toImage());
    QCOMPARE(oneSelected, two.pixmap(96, 96, QIcon::Selected).toImage());

    const QPalette palette = QApplication::palette();
    const QRgb dark = palette.color(QPalette::Dark).rgb();
    const QRgb highlight = palette.color(QPalette::Highlight).rgb();
    // The bare swatch gives the colour to expect just inside a frame of one pixel.
    const QRgb unframed = ZoruvorPresetModel::paintSwatch(presets.first()).toImage().pixel(1, 1);
    for (const QPoint &p : {QPoint(0, 0), QPoint(95, 95), QPoint(0, 50), QPoint(50, 95)}) {
        QCOMPARE(oneNormal.pixel(p), dark);
        QCOMPARE(oneSelected.pixel(p), highlight);
    }
    // Together these checks fix the frame widths. Selected, the highlight covers pixels 0 and 1,
    // and likewise 94 and 95 on the right, but not pixel (2, 2); normal, the dark frame covers
    // pixel 0 only and (1, 1) already shows the gradient.
    QCOMPARE(oneSelected.pixel(1, 1), highlight);
    QCOMPARE(oneSelected.pixel(94, 50), highlight);
    QCOMPARE(oneNormal.pixel(1, 1), unframed);
    QVERIFY(oneSelected.pixel(2, 2) != highlight);
}

void TestPresets::swatchOfEmptyGradientIsBlack()
{
    Gradient broken = blueToRed();
    // One channel without points is enough: red and blue are still complete, yet the whole swatch
    // is expected to be opaque black instead of a mix of the other two.
    broken.green.clear();
    const QImage image
        = ZoruvorPresetModel::paintSwatch(makePreset(broken, false, false)).toImage();
    for (const QPoint &p : {QPoint(45, 6), QPoint(51, 6), QPoint(48, 90), QPoint(10, 48)})
        QCOMPARE(image.pixel(p), qRgb(0, 0, 0));
}

void TestPresets::openDialogAppliesSelectedPreset()
{
    const QMap<QString, Preset> builtIn = m_env->settings.defaultPresets;
    ColorPresetOpenDialog dialog;
    dialog.setModel(m_env->model.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Load Preset"));
    QVERIFY(dialog.property("styleable").toBool());
    auto *listDefault = dialog.findChild<PresetListView *>(QStringLiteral("listDefault"));
    auto *listUser = dialog.findChild<PresetListView *>(QStringLiteral("listUser"));
    QCOMPARE(listDefault->model()->rowCount(), 18);
    QVERIFY(!listDefault->isEditable());
    QVERIFY(listUser->isEditable());
    QPushButton *ok = button(&dialog, QDialogButtonBox::Ok);
    QPushButton *apply = button(&dialog, QDialogButtonBox::Apply);
    QVERIFY(!ok->isEnabled());
    QVERIFY(!apply->isEnabled());

    // Pick a built-in preset whose colours differ from the document's.
    QString name;
    // Takes the first preset whose gradient is not already the document's. With an equal one, the
    // checks after Apply would pass even if nothing had been applied.
    for (auto it = builtIn.begin(); it != builtIn.end(); ++it) {
        if (!(it->gradient == m_env->model->gradient())) {
            name = it.key();
            break;
        }
    }
    QVERIFY(!name.isEmpty());
    // Looking up a key in a const QMap returns a temporary; binding it to a const reference keeps
    // it alive until the end of the test.
    const Preset &preset = builtIn[name];
    clickItem(listDefault, name);
    QVERIFY(ok->isEnabled());
    QVERIFY(apply->isEnabled());

    // Created after the item was clicked, so the one signal expected below belongs to the Apply
    // button.
    QSignalSpy gradientSpy(m_env->model.get(), &ZoruvorModel::gradientChanged);
    QTest::mouseClick(apply, Qt::LeftButton);
    QCOMPARE(gradientSpy.count(), 1);
    QVERIFY(m_env->model->gradient() == preset.gradient);
    QCOMPARE(m_env->model->backgroundColor(), preset.backgroundColor);
    QVERIFY(m_env->model->colorMapping() == preset.colorMapping);
    // Apply switches itself off once the selection has been applied, while OK stays available to
    // close the dialog.
    QVERIFY(!apply->isEnabled());
    QVERIFY(ok->isEnabled());
    QVERIFY(dialog.isVisible());

    // OK after Apply applies again (the document was changed meanwhile).
    m_env->model->setGradient(ZoruvorUtils::defaultGradient());
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    // The preset was chosen to differ from the default gradient that was just put back, so this
    // equality can only come from OK applying the preset a second time.
    QVERIFY(m_env->model->gradient() == preset.gradient);
    QVERIFY(sameCollection(m_env->settings.defaultPresets, builtIn));
}

void TestPresets::openDialogButtonsFollowVisibleList()
{
    m_env->settings.customPresets.insert(
        QStringLiteral("mine"), makePreset(blueToRed(), true, false));
    ColorPresetOpenDialog dialog;
    dialog.setModel(m_env->model.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    auto *listDefault = dialog.findChild<PresetListView *>(QStringLiteral("listDefault"));
    auto *listUser = dialog.findChild<PresetListView *>(QStringLiteral("listUser"));
    QPushButton *ok = button(&dialog, QDialogButtonBox::Ok);
    QPushButton *apply = button(&dialog, QDialogButtonBox::Apply);

    clickItem(listDefault, listDefault->model()->index(0, 0).data().toString());
    QVERIFY(ok->isEnabled());
    // Tab 1 holds the user list and tab 0 the built-in one. Nothing is selected in the user list
    // yet, so both buttons must go off although the hidden list still has its selection.
    tabs->setCurrentIndex(1);
    QVERIFY(!ok->isEnabled());
    QVERIFY(!apply->isEnabled());
    clickItem(listUser, QStringLiteral("mine"));
    QVERIFY(ok->isEnabled());
    QVERIFY(apply->isEnabled());
    // The first list has kept its selection while hidden, so going back is enough to enable OK
    // without another click.
    tabs->setCurrentIndex(0);
    QVERIFY(ok->isEnabled());

    // Apply acts on the visible list only.
    tabs->setCurrentIndex(1);
    // Both lists now have a selection. Only the preset in the user list is mirrored blue to red,
    // so the checks below tell which of the two was used.
    dialog.apply();
    QVERIFY(m_env->model->gradient() == blueToRed());
    QVERIFY(m_env->model->colorMapping().mirrored);
}

void TestPresets::openDialogDoubleClickAppliesAndCloses()
{
    // Reversal, offset, scale, background and gradient all differ from the document's starting
    // colours, so the full comparison at the end notices a field that was not applied.
    m_env->settings.customPresets.insert(
        QStringLiteral("mine"), makePreset(blueToRed(), false, true, 0.5, 0.1, Qt::yellow));
    ColorPresetOpenDialog dialog;
    dialog.setModel(m_env->model.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
    clickItem(dialog.findChild<PresetListView *>(QStringLiteral("listUser")),
        QStringLiteral("mine"), true);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QVERIFY(samePreset(Preset {m_env->model->gradient(), m_env->model->backgroundColor(),
                           m_env->model->colorMapping()},
        m_env->settings.customPresets.value(QStringLiteral("mine"))));
}

void TestPresets::openDialogEmptyPresetGradientKeepsDocumentGradient()
{
    // This gradient has no points in its channels. Applying the preset must then leave the
    // document's gradient as it is, but still take over the background and the colour mapping.
    Gradient broken;
    m_env->settings.customPresets.insert(
        QStringLiteral("broken"), makePreset(broken, true, true, 0.3, 0.1, Qt::green));
    const Gradient before = m_env->model->gradient();
    ColorPresetOpenDialog dialog;
    dialog.setModel(m_env->model.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
    clickItem(
        dialog.findChild<PresetListView *>(QStringLiteral("listUser")), QStringLiteral("broken"));
    dialog.apply();
    QVERIFY(m_env->model->gradient() == before);
    QCOMPARE(m_env->model->backgroundColor(), QColor(Qt::green));
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // argument at the commas inside the braces. Scale 0.1 now precedes offset 0.3, the reverse of
    // the makePreset() call.
    QVERIFY(m_env->model->colorMapping() == (ColorSettings {true, true, 0.1, 0.3}));
}

void TestPresets::contextMenuOnlyForEditableListWithSelection()
{
    m_env->settings.customPresets.insert(
        QStringLiteral("mine"), makePreset(blueToRed(), false, false));
    ColorPresetOpenDialog dialog;
    // No document is set on this dialog: the context menu depends only on the list being editable
    // and on its selection.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    auto *listDefault = dialog.findChild<PresetListView *>(QStringLiteral("listDefault"));
    auto *listUser = dialog.findChild<PresetListView *>(QStringLiteral("listUser"));

    QStringList menuTexts;
    int menus = 0;
    // The timer is armed before the event is sent, because sending it does not return until an
    // opened menu has closed.
    auto openMenu = [&](PresetListView *view) {
        // The menu runs its own loop: read and close it from inside.
        QTimer::singleShot(0, [&]() {
            // Without an open menu there is no active popup, and the callback leaves the counter
            // and the texts untouched.
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                ++menus;
                menuTexts.clear();
                for (QAction *action : menu->actions())
                    menuTexts << action->text();
                menu->close();
            }
        });
        const QPoint at = view->viewport()->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        // Item views receive their context menu events through the viewport, so the event goes
        // there and not to the view itself. No mouse press is sent along, so the selection stays
        // as the test left it.
        QApplication::sendEvent(view->viewport(), &event);
        // If no menu opened, the timer is still pending. It is used up here, so that it can't fire
        // during the next call and count that call's menu as well.
        QCoreApplication::processEvents();
    };

    clickItem(listDefault, listDefault->model()->index(0, 0).data().toString());
    openMenu(listDefault);
    QCOMPARE(menus, 0);

    tabs->setCurrentIndex(1);
    openMenu(listUser);
    QCOMPARE(menus, 0); // nothing selected
    clickItem(listUser, QStringLiteral("mine"));
    openMenu(listUser);
    QCOMPARE(menus, 1);
    QCOMPARE(menuTexts, (QStringList {QStringLiteral("&Rename"), QStringLiteral("&Delete")}));
}

void TestPresets::deleteAsksAndRemovesCustomPreset_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// Selects one of two custom presets, triggers the deletion and checks both the question and its
// effect. The map, the rows of the list and the dialog's buttons have to agree afterwards.
void TestPresets::deleteAsksAndRemovesCustomPreset()
{
    QFETCH(bool, yes);
    const QMap<QString, Preset> builtIn = m_env->settings.defaultPresets;
    QMap<QString, Preset> &custom = m_env->settings.customPresets;
    custom.insert(QStringLiteral("keep"), makePreset(blueToRed(), false, false));
    custom.insert(QStringLiteral("gone"), makePreset(blueToRed(), true, false));
    ColorPresetOpenDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
    auto *listUser = dialog.findChild<PresetListView *>(QStringLiteral("listUser"));
    clickItem(listUser, QStringLiteral("gone"));
    QPushButton *ok = button(&dialog, QDialogButtonBox::Ok);
    QVERIFY(ok->isEnabled());

    Questions questions;
    questions.answer = yes ? QMessageBox::Yes : QMessageBox::No;
    {
        ulk::ScopedDialogAnswers answers(std::ref(questions));
        // The slot is called by name, so it must stay known to the meta-object system under
        // exactly this name; otherwise invokeMethod() returns false and the check fails.
        QVERIFY(QMetaObject::invokeMethod(listUser, "deleteItem"));
    }
    QCOMPARE(questions.asked.size(), 1);
    QCOMPARE(questions.asked.first().title, QStringLiteral("Preset"));
    QCOMPARE(questions.asked.first().text,
        QStringLiteral("Are you sure you want to delete the preset \"gone\"?"));
    QCOMPARE(questions.asked.first().buttons, QMessageBox::Yes | QMessageBox::No);
    // No button was made the default explicitly, so neither choice is put forward by the code that
    // asks.
    QVERIFY(!questions.asked.first().hasDefault);
    QCOMPARE(questions.asked.first().parent, listUser);
    if (yes) {
        QCOMPARE(custom.keys(), QStringList {QStringLiteral("keep")});
        QCOMPARE(rowNames(listUser), QStringList {QStringLiteral("keep")});
        // Deleting the selected preset must also clear the selection: "keep" is still listed, but
        // it must not become selected and thereby enable the buttons.
        QVERIFY(!ok->isEnabled());
        QVERIFY(!button(&dialog, QDialogButtonBox::Apply)->isEnabled());
    } else {
        QCOMPARE(custom.size(), 2);
        QCOMPARE(rowNames(listUser).size(), 2);
        QVERIFY(ok->isEnabled());
    }
    QVERIFY(sameCollection(m_env->settings.defaultPresets, builtIn));
}

void TestPresets::renameCustomPreset_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("asks");
    // The expected keys are written in the map's order, where capitals come first: "Renamed"
    // before "other", and "Other" before "other".
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("otherReplaced");

    QTest::newRow("new name") << QStringLiteral("Renamed") << true << false
                              << QStringList {QStringLiteral("Renamed"), QStringLiteral("other")}
                              << false;
    QTest::newRow("case differs is new")
        << QStringLiteral("Other") << true << false
        << QStringList {QStringLiteral("Other"), QStringLiteral("other")} << false;
    QTest::newRow("existing, yes")
        << QStringLiteral("other") << true << true << QStringList {QStringLiteral("other")} << true;
    QTest::newRow("existing, no") << QStringLiteral("other") << false << true
                                  << QStringList {QStringLiteral("old"), QStringLiteral("other")}
                                  << false;
    // Confirming the old name unchanged counts as a clash too, because the preset's own name is
    // among the existing ones. After a yes the collection is the same as before.
    QTest::newRow("unchanged, yes")
        << QStringLiteral("old") << true << true
        << QStringList {QStringLiteral("old"), QStringLiteral("other")} << false;
}

void TestPresets::renameCustomPreset()
{
    QFETCH(QString, newName);
    QFETCH(bool, yes);
    QFETCH(bool, asks);
    QFETCH(QStringList, keys);
    QFETCH(bool, otherReplaced);

    QMap<QString, Preset> &custom = m_env->settings.customPresets;
    // The two presets differ in flags and offset, 0.2 against 0.7, so it can be told which of them
    // ended up under a name.
    const Preset old = makePreset(blueToRed(), true, false, 0.2);
    const Preset other = makePreset(blueToRed(), false, true, 0.7);
    custom.insert(QStringLiteral("old"), old);
    custom.insert(QStringLiteral("other"), other);
    ColorPresetSaveDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = dialog.findChild<PresetListView *>(QStringLiteral("listView"));
    clickItem(list, QStringLiteral("old"));

    Questions questions;
    questions.answer = yes ? QMessageBox::Yes : QMessageBox::No;
    QString renameTitle, renameText;
    QStringList existing;
    {
        // One handler serves both kinds of dialog: the rename dialog is filled in here, and
        // anything else, such as the overwrite question, goes on to questions.
        ulk::ScopedDialogAnswers answers([&](QDialog *d) {
            auto *rename = qobject_cast<RenameDialog *>(d);
            if (!rename)
                return questions(d);
            renameTitle = rename->windowTitle();
            existing = rename->existingNames();
            auto *edit = rename->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
            // The proposed text is read before it is replaced, since the test wants to see the
            // preset's current name offered.
            renameText = edit->text();
            edit->setText(newName);
            rename->accept();
            // Returns the dialog's own result and not a fixed code, so an accept() that did not go
            // through is reported as such.
            return rename->result();
        });
        QVERIFY(QMetaObject::invokeMethod(list, "renameItem"));
    }
    QCOMPARE(renameTitle, QStringLiteral("Rename Preset"));
    QCOMPARE(renameText, QStringLiteral("old"));
    QCOMPARE(existing, (QStringList {QStringLiteral("old"), QStringLiteral("other")}));
    QCOMPARE(questions.asked.size(), asks ? 1 : 0);
    if (asks) {
        QCOMPARE(questions.asked.first().text,
            QStringLiteral("A preset named \"%1\" already exists. Are you sure you want to "
                           "overwrite it?")
                .arg(newName));
    }
    QCOMPARE(custom.keys(), keys);
    // The list shows names in the locale's order, which can differ from the map's, so the expected
    // keys are sorted again before the rows are compared.
    QStringList sortedKeys = keys;
    std::sort(sortedKeys.begin(), sortedKeys.end(),
        [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    QCOMPARE(rowNames(list), sortedKeys);
    // The renamed preset keeps its colours; a replaced one is gone.
    const QString oldNow = (asks && !yes) ? QStringLiteral("old") : newName;
    QVERIFY(samePreset(custom.value(oldNow), old));
    if (!otherReplaced && newName != QStringLiteral("other"))
        QVERIFY(samePreset(custom.value(QStringLiteral("other")), other));
}

void TestPresets::saveDialogStoresDocumentColours()
{
    const QMap<QString, Preset> builtIn = m_env->settings.defaultPresets;
    // Each of these values differs from the defaults, so a preset saved with default colours would
    // be noticed.
    m_env->model->setColorSettings(
        blueToRed(), QColor(10, 20, 30), ColorSettings {true, false, 0.1, 0.4});
    ColorPresetSaveDialog dialog;
    dialog.setModel(m_env->model.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Save Preset"));
    QVERIFY(dialog.property("styleable").toBool());
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("editName"));
    QCOMPARE(edit->text(), QStringLiteral("untitled"));
    // The name field needs the focus from the start, so that pressing Return right after opening
    // saves the preset.
    QVERIFY(edit->hasFocus());
    QVERIFY(dialog.findChild<PresetListView *>(QStringLiteral("listView"))->isEditable());

    // Opened and confirmed at once: saved as "untitled" without a question.
    Questions questions;
    // This handler lives until the end of the test and therefore covers the second dialog as well.
    ulk::ScopedDialogAnswers answers(std::ref(questions));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(questions.asked.isEmpty());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_env->settings.customPresets.keys(), QStringList {QStringLiteral("untitled")});
    // Offset 0.4 and scale 0.1 appear here in makePreset() order; they are the same values the
    // document was given above as scale 0.1, offset 0.4.
    QVERIFY(samePreset(m_env->settings.customPresets.first(),
        makePreset(blueToRed(), true, false, 0.4, 0.1, QColor(10, 20, 30))));

    // A built-in preset's name is a new custom preset, asked nothing.
    const QString builtInName = builtIn.firstKey();
    ColorPresetSaveDialog second;
    second.setModel(m_env->model.get());
    // The second dialog is never shown: setting the text and calling accept() is enough to save
    // and to set the result.
    second.findChild<QLineEdit *>(QStringLiteral("editName"))->setText(builtInName);
    second.accept();
    QVERIFY(questions.asked.isEmpty());
    QCOMPARE(second.result(), int(QDialog::Accepted));
    QVERIFY(m_env->settings.customPresets.contains(builtInName));
    QVERIFY(sameCollection(m_env->settings.defaultPresets, builtIn));
}

void TestPresets::saveDialogOverwriteAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestPresets::saveDialogOverwriteAsksFirst()
{
    QFETCH(bool, yes);
    // The offset of 0.9 sets this preset apart from the document's 0, so the final checks can tell
    // an overwritten preset from a kept one.
    const Preset old = makePreset(blueToRed(), false, false, 0.9);
    m_env->settings.customPresets.insert(QStringLiteral("Mine"), old);
    ColorPresetSaveDialog dialog;
    dialog.setModel(m_env->model.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("editName"));
    // The field opens with "untitled" in it, which has to go before the name is typed.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("Mine"));

    Questions questions;
    questions.answer = yes ? QMessageBox::Yes : QMessageBox::No;
    ulk::ScopedDialogAnswers answers(std::ref(questions));
    QTest::mouseClick(button(&dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(questions.asked.size(), 1);
    QCOMPARE(questions.asked.first().title, QStringLiteral("Save Preset"));
    QCOMPARE(questions.asked.first().text,
        QStringLiteral(
            "A preset named \"Mine\" already exists. Are you sure you want to overwrite it?"));
    QCOMPARE(questions.asked.first().buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(!questions.asked.first().hasDefault);
    QCOMPARE(questions.asked.first().parent, &dialog);
    QCOMPARE(m_env->settings.customPresets.size(), 1);
    const Preset now = m_env->settings.customPresets.value(QStringLiteral("Mine"));
    if (yes) {
        QVERIFY(!dialog.isVisible());
        QVERIFY(now.gradient == m_env->model->gradient());
        QVERIFY(now.colorMapping == m_env->model->colorMapping());
    } else {
        // After a no the dialog stays open with the typed name, so another one can be chosen, and
        // the stored preset keeps its colours.
        QVERIFY(dialog.isVisible());
        QCOMPARE(edit->text(), QStringLiteral("Mine"));
        QVERIFY(samePreset(now, old));
    }
}

void TestPresets::saveDialogNameField()
{
    m_env->settings.customPresets.insert(
        QStringLiteral("alpha"), makePreset(blueToRed(), false, false));
    m_env->settings.customPresets.insert(
        QStringLiteral("beta"), makePreset(blueToRed(), true, false));
    ColorPresetSaveDialog dialog;
    dialog.setModel(m_env->model.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = dialog.findChild<PresetListView *>(QStringLiteral("listView"));
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("editName"));
    QPushButton *ok = button(&dialog, QDialogButtonBox::Ok);

    clickItem(list, QStringLiteral("beta"));
    QCOMPARE(edit->text(), QStringLiteral("beta"));
    QCOMPARE(list->selectionModel()->selectedIndexes().size(), 1);
    // Typing appends to the name taken from the list. The text then no longer names the clicked
    // preset, so the list must drop its selection.
    QTest::keyClick(edit, Qt::Key_X);
    QCOMPARE(edit->text(), QStringLiteral("betax"));
    QVERIFY(list->selectionModel()->selectedIndexes().isEmpty());

    edit->clear();
    QVERIFY(!ok->isEnabled());
    // Return with an empty name saves nothing and keeps the dialog open.
    QTest::keyClick(edit, Qt::Key_Return);
    // Calling accept() directly bypasses the disabled OK button, so the method itself has to
    // refuse an empty name.
    dialog.accept();
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_env->settings.customPresets.size(), 2);

    QTest::keyClicks(edit, QString(70, QLatin1Char('n')));
    // 70 characters were typed and 60 kept: the field cuts off the rest, and the shortened name
    // can still be saved.
    QCOMPARE(edit->text().size(), 60);
    QVERIFY(ok->isEnabled());
    // A blank around a name makes it another name.
    edit->setText(QStringLiteral(" alpha"));
    {
        Questions questions;
        ulk::ScopedDialogAnswers answers(std::ref(questions));
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(questions.asked.isEmpty());
    }
    // Two presets before, three now: the name was stored with its leading blank, so "alpha" was
    // neither overwritten nor asked about.
    QCOMPARE(m_env->settings.customPresets.size(), 3);
    QVERIFY(m_env->settings.customPresets.contains(QStringLiteral(" alpha")));
}

// Supplies main(), which creates the application object and runs the private slots found through
// the class's meta-object. A test defined further down runs too, since it is declared in the
// class.
QTEST_MAIN(TestPresets)
void TestPresets::openerDeletedWhileDialogRuns()
{
    // The opener goes while its dialog runs: nothing is deleted twice.
    auto window = std::make_unique<QWidget>();
    QStringList ran;
    ulk::ScopedDialogAnswers answers([&](QDialog *dialog) -> int {
        // The class name is read before the window is deleted, because the dialog may go together
        // with its parent and must not be touched after that.
        ran << dialog->metaObject()->className();
        window.reset();
        return QDialog::Rejected;
    });
    // run() has to notice that its parent, and with it perhaps the dialog, is gone, and still
    // return the handler's answer. A second deletion would typically crash the test here.
    QCOMPARE(ColorPresetOpenDialog::run(window.get(), m_env->model.get()), int(QDialog::Rejected));
    window = std::make_unique<QWidget>();
    QCOMPARE(ColorPresetSaveDialog::run(window.get(), m_env->model.get()), int(QDialog::Rejected));

    // A list deleted while its rename dialog runs renames nothing.
    m_env->settings.customPresets.insert(
        QStringLiteral("old"), makePreset(blueToRed(), false, false, 0.0));
    window = std::make_unique<QWidget>();
    // The window owns the list, so deleting the window in the handler destroys the list while its
    // renameItem() is still running. That method must not use its members once the dialog has
    // returned.
    auto *list = new PresetListView(window.get());
    list->setMap(&m_env->settings.customPresets);
    list->setEditable(true);
    // The window is not shown, so the item is made current directly instead of being clicked.
    list->setCurrentIndex(indexOf(list, QStringLiteral("old")));
    QVERIFY(QMetaObject::invokeMethod(list, "renameItem"));
    QVERIFY(!window);
    // The recorded names prove that all three dialogs really reached the handler. Without this, a
    // rename that never opened its dialog could leave the key unchanged as well.
    QCOMPARE(ran, QStringList({"ColorPresetOpenDialog", "ColorPresetSaveDialog", "RenameDialog"}));
    QCOMPARE(m_env->settings.customPresets.keys(), QStringList {QStringLiteral("old")});
}

#include "tst_presets.moc"
