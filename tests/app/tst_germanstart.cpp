// A start with the interface language set to German shows German menus,
// docks and panels: the translations are built, found and installed.

#include "support/WindowTestApplication.h"

#include "platform/MenuBar.h"

#include <QDir>
#include <QDockWidget>
#include <QMenu>
#include <QTabWidget>

// The tests rely on main() having stored the language before the application started; they do not
// switch it themselves.
class TestGermanStart : public QObject
{
    Q_OBJECT
private slots:
    void menusAreGerman()
    {
        QStringList titles;
        for (QMenu *menu : ulk::MenuBar::sharedMenuBar()->topLevelMenus())
            titles.append(menu->title());
        // Further menus are allowed. On a failure the message lists the titles that were found,
        // which shows whether they stayed English or are missing.
        for (const char *title : {"Datei", "Bearbeiten", "Vorlagen", "Ansicht", "Fenster", "Hilfe"})
            QVERIFY2(titles.contains(QString::fromUtf8(title)), qPrintable(titles.join(", ")));
    }

    void windowIsGerman()
    {
        MainWindow *window = WindowTest::openWindow(false);
        QVERIFY(window);
        QStringList docks;
        for (QDockWidget *dock : window->findChildren<QDockWidget *>())
            docks.append(dock->windowTitle());
        QVERIFY2(docks.contains(QStringLiteral("Eigenschaften")), qPrintable(docks.join(", ")));
        QVERIFY2(docks.contains(QStringLiteral("Julia-Vorschau")), qPrintable(docks.join(", ")));
        QStringList tabs;
        // The tabs of every tab widget in the window go into one list, so the check does not
        // depend on which panel holds them.
        for (QTabWidget *tabWidget : window->findChildren<QTabWidget *>())
            for (int i = 0; i < tabWidget->count(); ++i)
                tabs.append(tabWidget->tabText(i));
        for (const char *tab : {"Parameter", "Farbe", "Bild"})
            QVERIFY2(tabs.contains(QString::fromUtf8(tab)), qPrintable(tabs.join(", ")));
        window->close();
    }
};

int main(int argc, char **argv)
{
    // The interface language as the preferences store it, before the
    // application reads its settings.
    const QString folder = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("vornik");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/vornik Zoruvor.ini"));
    // QSettings writes a group that is really called General as [%General], since plain [General]
    // holds the keys without a group. The key is therefore read as General/UILanguage.
    if (!file.open(QIODevice::WriteOnly) || file.write("[%General]\nUILanguage=de\n") < 0)
        return 1;
    // Closing writes out the buffered text, which must be on disk before the application reads it.
    file.close();
    return WindowTest::run<TestGermanStart>(argc, argv);
}

#include "tst_germanstart.moc"
