/*
 * Builds a modal box whose parts start out empty or hidden and are filled by independent setters,
 * in whatever order. The setters for name, version and years store their value and call
 * updateTexts(), which composes the title and details again from all three. Picture, credits and
 * acknowledgements are handled by their own setters, and the latter two show their widget only if
 * there is something to present. The acknowledgements path is not stored but looked up whenever it
 * is needed.
 */
#include "platform/AboutDialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace ulk {

AboutDialog::AboutDialog(QWidget *parent, Qt::WindowFlags flags, bool frameless)
    : QDialog(parent, flags)
    , m_picture(new QLabel(this))
    , m_title(new QLabel(this))
    , m_details(new QLabel(this))
    , m_credits(new QTextBrowser(this))
    , m_acknowledgementsButton(new QPushButton(tr("Acknowledgements"), this))
{
    setObjectName(QStringLiteral("AboutDialog"));
    // Removes the question mark button that Windows puts in a dialog's title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (frameless)
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setModal(true);

    m_picture->setAlignment(Qt::AlignCenter);
    m_title->setObjectName(QStringLiteral("aboutTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    m_title->setFont(titleFont);
    m_details->setObjectName(QStringLiteral("aboutDetails"));
    m_details->setAlignment(Qt::AlignCenter);
    m_credits->setObjectName(QStringLiteral("aboutCredits"));
    // Links open in the desktop's browser instead of replacing the credits in this widget.
    m_credits->setOpenExternalLinks(true);
    m_credits->setMinimumHeight(140);
    m_credits->hide();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The action role keeps this button from accepting or rejecting, so the box stays open when it
    // is clicked.
    buttons->addButton(m_acknowledgementsButton, QDialogButtonBox::ActionRole);
    m_acknowledgementsButton->hide();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(
        m_acknowledgementsButton, &QPushButton::clicked, this, &AboutDialog::openAcknowledgements);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_picture);
    layout->addWidget(m_title);
    layout->addWidget(m_details);
    // The stretch factor gives extra height to the credits when the box is enlarged.
    layout->addWidget(m_credits, 1);
    layout->addWidget(buttons);
    updateTexts();
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::setFullProductName(const QString &name)
{
    m_name = name;
    // A window title is plain text, so the name goes in as it is, without the escaping that
    // updateTexts() applies.
    setWindowTitle(tr("About %1").arg(name));
    updateTexts();
}

void AboutDialog::setProductVersion(const QString &version)
{
    m_version = version;
    updateTexts();
}

void AboutDialog::setProductPicture(const QIcon &picture)
{
    const QList<QSize> sizes = picture.availableSizes();
    // An icon that reports no sizes is asked for 320 x 200; otherwise the first reported size
    // counts. One wider than 480 shrinks in proportion: 960 x 600 becomes 480 x 300.
    QSize size = sizes.isEmpty() ? QSize(320, 200) : sizes.first();
    if (size.width() > 480)
        size = size.scaled(480, 480, Qt::KeepAspectRatio);
    m_picture->setPixmap(picture.pixmap(size));
}

// The path is stored even if it cannot be opened. An empty or unreadable one clears and hides the
// browser, so credits from an earlier call do not linger.
void AboutDialog::setCreditsPath(const QString &path)
{
    m_creditsPath = path;
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        // Credits are a short compiled-in page; a larger file is not ours.
        const QByteArray html = file.read(256 * 1024);
        m_credits->setHtml(QString::fromUtf8(html));
        m_credits->show();
    } else {
        m_credits->clear();
        m_credits->hide();
    }
}

void AboutDialog::setAcknowledgementsFileName(const QString &fileName)
{
    m_acknowledgements = fileName;
    // Shown only where the document lies next to the program.
    m_acknowledgementsButton->setVisible(!acknowledgementsPath().isEmpty());
}

void AboutDialog::setCopyrightYears(const QString &years)
{
    m_years = years;
    updateTexts();
}

// Tries the program's own folder first, then the shared data folder beside it: for /opt/app/bin
// that is /opt/app/bin/../share/zoruvor. The first regular file wins, and a directory of that name
// does not count.
QString AboutDialog::acknowledgementsPath() const
{
    if (m_acknowledgements.isEmpty())
        return QString();
    const QString programDir = QCoreApplication::applicationDirPath();
    for (const QString &folder : {programDir, programDir + QStringLiteral("/../share/zoruvor")}) {
        const QFileInfo info(QDir(folder).filePath(m_acknowledgements));
        if (info.isFile())
            return info.absoluteFilePath();
    }
    return QString();
}

void AboutDialog::openAcknowledgements()
{
    // Looked up again at the click, because the file may have gone since the button was shown.
    const QString path = acknowledgementsPath();
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void AboutDialog::updateTexts()
{
    m_title->setText(m_name.toHtmlEscaped());
    // A missing version or year adds no entry, so the joined text has no empty line in its place.
    QStringList lines;
    if (!m_version.isEmpty())
        lines << tr("Version %1").arg(m_version.toHtmlEscaped());
    if (!m_years.isEmpty())
        lines
            << tr("Copyright &copy; %1 vornik. All rights reserved.").arg(m_years.toHtmlEscaped());
    m_details->setText(lines.join(QStringLiteral("<br>")));
}

} // namespace ulk
