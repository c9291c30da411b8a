/*
 * Shows numbered HTML pages from the resources one at a time and stores the startup choice when
 * the dialog ends.
 */
#include "app/TutorialDialog.h"

#include "app/ZoruvorResources.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"

#include "ui_TutorialDialog.h"

#include <QFile>
#include <QUrl>

namespace {
const char *const ShowTutorialKey = "ShowTutorial";
}

TutorialDialog::TutorialDialog(QWidget *parent)
    : StyledDialog(parent)
    , m_ui(std::make_unique<Ui::TutorialDialog>())
{
    initZoruvorResources();
    m_ui->setupUi(this);
    setProperty("styleable", true);
    setModal(true);
    bool showTutorial = false;
    // Without a settings object or a stored value the tutorial counts as off, so the box, which
    // holds the opposite, starts checked.
    if (ZoruvorSettings *settings = ZoruvorServices::settings())
        showTutorial = settings->value(QLatin1String(ShowTutorialKey), false).toBool();
    m_ui->checkStartup->setChecked(!showTutorial);
    loadPage(1);
}

TutorialDialog::~TutorialDialog() = default;

QString TutorialDialog::pagePath(int n)
{
    // Pads the number to two digits: page 3 gives page03.html. The path goes through tr, so a
    // translation can name another folder.
    return tr(":/tutorial/en/page%1.html").arg(n, 2, 10, QLatin1Char('0'));
}

void TutorialDialog::loadPage(int n)
{
    m_currentPage = n;
    m_ui->textBrowser->setSource(QUrl::fromLocalFile(pagePath(n)));
    m_ui->buttonBack->setEnabled(n > 1);
    // The end is found by probing for the next page's file, not from PageCount.
    m_ui->buttonNext->setEnabled(QFile::exists(pagePath(n + 1)));
}

void TutorialDialog::on_buttonNext_clicked()
{
    loadPage(m_currentPage + 1);
}

void TutorialDialog::on_buttonBack_clicked()
{
    loadPage(m_currentPage - 1);
}

void TutorialDialog::done(int result)
{
    // Accepting and rejecting both end here, so the choice is stored either way.
    if (ZoruvorSettings *settings = ZoruvorServices::settings())
        settings->setValue(QLatin1String(ShowTutorialKey), !m_ui->checkStartup->isChecked());
    StyledDialog::done(result);
}
