#ifndef ULK_HELPCONFIG_H
#define ULK_HELPCONFIG_H

#include <QSettings>
#include <QString>

namespace ulk {

// What the help viewer needs: where the settings live, its title, and the
// online help's base address with the index page below it.
class HelpConfig
{
public:
    HelpConfig() = default;
    HelpConfig(const QString &settingsFileName, QSettings::Format settingsFormat,
        const QString &title, const QString &baseUrl, const QString &indexPage, bool localOnly);

    QString settingsFileName;
    QSettings::Format settingsFormat = QSettings::NativeFormat;
    QString title;
    QString baseUrl;
    QString indexPage;
    // True keeps the viewer from going online (there is no local help).
    bool localOnly = false;
};

} // namespace ulk

#endif // ULK_HELPCONFIG_H
