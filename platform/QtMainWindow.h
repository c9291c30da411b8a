#ifndef ORQ_QTMAINWINDOW_H
#define ORQ_QTMAINWINDOW_H

#include <QMainWindow>

class QAction;

namespace orq {

// A document window of the single-instance application: it registers with
// the application, shows the shared menu bar's menus in a menu bar of its
// own and is deleted when it closes.
class QtMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit QtMainWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QtMainWindow() override;

    // The document's path ("untitled" for a document never saved). The
    // title follows it: the window file path alone shows nothing on X11.
    void setWindowFilePath(const QString &path);
    // "name[*] \u2014 application", the modified mark at the placeholder.
    static QString titleForPath(const QString &path);

    // Raises and activates the window in the state it has: a minimised one
    // is restored, a maximised or full-screen one stays so.
    void bringToFront();

    // Runs the menu command actionId; action is the shared menu bar's
    // action of that id. The application object hands every command of the
    // shared menu bar to the active main window here. This window runs none.
    virtual void dispatchAction(int actionId, QAction *action);

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void attachMenuBar();
};

} // namespace orq

#endif // ORQ_QTMAINWINDOW_H
