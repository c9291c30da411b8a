#ifndef ULK_HELP_H
#define ULK_HELP_H

#include "platform/HelpConfig.h"

#include <QUrl>

namespace ulk {

// The help viewer: the online help, opened in the system browser.
class Help
{
public:
    static Help *instance();

    void init(const HelpConfig &config);
    const HelpConfig &config() const { return m_config; }

    // Opens page (the index page when empty) with an optional anchor.
    // Returns false when there is nothing to open or the browser refused.
    bool open(const QString &page, const QString &anchor);

    // The address open() would show.
    QUrl urlFor(const QString &page, const QString &anchor) const;

private:
    Help() = default;
    HelpConfig m_config;
};

} // namespace ulk

#endif // ULK_HELP_H
