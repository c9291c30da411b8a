// The Zoruvor Type command of a document window: the type dialog run on the
// window's model with the window's own kind of preview view, and its result
// applied as one history step.
#include "app/Application.h"
#include "app/CommandIds.h"
#include "app/ImageView.h"
#include "app/MainWindow.h"
#include "app/ZoruvorMenuBar.h"
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorSettings.h"
#include "engine/ZoruvorTypes.h"
#include "panels/ZoruvorTypeDialog.h"
#include "platform/Dialogs.h"
#include "platform/EulaDialog.h"

#include <QAction>
#include <QRadioButton>
#include <QtTest>

#include "support/WindowTestApplication.h"

#include <memory>

namespace {
using WindowTest::app;
using WindowTest::closeAllWindows;
using WindowTest::openWindow;
using WindowTest::quietNewWindows;
// Triggers the type command of the shared menu bar and checks in the window's model what the
// dialog's answer did to the type, the position and the history. No dialog waits for a user: a
// callback inspects it, clicks the Julia button if the row asks for it and returns the row's
// answer. Type and history length are read before the trigger, so that the outcome can be compared
// with them.
QAction *typeCommand()
{
    return qobject_cast<ZoruvorMenuBar *>(ulk::MenuBar::sharedMenuBar())
        ->action(CommandIds::ZoruvorType);
}

// A position that can be recognised later: after Cancel it must still be current, after OK it must
// be in the history.
Position somewhereElse()
{
    Position position;
    position.center = QPointF(0.25, -0.125);
    position.zoom = 1.5;
    position.angle = 30.0;
    return position;
}
} // namespace

class TestZoruvorTypeCommand : public QObject
{
    Q_OBJECT

private:
private slots:
    void init() { quietNewWindows(); }

    void cleanup() { closeAllWindows(); }

    void dialogResultIsOneHistoryStep_data()
    {
        QTest::addColumn<bool>("chooseJulia");
        QTest::addColumn<int>("answer");
        QTest::newRow("julia, ok") << true << int(QDialog::Accepted);
        QTest::newRow("unchanged, ok") << false << int(QDialog::Accepted);
        QTest::newRow("julia, cancel") << true << int(QDialog::Rejected);
    }

    void dialogResultIsOneHistoryStep()
    {
        QFETCH(bool, chooseJulia);
        QFETCH(int, answer);
        MainWindow *window = openWindow(false);
        QVERIFY(window);
        ZoruvorModel *model = window->model();
        model->setPosition(somewhereElse());
        const ZoruvorType before = model->zoruvorType();
        const int steps = model->backwardList().size();

        bool previewIsAnImageView = false;
        bool parentedToWindow = false;
        // The callback runs inside trigger(), so the local flags it refers to are set when the
        // checks below read them. Both start as false, so the test also fails if no dialog opens.
        ulk::ScopedDialogAnswers answers([&](QDialog *dialog) {
            parentedToWindow
                = qobject_cast<ZoruvorTypeDialog *>(dialog) && dialog->parentWidget() == window;
            auto *view = dialog->findChild<ImageView *>();
            previewIsAnImageView = view && !view->isInteractive()
                && view->parentWidget()->objectName() == QLatin1String("viewContainer");
            if (chooseJulia)
                dialog->findChild<QRadioButton *>(QStringLiteral("radioJulia"))->click();
            return answer;
        });
        typeCommand()->trigger();
        QVERIFY(parentedToWindow);
        QVERIFY(previewIsAnImageView);

        if (answer == QDialog::Rejected) {
            QCOMPARE(model->zoruvorType(), before);
            QCOMPARE(model->position(), somewhereElse());
            QCOMPARE(model->backwardList().size(), steps);
            return;
        }
        ZoruvorType expected = before;
        // Clicking the radio button alone, without picking a point, yields the Julia set at (0.5,
        // 0.5).
        if (chooseJulia) {
            expected.set = ZoruvorType::Julia;
            expected.juliaPoint = QPointF(0.5, 0.5);
        }
        QCOMPARE(model->zoruvorType(), expected);
        QCOMPARE(model->zoruvorType().juliaPoint, expected.juliaPoint);
        // The chosen type comes with its own default framing.
        QCOMPARE(model->position(), ZoruvorUtils::defaultPosition(expected));
        // Type and position change together as a single step. OK with an unchanged type adds a
        // step too, because the position still moves to the default framing.
        QCOMPARE(model->backwardList().size(), steps + 1);
        // The backward list has its newest step first, and that step holds the position from
        // before the dialog.
        QCOMPARE(model->backwardList().first().position, somewhereElse());
        QVERIFY(window->isWindowModified());
    }
};

int main(int argc, char **argv)
{
    return WindowTest::run<TestZoruvorTypeCommand>(argc, argv);
}

#include "tst_zoruvortypecommand.moc"
