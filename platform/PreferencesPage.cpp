/*
 * Builds a page's list entry from its virtual getters; the caller owns the item until a list takes
 * it.
 */
#include "platform/PreferencesPage.h"

#include <QListWidgetItem>

namespace ulk {

PreferencesPage::~PreferencesPage() = default;

QListWidgetItem *PreferencesPage::listItem(bool withIcon) const
{
    auto *item = new QListWidgetItem(name());
    item->setToolTip(tooltip());
    if (withIcon)
        item->setIcon(icon());
    return item;
}

} // namespace ulk
