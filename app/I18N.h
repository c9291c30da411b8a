#ifndef I18N_H
#define I18N_H

#include "platform/I18NSupport.h"

#include <QTranslator>

// The program's translation support: after the framework's translations,
// the program's own from "zoruvor_<code>" in the language folder.
class I18N : public ulk::I18NSupport
{
public:
    I18N();
    ~I18N() override;

    bool installTranslations(const QString &code) override;

private:
    QTranslator m_translator;
};

#endif // I18N_H
