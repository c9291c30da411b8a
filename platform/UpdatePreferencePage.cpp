/*
 * Shows the running version, a check box for the update check at start and a button that checks at
 * once. The check box is only a working copy: init() loads it from the application's settings and
 * apply() writes it back under the same key, so a change that is not applied is lost. The button
 * goes straight to the application and depends on neither.
 */
#include "platform/UpdatePreferencePage.h"

#include "platform/QtSingleApplication.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace ulk {

const char *const UpdatePreferencePage::CheckAtStartKey = "framework/checkForUpdatesAtStart";

namespace {
// Null when there is no application object; init() then leaves the box as it is and apply() writes
// nothing.
QSettings *store()
{
    auto *app = orq::QtSingleApplication::instance();
    return app ? app->settings() : nullptr;
}
} // namespace

UpdatePreferencePage::UpdatePreferencePage(QWidget *parent)
    : QWidget(parent)
    , m_checkAtStart(new QCheckBox(tr("Check for updates when the program starts"), this))
{
    setObjectName(QStringLiteral("UpdatePreferencePage"));
    m_checkAtStart->setObjectName(QStringLiteral("checkAtStart"));
    auto *version = new QLabel(
        tr("You are using version %1.").arg(QCoreApplication::applicationVersion()), this);
    auto *now = new QPushButton(tr("Check Now"), this);
    now->setObjectName(QStringLiteral("checkNowButton"));
    connect(now, &QPushButton::clicked, this, &UpdatePreferencePage::checkNow);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(version);
    layout->addWidget(m_checkAtStart);
    layout->addWidget(now, 0, Qt::AlignLeft);
    layout->addStretch(1);
}

UpdatePreferencePage::~UpdatePreferencePage() = default;

QString UpdatePreferencePage::name() const
{
    return tr("Updates");
}

QString UpdatePreferencePage::tooltip() const
{
    return tr("Software Update");
}

QIcon UpdatePreferencePage::icon() const
{
    return QIcon(QStringLiteral(":/preferences/update.png"));
}

// Must run before apply(): the box starts unchecked, and applying it unloaded would overwrite a
// saved choice. A key that was never written reads as false.
void UpdatePreferencePage::init()
{
    if (QSettings *settings = store())
        m_checkAtStart->setChecked(settings->value(QLatin1String(CheckAtStartKey), false).toBool());
}

bool UpdatePreferencePage::apply()
{
    if (QSettings *settings = store())
        settings->setValue(QLatin1String(CheckAtStartKey), m_checkAtStart->isChecked());
    return true;
}

void UpdatePreferencePage::checkNow()
{
    if (auto *app = orq::QtSingleApplication::instance())
        app->checkForUpdates();
}

} // namespace ulk
