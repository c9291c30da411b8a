/*
 * Loads the program's translation after the base class's and removes it again on destruction.
 */
#include "app/I18N.h"

#include <QCoreApplication>

I18N::I18N() = default;

I18N::~I18N()
{
    QCoreApplication::removeTranslator(&m_translator);
}

bool I18N::installTranslations(const QString &code)
{
    const bool installed = ulk::I18NSupport::installTranslations(code);
    if (!installed || code.isEmpty())
        return installed;
    // Removed before the reload, so that a failed load leaves this translator uninstalled.
    QCoreApplication::removeTranslator(&m_translator);
    if (!m_translator.load(QStringLiteral("zoruvor_") + code, languageSupportPath()))
        return false;
    QCoreApplication::installTranslator(&m_translator);
    return true;
}
