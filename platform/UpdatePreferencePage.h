#ifndef ULK_UPDATEPREFERENCEPAGE_H
#define ULK_UPDATEPREFERENCEPAGE_H

#include "platform/PreferencesPage.h"

#include <QWidget>

class QCheckBox;

namespace ulk {

// The framework's ready-made "Updates" page: whether to look for a new
// version at start, and a button that looks now.
class UpdatePreferencePage : public QWidget, public PreferencesPage
{
    Q_OBJECT
public:
    static const char *const CheckAtStartKey;

    explicit UpdatePreferencePage(QWidget *parent);
    ~UpdatePreferencePage() override;

    QString name() const override;
    QString tooltip() const override;
    QIcon icon() const override;
    void init() override;
    bool apply() override;

private slots:
    void checkNow();

private:
    QCheckBox *m_checkAtStart;
};

} // namespace ulk

#endif // ULK_UPDATEPREFERENCEPAGE_H
