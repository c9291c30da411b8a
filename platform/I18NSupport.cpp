/*
 * Picks the interface language, installs Qt's own translation for it and finds out which languages
 * can be offered. init() passes the result of systemLanguage() to the virtual
 * installTranslations(), so an override is reached too. The offered languages come from the file
 * names in languageSupportPath(), read afresh at each call. The registered instance is a plain
 * pointer that the destructor clears.
 */
#include "platform/I18NSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

namespace ulk {

namespace {
I18NSupport *s_instance = nullptr;
}

I18NSupport::I18NSupport() = default;

I18NSupport::~I18NSupport()
{
    if (m_qtTranslator)
        QCoreApplication::removeTranslator(m_qtTranslator.get());
    if (s_instance == this)
        s_instance = nullptr;
}

void I18NSupport::registerInstance(I18NSupport *support)
{
    s_instance = support;
}

I18NSupport *I18NSupport::instance()
{
    return s_instance;
}

void I18NSupport::init()
{
    installTranslations(systemLanguage());
}

QString I18NSupport::systemLanguage() const
{
    if (!m_language.isEmpty())
        return m_language;
    const QString name = QLocale::system().name(); // "de_DE", or "C"
    // "de_DE" gives "de". "C" gives "c", which is too short for a language code, so English is
    // used.
    const QString code = name.section(QLatin1Char('_'), 0, 0).toLower();
    return isValidLanguageCode(code) ? code : QStringLiteral("en");
}

void I18NSupport::setSystemLanguage(const QString &code)
{
    // Only stores the code, unchecked; installed translations stay as they are until init() or
    // installTranslations() runs. An empty code brings back the system's language.
    m_language = code.trimmed();
}

bool I18NSupport::isValidLanguageCode(const QString &code)
{
    // The code becomes part of a file name: letters only, with an optional
    // region, so that it cannot point elsewhere.
    static const QRegularExpression pattern(QStringLiteral("^[a-z]{2,3}(_[A-Za-z]{2})?$"));
    // "de" and "pt_BR" match; "../x" does not.
    return pattern.match(code).hasMatch();
}

bool I18NSupport::installTranslations(const QString &code)
{
    // The old translator goes first, so a refused code also leaves Qt's texts untranslated.
    if (m_qtTranslator) {
        QCoreApplication::removeTranslator(m_qtTranslator.get());
        m_qtTranslator.reset();
    }
    if (code.isEmpty())
        return true;
    if (!isValidLanguageCode(code))
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QStringLiteral("qtbase_") + code,
            QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        // The application keeps only a pointer to the translator, so the member must hold it for
        // as long as it is installed.
        m_qtTranslator = std::move(translator);
    }
    return true;
}

void I18NSupport::setLanguageSupportPath(const QString &path)
{
    m_languageSupportPath = path;
}

QString I18NSupport::languageSupportPath() const
{
    if (!m_languageSupportPath.isEmpty())
        return QDir::cleanPath(m_languageSupportPath);
    const QString programDir = QCoreApplication::applicationDirPath();
    const QStringList candidates = {programDir + QStringLiteral("/translations"),
        programDir + QStringLiteral("/../share/zoruvor/translations")};
    for (const QString &candidate : candidates) {
        if (QDir(candidate).exists())
            return QDir::cleanPath(candidate);
    }
    // With neither folder present the first candidate is still returned; listing it then finds no
    // files, and only English is offered.
    return QDir::cleanPath(candidates.first());
}

QString I18NSupport::languageName(const QString &code)
{
    if (code == QLatin1String("en"))
        return QStringLiteral("English");
    if (code == QLatin1String("de"))
        return QStringLiteral("Deutsch");
    const QLocale locale(code);
    const QString native = locale.nativeLanguageName();
    return native.isEmpty() ? code : native;
}

QStringList I18NSupport::supportedLanguages() const
{
    // English is built in; every other language needs its translation.
    QStringList codes = {QStringLiteral("en")};
    const QDir folder(languageSupportPath());
    const QStringList files
        = folder.entryList({QStringLiteral("zoruvor_*.qm")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        // Cuts off the 8 characters of "zoruvor_" and the 3 of ".qm": "zoruvor_de.qm" has 13, so
        // mid(8, 2) gives "de".
        const QString code = file.mid(8, file.size() - 8 - 3);
        if (isValidLanguageCode(code) && !codes.contains(code))
            codes.append(code);
    }
    return codes;
}

void I18NSupport::populateSupportedLanguageComboBox(QComboBox *box) const
{
    if (!box)
        return;
    box->clear();
    for (const QString &code : supportedLanguages())
        box->addItem(languageName(code), code);
}

} // namespace ulk
