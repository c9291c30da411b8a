#ifndef ULK_I18NSUPPORT_H
#define ULK_I18NSUPPORT_H

#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;
class QTranslator;

namespace ulk {

// The shared translation support: the interface language, Qt's own
// translations, and the language folder next to the program in which the
// program's own translations lie.
class I18NSupport
{
public:
    I18NSupport();
    virtual ~I18NSupport();
    I18NSupport(const I18NSupport &) = delete;
    I18NSupport &operator=(const I18NSupport &) = delete;

    // The shared instance is not owned here; its owner deletes it, and a
    // deleted instance unregisters itself.
    static void registerInstance(I18NSupport *support);
    static I18NSupport *instance();

    // Installs the translations of the interface language.
    void init();

    // The interface language code ("en", "de", ...): the system's language
    // until setSystemLanguage() chose another.
    QString systemLanguage() const;
    void setSystemLanguage(const QString &code);

    // Replaces the installed framework translations by Qt's own ones for
    // code. False when code is not a language code; an empty code or a
    // language without Qt translations installs nothing and succeeds.
    virtual bool installTranslations(const QString &code);

    // The folder of the program's translation files: the one set, else the
    // "translations" folder next to the program (or in its share folder).
    QString languageSupportPath() const;
    void setLanguageSupportPath(const QString &path);

    // The interface languages offered: English, and every language whose
    // program translation ("zoruvor_<code>.qm") lies in the language folder.
    QStringList supportedLanguages() const;
    static QString languageName(const QString &code);
    // Fills box with the supported languages by name; each item carries
    // its code as item data.
    void populateSupportedLanguageComboBox(QComboBox *box) const;

    static bool isValidLanguageCode(const QString &code);

private:
    QString m_language;
    QString m_languageSupportPath;
    std::unique_ptr<QTranslator> m_qtTranslator;
};

} // namespace ulk

#endif // ULK_I18NSUPPORT_H
