/*
 * Fills a HelpConfig from its arguments in one step; nothing is checked here, so an empty baseUrl
 * is accepted.
 */
#include "platform/HelpConfig.h"

namespace ulk {

HelpConfig::HelpConfig(const QString &settingsFileName, QSettings::Format settingsFormat,
    const QString &title, const QString &baseUrl, const QString &indexPage, bool localOnly)
    : settingsFileName(settingsFileName)
    , settingsFormat(settingsFormat)
    , title(title)
    , baseUrl(baseUrl)
    , indexPage(indexPage)
    , localOnly(localOnly)
{ }

} // namespace ulk
