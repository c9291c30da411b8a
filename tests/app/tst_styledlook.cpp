// The dark look under the application's own style sheet, as a user sees
// it: pixels of the real widgets of a document window.
#include "app/MainWindow.h"
#include "panels/DoubleSlider.h"
#include "panels/InspectorsContainer.h"

#include <QDockWidget>
#include <QImage>
#include <QRadioButton>
#include <QSet>
#include <QToolButton>
#include <QtTest>

#include "support/WindowTestApplication.h"

namespace {
using WindowTest::openWindow;

bool isDark(QRgb pixel)
{
    return qGray(pixel) < 100;
}

// The share of the image's pixels for which accept holds.
template<typename Predicate>
double share(const QImage &image, Predicate accept)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (accept(image.pixel(x, y)))
                ++count;
        }
    }
    return double(count) / double(image.width() * image.height());
}

QImage grabbed(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
} // namespace

class TestStyledLook : public QObject
{
    Q_OBJECT

private slots:
    void init() { WindowTest::store()->setValue(QStringLiteral("ShowTutorial"), false); }

    void cleanup() { WindowTest::closeAllWindows(); }

    void inspectorPagesAreDark_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("Parameters") << 0;
        QTest::newRow("Color") << 1;
        QTest::newRow("Image") << 2;
    }

    // The light text of the pages needs a dark page under it.
    void inspectorPagesAreDark()
    {
        QFETCH(int, page);
        MainWindow *window = openWindow(false);
        QVERIFY(window);
        auto *tabs = window->findChild<InspectorsContainer *>(QStringLiteral("propertyToolBox"));
        QVERIFY(tabs);
        tabs->setCurrentIndex(page);
        const QImage image = grabbed(tabs);
        // A strip inside the pane, below the tabs, left of any control.
        const QRect pane = tabs->currentWidget()->geometry();
        QVERIFY(pane.height() > 20);
        const QRgb inside = image.pixel(pane.left() + 3, pane.bottom() - 3);
        QVERIFY2(isDark(inside), qPrintable(QColor(inside).name()));
        // Nowhere on the page is a large light area.
        const QImage whole = image.copy(pane);
        QVERIFY2(share(whole, [](QRgb p) { return qGray(p) > 200; }) < 0.05,
            "the page has a light area");
    }

    void typeButtonShowsItsPicture()
    {
        MainWindow *window = openWindow(false);
        QVERIFY(window);
        auto *button = window->findChild<QToolButton *>(QStringLiteral("buttonType"));
        QVERIFY(button);
        const QImage image = grabbed(button);
        // The picture is light on the dark page: an empty button is all of
        // one colour (or all light, as the platform draws an empty one).
        const double light = share(image, [](QRgb p) { return qGray(p) > 180; });
        QVERIFY2(light > 0.02 && light < 0.8, qPrintable(QString::number(light)));
    }

    void uncheckedRadioShowsItsIndicator()
    {
        MainWindow *window = openWindow(false);
        QVERIFY(window);
        auto *julia = window->findChild<QRadioButton *>(QStringLiteral("juliaRadioButton"));
        QVERIFY(julia);
        QTRY_VERIFY(!julia->isChecked());
        const QImage image = grabbed(julia);
        // Left of the text: the indicator, unlike the plain background.
        const QImage indicator = image.copy(0, 0, qMin(image.width(), 20), image.height());
        QSet<QRgb> colours;
        for (int y = 0; y < indicator.height(); ++y) {
            for (int x = 0; x < indicator.width(); ++x)
                colours.insert(indicator.pixel(x, y));
        }
        const QRgb background = image.pixel(image.width() - 1, 0);
        QVERIFY(colours.size() > 3);
        QVERIFY(share(indicator, [background](QRgb p) {
            return qAbs(qGray(p) - qGray(background)) > 30;
        }) > 0.05);
    }

    void styledSlidersDrawTicks()
    {
        MainWindow *window = openWindow(false);
        QVERIFY(window);
        auto *tabs = window->findChild<InspectorsContainer *>(QStringLiteral("propertyToolBox"));
        tabs->setCurrentIndex(2);
        auto *slider = window->findChild<DoubleSlider *>(QStringLiteral("sliderDepth"));
        QVERIFY(slider && slider->tickPosition() == QSlider::TicksBelow);
        const QImage image = grabbed(slider);
        // The bottom rows hold the marks: short light strokes on the dark page.
        const QImage marks = image.copy(0, image.height() - 5, image.width(), 5);
        QVERIFY(share(marks, [](QRgb p) { return qGray(p) > 150; }) > 0.005);
    }
};

int main(int argc, char **argv)
{
    return WindowTest::run<TestStyledLook>(argc, argv);
}

#include "tst_styledlook.moc"
