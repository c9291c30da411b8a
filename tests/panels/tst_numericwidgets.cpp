/*
 * Checks a number field and a slider that maps integer positions onto a span of doubles, driving
 * both without showing a window. Field tests type keys or set text, send a focus loss through
 * leave(), and compare the announced values, the held value and the text, which may differ from
 * one another. Slider tests set the integer range and the scaled span first, then move the slider
 * or set its scaled value.
 */
#include "panels/DoubleLineEdit.h"
#include "panels/DoubleSlider.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Delivers the focus loss synchronously, so the field has already reacted when this returns. The
// stack event is fine because sendEvent does not take ownership.
void leave(QWidget *widget)
{
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &event);
}

QList<double> emitted(const QSignalSpy &spy)
{
    QList<double> values;
    for (const QList<QVariant> &arguments : spy)
        values.append(arguments.at(0).toDouble());
    return values;
}
} // namespace

class TestNumericWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test row, even one that failed early, so the German locale of one test
    // cannot reach the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void lineEditStartsEmpty();
    void lineEditTyping_data();
    void lineEditTyping();
    void lineEditLeavingAtHeldBound();
    void lineEditSetValue_data();
    void lineEditSetValue();
    void lineEditSetValueKeepsExactValue();
    void lineEditSameValueLeavesText();
    void lineEditReadOnlyKeepsText();
    void lineEditReadsCLocale();

    void sliderScale_data();
    void sliderScale();
    void sliderSetScaledValue_data();
    void sliderSetScaledValue();
    void sliderRangeAloneDoesNotMove();
};

void TestNumericWidgets::lineEditStartsEmpty()
{
    DoubleLineEdit edit(nullptr);
    QSignalSpy spy(&edit, &DoubleLineEdit::valueChanged);
    QCOMPARE(edit.text(), QString());
    QCOMPARE(edit.value(), 0.0);
    // An empty field already holds 0, yet setValue(0.0) must still write "0": equality with the
    // held value skips the signal, not the first text.
    edit.setValue(0.0);
    QCOMPARE(edit.text(), QStringLiteral("0"));
    QCOMPARE(spy.count(), 0);
    edit.setValue(qQNaN());
    QCOMPARE(edit.value(), 0.0);
    QCOMPARE(edit.text(), QStringLiteral("0"));
    QCOMPARE(spy.count(), 0);
}

void TestNumericWidgets::lineEditTyping_data()
{
    QTest::addColumn<double>("held");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<double>>("whileTyping");
    QTest::addColumn<QList<double>>("onLeaving");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // Every keystroke that leaves an acceptable, in-range, different number
    // is announced at once.
    QTest::newRow("digits") << 0.0 << "2.5" << QList<double> {2.0, 2.5} << QList<double> {} << 2.5
                            << "2.5";
    // An emptied field and a lone "-" are not numbers, so the held 3 survives and comes back as
    // text on leaving.
    QTest::newRow("lone minus") << 3.0 << "-" << QList<double> {} << QList<double> {} << 3.0 << "3";
    QTest::newRow("intermediate exponent")
        << 3.0 << "1e" << QList<double> {1.0} << QList<double> {} << 1.0 << "1";
    // "1" gives 1; "1e" and "1e-" are unfinished and change nothing; "1e-3" gives 0.001.
    QTest::newRow("exponent") << 0.0 << "1e-3" << QList<double> {1.0, 0.001} << QList<double> {}
                              << 0.001 << "0.001";
    // "1" is accepted, but "12" lies above the limit of 10 and is not announced until leaving
    // clamps it to 10.
    QTest::newRow("too large") << 0.0 << "12" << QList<double> {1.0} << QList<double> {10.0} << 10.0
                               << "10";
    QTest::newRow("too small") << 0.0 << "-30" << QList<double> {-3.0} << QList<double> {-10.0}
                               << -10.0 << "-10";
    // "0" moves 0.5 to 0, "0." changes nothing, "0.5" moves it back and "0.50" is the same number
    // again.
    QTest::newRow("equal value") << 0.5 << "0.50" << QList<double> {0.0, 0.5} << QList<double> {}
                                 << 0.5 << "0.5";
    // The zeros typed first equal the held 0, so the final digit gives the first signal.
    QTest::newRow("small number") << 0.0 << "0.00001" << QList<double> {1e-05} << QList<double> {}
                                  << 1e-05 << "1e-05";
    // The comma is refused as typed, so "1,000" becomes 1000, then 10.
    QTest::newRow("group separator")
        << 2.0 << "1,000" << QList<double> {1.0, 10.0} << QList<double> {} << 10.0 << "10";
}

void TestNumericWidgets::lineEditTyping()
{
    QFETCH(double, held);
    QFETCH(QString, typed);
    QFETCH(QList<double>, whileTyping);
    QFETCH(QList<double>, onLeaving);
    QFETCH(double, value);
    QFETCH(QString, text);

    DoubleLineEdit edit(nullptr);
    edit.setValue(held);
    edit.clear();
    QSignalSpy spy(&edit, &DoubleLineEdit::valueChanged);
    QTest::keyClicks(&edit, typed);
    QCOMPARE(emitted(spy), whileTyping);
    spy.clear();
    leave(&edit);
    QCOMPARE(emitted(spy), onLeaving);
    QCOMPARE(edit.value(), value);
    QCOMPARE(edit.text(), text);
}

// 12 clamps to 10, which is already held: the text is corrected without a signal.
void TestNumericWidgets::lineEditLeavingAtHeldBound()
{
    DoubleLineEdit edit(nullptr);
    edit.setValue(10.0);
    edit.setText(QStringLiteral("12"));
    QSignalSpy spy(&edit, &DoubleLineEdit::valueChanged);
    leave(&edit);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(edit.text(), QStringLiteral("10"));
}

void TestNumericWidgets::lineEditSetValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("held");
    QTest::addColumn<QString>("text");

    QTest::newRow("inside") << 0.1 << 0.1 << "0.1";
    QTest::newRow("above") << 25.0 << 10.0 << "10";
    QTest::newRow("below") << -25.0 << -10.0 << "-10";
    QTest::newRow("third") << 1.0 / 3.0 << 1.0 / 3.0 << "0.33333333333333";
}

void TestNumericWidgets::lineEditSetValue()
{
    QFETCH(double, value);
    QFETCH(double, held);
    QFETCH(QString, text);

    DoubleLineEdit edit(nullptr);
    QSignalSpy spy(&edit, &DoubleLineEdit::valueChanged);
    edit.setValue(value);
    QCOMPARE(edit.value(), held);
    QCOMPARE(edit.text(), text);
    // The field starts at 0, so each row announces the clamped value once, not the one passed in:
    // 25 gives a single 10.
    QCOMPARE(emitted(spy), QList<double> {held});
}

void TestNumericWidgets::lineEditSetValueKeepsExactValue()
{
    // The text shows 14 digits; neither its rewrite nor leaving the field may
    // replace the exact value with the rounded one.
    DoubleLineEdit edit(nullptr);
    QSignalSpy spy(&edit, &DoubleLineEdit::valueChanged);
    const double centre = -0.743643887037158704752191506114774;
    edit.setValue(centre);
    leave(&edit);
    QCOMPARE(edit.value(), centre);
    // The one signal comes from setValue; a second would mean that leaving re-read the rounded
    // text.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(edit.text(), QString::number(centre, 'g', 14));
}

void TestNumericWidgets::lineEditSameValueLeavesText()
{
    DoubleLineEdit edit(nullptr);
    edit.setValue(2.0);
    edit.setText(QStringLiteral("-"));
    QSignalSpy spy(&edit, &DoubleLineEdit::valueChanged);
    // Setting the value already held must not disturb half-typed text; leaving then replaces "-"
    // with "2".
    edit.setValue(2.0);
    QCOMPARE(edit.text(), QStringLiteral("-"));
    QCOMPARE(spy.count(), 0);
    leave(&edit);
    QCOMPARE(edit.text(), QStringLiteral("2"));
    QCOMPARE(spy.count(), 0);
}

void TestNumericWidgets::lineEditReadOnlyKeepsText()
{
    DoubleLineEdit edit(nullptr);
    edit.setValue(1.0);
    edit.setText(QStringLiteral("12"));
    // Leaving must now change nothing: the out-of-range "12" is neither clamped to 10 nor put back
    // to 1.
    edit.setReadOnly(true);
    QSignalSpy spy(&edit, &DoubleLineEdit::valueChanged);
    leave(&edit);
    QCOMPARE(edit.text(), QStringLiteral("12"));
    QCOMPARE(edit.value(), 1.0);
    QCOMPARE(spy.count(), 0);
}

void TestNumericWidgets::lineEditReadsCLocale()
{
    // Numbers are typed with a decimal point whatever the user's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Built after the locale change, as a widget takes up the default locale when constructed.
    DoubleLineEdit edit(nullptr);
    QTest::keyClicks(&edit, QStringLiteral("0.25"));
    QCOMPARE(edit.value(), 0.25);
    // A decimal comma is no number here, and the value stays.
    edit.setText(QStringLiteral("0,75"));
    QVERIFY(!edit.hasAcceptableInput());
    QCOMPARE(edit.value(), 0.25);
    leave(&edit);
    QCOMPARE(edit.text(), QStringLiteral("0.25"));
}

void TestNumericWidgets::sliderScale_data()
{
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<int>("position");
    QTest::addColumn<double>("scaled");

    QTest::newRow("unit start") << 0.0 << 1.0 << 0 << 0.0;
    QTest::newRow("unit middle") << 0.0 << 1.0 << 50 << 0.5;
    QTest::newRow("unit end") << 0.0 << 1.0 << 100 << 1.0;
    // The scaled value is (hi - lo) * position / 100 + lo, here 0.18 * 31 / 100 + 0.02 = 0.0758.
    QTest::newRow("colour scale") << 0.02 << 0.2 << 31 << ((0.2 - 0.02) * 31.0) / 100.0 + 0.02;
    QTest::newRow("downward start") << 3.0 << 0.0 << 0 << 3.0;
    // hi may lie below lo: -3 * 70 / 100 + 3 is 0.9, which doubles give as 0.8999999999999999.
    QTest::newRow("downward 70") << 3.0 << 0.0 << 70 << 0.8999999999999999;
    QTest::newRow("downward end") << 3.0 << 0.0 << 100 << 0.0;
}

void TestNumericWidgets::sliderScale()
{
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(int, position);
    QFETCH(double, scaled);

    DoubleSlider slider(nullptr);
    slider.setRange(0, 100);
    slider.setScaledRange(lo, hi);
    slider.setValue(position);
    QCOMPARE(slider.scaledValue(), scaled);
}

void TestNumericWidgets::sliderSetScaledValue_data()
{
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("position");

    QTest::newRow("colour scale") << 0.02 << 0.2 << 0.076 << 31;
    QTest::newRow("detail level") << 3.0 << 0.0 << 0.9 << 70;
    QTest::newRow("rounds up") << 0.0 << 1.0 << 0.495 << 50;
    QTest::newRow("below lo") << 0.0 << 1.0 << -5.0 << 0;
    QTest::newRow("above hi") << 0.0 << 1.0 << 7.0 << 100;
    // The limits must apply before the conversion to int, since 1e300 does not fit one.
    QTest::newRow("far beyond int") << 0.0 << 1.0 << 1e300 << 100;
    QTest::newRow("far below int") << 0.0 << 1.0 << -1e300 << 0;
    // -1 is past the hi end of a downward span: (-1 - 3) / (0 - 3) * 100 is about 133, held to
    // 100.
    QTest::newRow("downward below") << 3.0 << 0.0 << -1.0 << 100;
}

void TestNumericWidgets::sliderSetScaledValue()
{
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(double, value);
    QFETCH(int, position);

    DoubleSlider slider(nullptr);
    slider.setRange(0, 100);
    // Differs from the expected positions in the rows, so a call that did nothing would fail.
    slider.setValue(42);
    slider.setScaledRange(lo, hi);
    slider.setScaledValue(value);
    QCOMPARE(slider.value(), position);
}

void TestNumericWidgets::sliderRangeAloneDoesNotMove()
{
    DoubleSlider slider(nullptr);
    slider.setRange(0, 100);
    slider.setValue(20);
    QSignalSpy spy(&slider, &QSlider::valueChanged);
    slider.setScaledRange(0.0, 10.0);
    QCOMPARE(slider.value(), 20);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(slider.scaledValue(), 2.0);
    slider.setScaledValue(5.0);
    QCOMPARE(slider.value(), 50);
    QCOMPARE(spy.count(), 1);
}

// Creates the QApplication the widgets need; the .moc include is required because a Q_OBJECT class
// is defined in a .cpp.
QTEST_MAIN(TestNumericWidgets)
#include "tst_numericwidgets.moc"
