/*
 * Builds a help address from a page and an anchor and hands it to the system browser. Until init()
 * has supplied a base address, urlFor() gives an empty URL and open() returns false.
 */
#include "platform/Help.h"

#include <QDesktopServices>

namespace ulk {

Help *Help::instance()
{
    static Help s_help;
    return &s_help;
}

void Help::init(const HelpConfig &config)
{
    m_config = config;
}

QUrl Help::urlFor(const QString &page, const QString &anchor) const
{
    if (m_config.baseUrl.isEmpty())
        return QUrl();
    QString base = m_config.baseUrl;
    // Without the final slash, resolving "a.html" against "/help" would give "/a.html" instead of
    // "/help/a.html".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QUrl url(base);
    url = url.resolved(QUrl(page.isEmpty() ? m_config.indexPage : page));
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

bool Help::open(const QString &page, const QString &anchor)
{
    if (m_config.localOnly)
        return false;
    const QUrl url = urlFor(page, anchor);
    if (!url.isValid() || url.isEmpty())
        return false;
    // An absolute address in page replaces the base when resolved, so the scheme is checked on the
    // result.
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace ulk
