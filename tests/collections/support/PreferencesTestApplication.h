#ifndef PREFERENCESTESTAPPLICATION_H
#define PREFERENCESTESTAPPLICATION_H

// What the preference pages reach in a running program, for tests: the
// framework's application object with its settings file, the engine's
// settings store over it, a translation support whose language folder holds
// a German translation, and a credential store in memory.
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "engine/ZoruvorTypes.h"
#include "platform/CredentialStore.h"
#include "platform/Dialogs.h"
#include "platform/I18NSupport.h"
#include "platform/QtSingleApplication.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace PreferencesTest {

struct Environment
{
    Environment()
        : settings(orq::QtSingleApplication::instance()->settings())
    {
        ZoruvorServices::setSettings(&settings);
        QFile german(languages.filePath(QStringLiteral("zoruvor_de.qm")));
        german.open(QIODevice::WriteOnly);
        german.close();
        translations.setLanguageSupportPath(languages.path());
        translations.setSystemLanguage(QStringLiteral("en"));
        ulk::I18NSupport::registerInstance(&translations);
        auto store = std::make_unique<ulk::MemoryCredentialStore>();
        credentials = store.get();
        ulk::CredentialStore::setInstance(std::move(store));
    }
    ~Environment()
    {
        ulk::CredentialStore::setInstance(nullptr);
        ZoruvorServices::setSettings(nullptr);
    }

    // Forgets every stored preference and password.
    void clear()
    {
        settings.settings()->clear();
        settings.settings()->sync();
        auto store = std::make_unique<ulk::MemoryCredentialStore>();
        credentials = store.get();
        ulk::CredentialStore::setInstance(std::move(store));
    }

    ZoruvorSettings settings;
    QTemporaryDir languages;
    ulk::I18NSupport translations;
    ulk::MemoryCredentialStore *credentials = nullptr;
};

// A message box as it was shown, and the answer it was given.
struct Notice
{
    QString title;
    QString text;
    QString informativeText;
    QMessageBox::StandardButtons buttons;
    QWidget *parent = nullptr;
};

// Answers every message box with button, recording it; other dialogs are
// rejected.
inline ulk::Dialogs::ExecFunction answerWith(
    QList<Notice> *notices, QMessageBox::StandardButton button)
{
    return [notices, button](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box)
            return int(QDialog::Rejected);
        notices->append({box->windowTitle(), box->text(), box->informativeText(),
            box->standardButtons(), box->parentWidget()});
        return int(button);
    };
}

// An address where nothing listens: a login check there fails at once.
inline QUrl closedEndpoint()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/coppermine/api/index.php").arg(port));
}

// The rows of a test run once for each answer to a yes/no question: an
// "answer" column holding the button as int.
inline void addNoYesAnswerRows()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("no") << int(QMessageBox::No);
    QTest::newRow("yes") << int(QMessageBox::Yes);
}

// The framework's application object, named as the program names itself,
// runs the test object's slots.
template<typename Test>
int run(int argc, char **argv)
{
    registerDataStructures();
    orq::QtSingleApplication app(argc, argv);
    app.setOrganizationDomain(QStringLiteral("com.vornik"));
    QCoreApplication::setApplicationName(QStringLiteral("vornik Zoruvor"));
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace PreferencesTest

#endif // PREFERENCESTESTAPPLICATION_H
