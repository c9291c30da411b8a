#ifndef ULK_PREFERENCESPAGE_H
#define ULK_PREFERENCESPAGE_H

#include <QIcon>
#include <QString>

class QListWidgetItem;

namespace ulk {

// A page of the preferences dialog, implemented beside QWidget.
class PreferencesPage
{
public:
    virtual ~PreferencesPage();

    virtual QString name() const = 0;
    virtual QString tooltip() const = 0;
    virtual QIcon icon() const = 0;
    // A parentless list item for the dialog's page list: the name, the
    // tool tip and, with withIcon, the icon.
    virtual QListWidgetItem *listItem(bool withIcon) const;
    // Fills the page from the settings.
    virtual void init() = 0;
    // Stores the page; false keeps the dialog open at this page.
    virtual bool apply() = 0;
};

} // namespace ulk

#endif // ULK_PREFERENCESPAGE_H
