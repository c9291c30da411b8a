// The bookmark list model: its rows and their order, thumbnails drawn on the
// work queue and announced queued, stopping and resuming the generation,
// destruction while units run and a work queue that goes first; and the list
// view's Delete and Rename.
#include "collections/BookmarkListView.h"
#include "collections/RenameDialog.h"
#include "collections/ZoruvorBookmarkModel.h"
#include "engine/AdaptiveSampling.h"
#include "engine/CalculationMethod.h"
#include "engine/ColorMapper.h"
#include "engine/Colouring.h"
#include "engine/TaskManager.h"
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorServices.h"
#include "engine/support/GateTask.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Zoom is a power of ten: directRender() makes the picture 10^-zoom plane units wide, so zoom 0
// spans one unit, 2.0 a hundredth and -0.45 about 2.8. The angle is in degrees.
Bookmark bookmark(double x, double y, double zoom, double angle = 0.0, int exponent = 2)
{
    Bookmark b;
    b.zoruvorType.set = ZoruvorType::Mandelbrot;
    b.zoruvorType.exponentMode = ZoruvorType::Integer;
    b.zoruvorType.integerExponent = exponent;
    b.position.center = QPointF(x, y);
    b.position.zoom = zoom;
    b.position.angle = angle;
    return b;
}

// The three curves differ in shape and number of points, so channels that were mixed up would show
// in the comparison with directRender().
Gradient testGradient()
{
    Gradient g;
    g.red << QPointF(0.0, 0.0) << QPointF(0.5, 1.0) << QPointF(1.0, 0.2);
    g.green << QPointF(0.0, 1.0) << QPointF(1.0, 0.0);
    g.blue << QPointF(0.0, 0.3) << QPointF(0.7, 0.9) << QPointF(1.0, 0.5);
    return g;
}

// The model and the mapper in directRender() both get these values. They have to stay the same on
// both sides, since the pictures are compared exactly.
ColorSettings testMapping()
{
    ColorSettings c;
    c.mirrored = true;
    c.scale = 0.07;
    c.offset = 0.25;
    return c;
}

const QColor Inside(10, 20, 30);

// The thumbnail as the centred 128 x 128 mapping gives it, computed here
// from the sampling and colouring primitives.
QImage directRender(const Bookmark &b)
{
    // 128 pixels plus one sample of margin on either side: pixel p is centred on sample p + 1, so
    // samples 0 and 129 lie outside the picture.
    constexpr int grid = 130;
    // The output below holds a plain pointer into this vector, so the vector must neither be
    // resized nor go away before the picture is drawn.
    std::vector<double> buffer(grid * grid, 0.0);
    const double s = std::pow(10.0, -b.position.zoom) / 128.0;
    const double t = b.position.angle * M_PI / 180.0;
    ZoruvorMath::Input input;
    input.cosStep = s * std::cos(t);
    input.sinStep = s * std::sin(t);
    // Sample 64.5 is the middle of the 130 samples (0 to 129), so sample 0 starts 64.5 steps
    // before the centre. Pixel 0, on sample 1, is then 63.5 steps away, which at zoom 0 and angle
    // 0 is 63.5 / 128, about 0.496.
    input.originX = b.position.center.x() + input.cosStep * -64.5 + input.sinStep * -64.5;
    input.originY = b.position.center.y() - input.sinStep * -64.5 + input.cosStep * -64.5;
    ZoruvorMath::Output output;
    output.data = buffer.data();
    output.stride = output.width = output.height = grid;
    const auto method = ZoruvorUtils::createCalculationMethod(b.zoruvorType);
    const int limit = ZoruvorMath::iterationLimit(2.5, b.position.zoom);
    // The three passes work on the same buffer one after the other, with the same input, method
    // and limit. A different order, limit or constant here than in the model can change single
    // pixels, and the comparison has no tolerance.
    ZoruvorMath::calculatePreview(input, output, method.get(), limit);
    ZoruvorMath::interpolate(output);
    ZoruvorMath::calculateDetails(input, output, method.get(), limit, 0.9);

    // The size of the table is given three times, here, to the gradient cache and to the mapper,
    // and has to be the same in all of them.
    std::vector<uint> table(16384);
    ZoruvorUtils::fillGradientCache(testGradient(), table.data(), 16384);
    const ZoruvorUtils::ColorMapper mapper(table.data(), 16384, Inside.rgb(), testMapping());
    ZoruvorData data;
    data.setBuffer(buffer.data(), grid, QSize(grid, grid));
    QImage image(128, 128, QImage::Format_RGB32);
    // A new QImage is not initialised. With the fill, a pixel that drawImage() left out would stay
    // magenta and fail the comparison each time instead of by chance.
    image.fill(Qt::magenta);
    ZoruvorUtils::drawImage(image, &data, QRect(0, 0, 128, 128), ZoruvorUtils::ColorMapper(mapper),
        AntiAliasing::Medium);
    return image;
}

// Rows announced by dataChanged, as the GUI thread receives them.
struct Announcements
{
    explicit Announcements(ZoruvorBookmarkModel *model)
    {
        // Being queued, the announcement is put in the event loop of the thread of the context
        // object, so rows grows only while a test runs the loop, as QTRY_COMPARE and qWait() do.
        // The connection ends with the context, so a late announcement can't reach a destroyed
        // list.
        QObject::connect(
            model, &QAbstractItemModel::dataChanged, &context,
            // All three arguments, as a view takes them.
            [this](const QModelIndex &top, const QModelIndex &bottom, const QVector<int> &) {
                // Only single rows, and only on the GUI thread.
                rows.append(
                    QThread::currentThread() == qApp->thread() && top == bottom ? top.row() : -1);
            },
            Qt::QueuedConnection);
    }
    QObject context;
    QList<int> rows;
};

// Goes through the icon, as a view would, so the frame and the selected look are included. RGB32
// makes the pixels opaque, so they can be compared directly with palette colours and with
// thumbnails.
QImage decoration(const ZoruvorBookmarkModel &model, int row, QIcon::Mode mode = QIcon::Normal)
{
    const QIcon icon = qvariant_cast<QIcon>(model.data(model.index(row), Qt::DecorationRole));
    return icon.pixmap(QSize(128, 128), mode).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// init() makes a new queue for each test and data row and registers it with ZoruvorServices, where
// the models find it. Models and views are locals of the test functions, so they are gone before
// cleanup() takes the queue down, even when a check fails and the test returns early.
class TestBookmarkModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsInLocaleAwareOrder();
    void emptyCollectionQueuesNothing();
    void thumbnailsArriveQueuedAndMatchDirectRender();
    void decorationFramesAndPlaceholder();
    void thumbnailGeometry_data();
    void thumbnailGeometry();
    void surplusUnitsEndWithoutDrawing();
    void abortedGenerationReadsNothing();
    void destructionWhileUnitsRun();
    void workQueueDestroyedFirst();
    void viewDelete_data();
    void viewDelete();
    void viewRename_data();
    void viewRename();

private:
    // Holds the one worker of the queue until released. The gate lives until
    // cleanup(), after the queue, so that no worker touches it once it is gone.
    GateTask *holdQueue();
    void release(GateTask *gate);

    // One worker, so that a gate holds the whole queue.
    std::unique_ptr<TaskManager> m_manager;
    // The flag tells whether the gate has been opened. The tasks are held by pointer because the
    // queue keeps their address: when the vector grows, the pointers move but the tasks stay where
    // they are.
    std::vector<std::pair<std::unique_ptr<GateTask>, bool>> m_gates;
    // Models and views get a pointer to this map, and the view's Delete and Rename change it in
    // place, so it has to outlive them.
    QMap<QString, Bookmark> m_map;
};

void TestBookmarkModel::init()
{
    m_manager = std::make_unique<TaskManager>(1);
    ZoruvorServices::setTaskManager(m_manager.get());
    m_map.clear();
}

void TestBookmarkModel::cleanup()
{
    // Open what a failed test left closed, so that the queue can stop.
    for (auto &gate : m_gates)
        release(gate.first.get());
    // The service holds a plain pointer, so it is cleared before the queue it points to is
    // destroyed. After workQueueDestroyedFirst() m_manager is already null and the reset() below
    // does nothing.
    ZoruvorServices::setTaskManager(nullptr);
    m_manager.reset();
    m_gates.clear();
}

GateTask *TestBookmarkModel::holdQueue()
{
    m_gates.emplace_back(std::make_unique<GateTask>(), false);
    GateTask *gate = m_gates.back().first.get();
    m_manager->addTasks(gate, 1);
    // Waits until the worker is inside the gate. Before that it would still be free to take a unit
    // queued by the test, and counts taken while the queue is held would depend on timing.
    gate->entered.acquire();
    return gate;
}

void TestBookmarkModel::release(GateTask *gate)
{
    for (auto &entry : m_gates) {
        // Opens a gate once only. cleanup() calls this for all gates, including those the test has
        // released itself, and the flag makes that second call do nothing.
        if (entry.first.get() == gate && !entry.second) {
            entry.second = true;
            gate->open.release();
        }
    }
}

void TestBookmarkModel::rowsInLocaleAwareOrder()
{
    // The nine keys are all different, so the map keeps nine entries. QMap orders them by
    // character code, which puts "Zeta" before "a", while the model has to order them by locale.
    const QStringList keys = {"b", "A", "a", "Zeta", " a", "a ", "\xc3\xa4pfel", "10", "2"};
    for (const QString &key : keys)
        m_map.insert(QString::fromUtf8(key.toUtf8()), bookmark(0, 0, 0));
    ZoruvorBookmarkModel model;
    model.setMap(&m_map);

    // The order depends on the locale of the machine, so it is worked out with the same comparison
    // instead of being written down as a fixed list.
    QStringList expected = m_map.keys();
    std::sort(expected.begin(), expected.end(),
        [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    QCOMPARE(model.rowCount(), keys.size());
    // The list is flat: a row has no rows below it.
    QCOMPARE(model.rowCount(model.index(0)), 0);
    for (int row = 0; row < model.rowCount(); ++row) {
        QCOMPARE(model.data(model.index(row), Qt::DisplayRole).toString(), expected.at(row));
        QVERIFY(!model.data(model.index(row), Qt::ToolTipRole).isValid());
    }
    // Case and blanks make different names.
    QVERIFY(expected.contains("a") && expected.contains("A") && expected.contains(" a")
        && expected.contains("a "));
    // Rows run from 0 to 8, so index(9) is invalid and data() has to answer it with an empty
    // variant.
    QVERIFY(!model.data(model.index(keys.size()), Qt::DisplayRole).isValid());
    // Nothing is queued before colours and continueGeneration().
    QCOMPARE(model.outstandingUnits(), 0);
}

void TestBookmarkModel::emptyCollectionQueuesNothing()
{
    ZoruvorBookmarkModel model;
    model.setMap(&m_map);
    model.setColorSettings(testGradient(), Inside, testMapping());
    model.continueGeneration();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.outstandingUnits(), 0);
    // Asks the queue itself as well as the model's own counter: no entry of the model was there to
    // be cancelled.
    QCOMPARE(m_manager->cancelTasks(&model), 0);
}

void TestBookmarkModel::thumbnailsArriveQueuedAndMatchDirectRender()
{
    // One wide upright view, one deep view turned by 30 degrees, which brings in the sine terms,
    // and one with exponent 3.
    m_map.insert("one", bookmark(-0.5, 0.0, -0.45));
    m_map.insert("two", bookmark(-0.745, 0.11, 2.0, 30.0));
    m_map.insert("three", bookmark(0.0, 0.0, 0.0, 0.0, 3));
    ZoruvorBookmarkModel model;
    Announcements announced(&model);
    model.setMap(&m_map);
    model.setColorSettings(testGradient(), Inside, testMapping());

    // With the worker held, none of the three units can start, so the count of 3 and the missing
    // thumbnails can be checked without a race.
    GateTask *gate = holdQueue();
    model.continueGeneration();
    QCOMPARE(model.outstandingUnits(), 3);
    for (int row = 0; row < 3; ++row)
        QVERIFY(model.thumbnail(model.bookmarkNames().at(row)).isNull());
    release(gate);

    // Waits with the event loop running, since the announcements are queued and arrive later than
    // the drawing. Sorted, they must be exactly 0, 1 and 2: the units may finish in another order,
    // but a repeated row or a -1 fails.
    QTRY_COMPARE(announced.rows.size(), 3);
    QTRY_COMPARE(model.outstandingUnits(), 0);
    std::sort(announced.rows.begin(), announced.rows.end());
    QCOMPARE(announced.rows, QList<int>({0, 1, 2}));
    for (const QString &name : m_map.keys()) {
        const QImage thumbnail = model.thumbnail(name);
        QCOMPARE(thumbnail.size(), QSize(128, 128));
        QCOMPARE(thumbnail, directRender(m_map.value(name)));
    }
    // The placeholder gave way to the thumbnail (inside the frame).
    const int row = model.bookmarkNames().indexOf("two");
    // Cuts off the frame, one pixel on each side, which leaves 126 of 128 pixels in both
    // directions.
    QCOMPARE(
        decoration(model, row).copy(1, 1, 126, 126), model.thumbnail("two").copy(1, 1, 126, 126));
}

// No colours are set and no generation is started, so the row has no thumbnail and the decoration
// shows the placeholder. The points pin down the frame: one pixel wide in the Dark colour
// normally, two pixels wide in the Highlight colour when selected.
void TestBookmarkModel::decorationFramesAndPlaceholder()
{
    m_map.insert("only", bookmark(0, 0, 0));
    ZoruvorBookmarkModel model;
    model.setMap(&m_map);
    const QPalette palette = QApplication::palette();
    const QRgb placeholder = palette.color(QPalette::Disabled, QPalette::Window).rgb();
    const QRgb dark = palette.color(QPalette::Dark).rgb();
    const QRgb highlight = palette.color(QPalette::Highlight).rgb();

    const QImage normal = decoration(model, 0);
    QCOMPARE(normal.size(), QSize(128, 128));
    for (const QPoint &p : {QPoint(0, 0), QPoint(127, 0), QPoint(0, 127), QPoint(127, 127),
             QPoint(64, 0), QPoint(127, 64)})
        QCOMPARE(normal.pixel(p), dark);
    QCOMPARE(normal.pixel(1, 1), placeholder);
    QCOMPARE(normal.pixel(64, 64), placeholder);

    const QImage selected = decoration(model, 0, QIcon::Selected);
    for (const QPoint &p :
        {QPoint(0, 0), QPoint(1, 1), QPoint(126, 126), QPoint(127, 64), QPoint(64, 1)})
        QCOMPARE(selected.pixel(p), highlight);
    QCOMPARE(selected.pixel(2, 2), placeholder);
}

void TestBookmarkModel::thumbnailGeometry_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPointF>("first"); // centre of pixel (0, 0)
    QTest::addColumn<QPointF>("last"); // centre of pixel (127, 127)
    QTest::addColumn<QPointF>("corner"); // centre of pixel (127, 0)
    // From the middle of 128 pixels to the centre of the outermost one is 63.5 pixels. At zoom
    // -0.45 a pixel is 10^0.45 / 128, about 0.022, so the distance is about 1.398. The centre is
    // left at the origin, so these are plain coordinates.
    const double h = std::pow(10.0, 0.45) / 128.0 * 63.5; // about 1.398
    QTest::newRow("zoom -0.45") << -0.45 << 0.0 << QPointF(-h, -h) << QPointF(h, h)
                                << QPointF(h, -h);
    const double u = 63.5 / 128.0;
    QTest::newRow("zoom 0") << 0.0 << 0.0 << QPointF(-u, -u) << QPointF(u, u) << QPointF(u, -u);
    // A quarter turn: the picture's right-hand side points up the plane.
    QTest::newRow("angle 90") << 0.0 << 90.0 << QPointF(-u, u) << QPointF(u, -u) << QPointF(-u, -u);
}

void TestBookmarkModel::thumbnailGeometry()
{
    QFETCH(double, zoom);
    QFETCH(double, angle);
    QFETCH(QPointF, first);
    QFETCH(QPointF, last);
    QFETCH(QPointF, corner);
    Position position;
    position.zoom = zoom;
    position.angle = angle;
    const ZoruvorMath::Input in = ZoruvorBookmarkModel::thumbnailInput(position, QSize(128, 128));
    // Pixel (px, py) is centred on sample (px + 1, py + 1).
    auto sample = [&](int column, int row) {
        // The same mapping from sample to plane that directRender() builds its origin for. At 90
        // degrees the column acts on y and the row on x: with a step of 1 / 128 the origin is
        // (-64.5, 64.5) steps, and sample (128, 1) lands on (-63.5, -63.5), the expected corner.
        return QPointF(in.originX + in.cosStep * column + in.sinStep * row,
            in.originY - in.sinStep * column + in.cosStep * row);
    };
    // The cosine of 90 degrees comes out as a tiny number and not as zero, so the points can't be
    // compared exactly.
    auto near = [](QPointF a, QPointF b) {
        return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9;
    };
    QVERIFY(near(sample(1, 1), first));
    QVERIFY(near(sample(128, 128), last));
    QVERIFY(near(sample(128, 1), corner));
    // Checks the expected value of that row itself, so that a mistake in the formula for h would
    // not go unnoticed. Comparing the zoom exactly works because the row passes on this very
    // literal.
    if (zoom == -0.45)
        QCOMPARE(qRound(first.x() * 1000), -1398);
}

void TestBookmarkModel::surplusUnitsEndWithoutDrawing()
{
    m_map.insert("a", bookmark(-0.5, 0, 0));
    m_map.insert("b", bookmark(0.3, 0, 1));
    ZoruvorBookmarkModel model;
    Announcements announced(&model);
    model.setMap(&m_map);
    model.setColorSettings(testGradient(), Inside, testMapping());
    GateTask *gate = holdQueue();
    model.continueGeneration();
    model.continueGeneration();
    // Both calls queue one unit per name still to be drawn, two and two. The first two units to
    // run draw the names, and the other two find nothing left and end.
    QCOMPARE(model.outstandingUnits(), 4);
    release(gate);
    QTRY_COMPARE(model.outstandingUnits(), 0);
    QTRY_COMPARE(announced.rows.size(), 2);
    // Gives a surplus announcement time to arrive. Without the wait a third one could come after
    // the count was checked.
    QTest::qWait(20);
    QCOMPARE(announced.rows.size(), 2);
}

void TestBookmarkModel::abortedGenerationReadsNothing()
{
    m_map.insert("a", bookmark(-0.5, 0, 0));
    m_map.insert("b", bookmark(0.3, 0, 1));
    ZoruvorBookmarkModel model;
    model.setMap(&m_map);
    model.setColorSettings(testGradient(), Inside, testMapping());
    GateTask *gate = holdQueue();
    model.continueGeneration();
    model.abortGeneration();
    // The two waiting units are taken back at once, although the gate still holds the worker. The
    // names stay pending, which is what the rest of the test builds on.
    QCOMPARE(model.outstandingUnits(), 0);
    // A pending name is not queued twice; a unit queued while the
    // generation is off ends without drawing.
    model.invalidateBookmark("a");
    QCOMPARE(model.outstandingUnits(), 0);
    model.invalidateBookmark("gone");
    QCOMPARE(model.outstandingUnits(), 1);
    release(gate);
    QTRY_COMPARE(model.outstandingUnits(), 0);
    QVERIFY(model.thumbnail("a").isNull());
    QVERIFY(model.thumbnail("b").isNull());
    // Resuming draws what is still pending; the name without a bookmark
    // ends its unit without a thumbnail.
    GateTask *again = holdQueue();
    model.continueGeneration();
    // One unit each for "a" and "b", which the abort left pending, and one for "gone", whose
    // earlier unit ended without drawing and so left it pending too.
    QCOMPARE(model.outstandingUnits(), 3);
    release(again);
    QTRY_COMPARE(model.outstandingUnits(), 0);
    QVERIFY(!model.thumbnail("a").isNull());
    QVERIFY(!model.thumbnail("b").isNull());
    QVERIFY(model.thumbnail("gone").isNull());
}

void TestBookmarkModel::destructionWhileUnitsRun()
{
    // Deep views with a real exponent (no fast integer kernels) take long
    // enough to be caught running.
    m_manager.reset(new TaskManager(4));
    // The service has to be told again, since the queue from init() that it pointed to was
    // destroyed by the line above.
    ZoruvorServices::setTaskManager(m_manager.get());
    // Sixteen views from zoom 8.0 to 9.5 for four workers, so that some units are running and
    // others still waiting when the view goes.
    for (int i = 0; i < 16; ++i) {
        Bookmark deep = bookmark(-0.7436438870, 0.1318259042, 8.0 + i * 0.1);
        deep.zoruvorType.exponentMode = ZoruvorType::Real;
        deep.zoruvorType.realExponent = 2.0;
        m_map.insert(QString("deep %1").arg(i), deep);
    }
    const QObject *raw = nullptr;
    int delivered = 0;
    {
        auto view = std::make_unique<BookmarkListView>();
        view->setMap(&m_map);
        // The context is the application and not the view, so an announcement already posted is
        // still delivered after the model is gone. The counter is therefore declared outside the
        // block.
        QObject::connect(
            view->bookmarkModel(), &QAbstractItemModel::dataChanged, qApp,
            [&delivered] { ++delivered; }, Qt::QueuedConnection);
        view->setColorSettings(testGradient(), Inside, testMapping());
        // The view starts the generation by itself once it has a map and colours; nothing here
        // calls continueGeneration().
        QCOMPARE(view->bookmarkModel()->outstandingUnits(), 16);
        raw = view->bookmarkModel();
        QTest::qWait(5);
    }
    // Nothing of the model is left in the queue, and the workers go on.
    QCOMPARE(m_manager->cancelTasks(reinterpret_cast<Task *>(const_cast<QObject *>(raw))), 0);
    // Delivers what was posted before the model went, while the counter is still in scope.
    QCoreApplication::processEvents();
    // Not done with holdQueue(), which would wait for ever if the workers were stuck. Here the
    // test fails after five seconds instead.
    m_gates.emplace_back(std::make_unique<GateTask>(), false);
    GateTask *probe = m_gates.back().first.get();
    m_manager->addTasks(probe, 1);
    QVERIFY(probe->entered.tryAcquire(1, 5000));
    release(probe);
    // Shows that the view went before all sixteen thumbnails were announced; otherwise nothing
    // would have been interrupted.
    QVERIFY(delivered < 16);
}

void TestBookmarkModel::workQueueDestroyedFirst()
{
    m_map.insert("a", bookmark(-0.5, 0, 0));
    m_map.insert("b", bookmark(0.3, 0, 1));
    m_map.insert("c", bookmark(0.3, 0.5, 1));
    // Held by pointer so that the model can be destroyed at a chosen moment, after the queue,
    // which is the reverse of the usual order.
    auto model = std::make_unique<ZoruvorBookmarkModel>();
    model->setMap(&m_map);
    model->setColorSettings(testGradient(), Inside, testMapping());
    GateTask *gate = holdQueue();
    model->continueGeneration();
    QCOMPARE(model->outstandingUnits(), 3);
    // The worker has to leave the gate before the queue is destroyed, or the queue could not stop.
    // How many of the three units still run before that is left open: the count has to be 0 either
    // way, and without waiting.
    release(gate);
    m_manager.reset();
    // Dropped entries are counted off: nothing is left waiting.
    QCOMPARE(model->outstandingUnits(), 0);
    QVERIFY(!ZoruvorServices::taskManager());
    // Without a queue nothing is queued, and destruction does not wait.
    model->invalidateBookmark("a");
    model->continueGeneration();
    QCOMPARE(model->outstandingUnits(), 0);
    model.reset();
}

void TestBookmarkModel::viewDelete_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestBookmarkModel::viewDelete()
{
    QFETCH(bool, yes);
    m_map.insert("alpha", bookmark(-0.5, 0, 0));
    m_map.insert("beta", bookmark(0.3, 0, 1));
    BookmarkListView view;
    view.setMap(&m_map);
    view.setColorSettings(testGradient(), Inside, testMapping());
    ZoruvorBookmarkModel *model = view.bookmarkModel();
    // Lets both thumbnails be drawn first, so that the last check on "beta" means something: after
    // Yes its thumbnail must be gone, after No it must still be there.
    QTRY_COMPARE(model->outstandingUnits(), 0);
    view.setCurrentIndex(model->index(model->bookmarkNames().indexOf("beta")));
    QCOMPARE(view.selectedName(), QString("beta"));

    QString asked;
    bool warningWithoutDefault = false;
    // Answers the dialogs in place of a user for as long as it is in scope, the second deleteItem
    // call included. A dialog of another kind is rejected and leaves the text empty, so the checks
    // below fail.
    ulk::ScopedDialogAnswers answers([&](QDialog *dialog) -> int {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box)
            return QDialog::Rejected;
        asked = box->windowTitle() + "|" + box->text();
        warningWithoutDefault = box->icon() == QMessageBox::Warning && !box->defaultButton();
        return yes ? QMessageBox::Yes : QMessageBox::No;
    });
    QVERIFY(QMetaObject::invokeMethod(&view, "deleteItem"));
    QVERIFY(warningWithoutDefault);
    QCOMPARE(asked,
        QString("Bookmarks|Are you sure you want to delete the selected bookmark \"beta\"?"));
    if (yes) {
        // The view removes the entry from the caller's map, not just from its own rows.
        QCOMPARE(m_map.keys(), QStringList({"alpha"}));
        QCOMPARE(model->bookmarkNames(), QStringList({"alpha"}));
        QCOMPARE(model->rowCount(), 1);
    } else {
        QCOMPARE(m_map.keys(), QStringList({"alpha", "beta"}));
        QCOMPARE(model->rowCount(), 2);
    }
    QTRY_COMPARE(model->outstandingUnits(), 0);
    QVERIFY(model->thumbnail("beta").isNull() == yes);

    // With nothing selected nothing is asked.
    asked.clear();
    // This leaves the current index as it is, so the check shows that Delete goes by the selection
    // and not by the current row.
    view.clearSelection();
    QVERIFY(QMetaObject::invokeMethod(&view, "deleteItem"));
    QVERIFY(asked.isEmpty());
}

void TestBookmarkModel::viewRename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("overwrite"); // -1 not asked, 0 No, 1 Yes
    QTest::addColumn<QStringList>("keys");
    // The keys are listed in the order of QMap, by character code, so "Beta" comes before "alpha".
    // Typing the old name again counts as an existing name and is asked about too, and of 70
    // characters typed 60 are kept.
    QTest::newRow("new name") << "gamma" << -1 << QStringList({"alpha", "gamma"});
    QTest::newRow("other case") << "Beta" << -1 << QStringList({"Beta", "alpha"});
    QTest::newRow("existing, Yes") << "alpha" << 1 << QStringList({"alpha"});
    QTest::newRow("existing, No") << "alpha" << 0 << QStringList({"alpha", "beta"});
    QTest::newRow("unchanged, Yes") << "beta" << 1 << QStringList({"alpha", "beta"});
    QTest::newRow("too long") << QString(70, 'x') << -1 << QStringList({"alpha", QString(60, 'x')});
}

void TestBookmarkModel::viewRename()
{
    QFETCH(QString, typed);
    QFETCH(int, overwrite);
    QFETCH(QStringList, keys);
    m_map.insert("alpha", bookmark(-0.5, 0, 0));
    const Bookmark beta = bookmark(0.3, 0, 1);
    m_map.insert("beta", beta);
    BookmarkListView view;
    view.setMap(&m_map);
    view.setColorSettings(testGradient(), Inside, testMapping());
    ZoruvorBookmarkModel *model = view.bookmarkModel();
    QTRY_COMPARE(model->outstandingUnits(), 0);
    QVERIFY(!model->thumbnail("beta").isNull());
    view.setCurrentIndex(model->index(model->bookmarkNames().indexOf("beta")));

    QStringList questions;
    QStringList seen; // title, name and existing names the dialog was given
    // Called again from within itself: accepting the rename dialog can open the overwrite
    // question, which is answered by the first branch while the call for the rename dialog is
    // still waiting.
    ulk::ScopedDialogAnswers answers([&](QDialog *dialog) -> int {
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            questions << box->windowTitle() + "|" + box->text();
            return overwrite == 1 ? QMessageBox::Yes : QMessageBox::No;
        }
        auto *rename = qobject_cast<RenameDialog *>(dialog);
        if (!rename)
            return QDialog::Rejected;
        seen << rename->windowTitle() << rename->name() << rename->existingNames();
        auto *edit = rename->findChild<QLineEdit *>("lineEdit");
        // Selects the old name so that the typed text replaces it.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        // OK, as the user would; after No the dialog stays open, then Cancel.
        rename->accept();
        return rename->result() == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected;
    });
    QVERIFY(QMetaObject::invokeMethod(&view, "renameItem"));
    // The names handed over include "beta" itself, which is why an unchanged name is asked about.
    // The exact length also shows that the dialog was opened once.
    QCOMPARE(seen, QStringList({"Rename Bookmark", "beta", "alpha", "beta"}));
    if (overwrite < 0)
        QVERIFY(questions.isEmpty());
    else
        QCOMPARE(questions,
            QStringList("Rename|A bookmark named \"" + typed
                + "\" already exists. Are you sure you want to overwrite it?"));
    QCOMPARE(m_map.keys(), keys);
    QCOMPARE(model->bookmarkNames().size(), keys.size());
    // Cuts the typed name as the dialog does: 70 characters become 60, shorter names stay as they
    // are.
    const QString newName = typed.left(60);
    // After No, "alpha" still holds its own bookmark, so comparing it with beta would be wrong.
    if (overwrite != 0) {
        QCOMPARE(m_map.value(newName).position, beta.position);
        // The renamed bookmark is drawn anew under its new name.
        QTRY_VERIFY(!model->thumbnail(newName).isNull());
        // When "alpha" is overwritten, its old thumbnail would pass the wait above if it had been
        // kept, but it would fail here.
        QCOMPARE(model->thumbnail(newName), directRender(beta));
    }
    QTRY_COMPARE(model->outstandingUnits(), 0);
}

QTEST_MAIN(TestBookmarkModel)
#include "tst_bookmarkmodel.moc"
