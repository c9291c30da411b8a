/*
 * Builds the licence dialog and shows the text of the chosen language. Titles, paths and box
 * entries are appended together, so one index means the same text in all three. A change of the
 * box's index leads to showLicense(), which reads the file anew each time. The dialog result comes
 * from the buttons alone.
 */
#include "platform/EulaDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace ulk {

EulaDialog::EulaDialog(QWidget *parent, bool readOnly)
    : QDialog(parent)
    , m_readOnly(readOnly)
    , m_languages(new QComboBox(this))
    , m_text(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("EulaDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("License Agreement"));
    setModal(true);
    resize(620, 520);

    m_languages->setObjectName(QStringLiteral("languageBox"));
    m_text->setObjectName(QStringLiteral("licenseText"));
    // Links open in the system's browser instead of replacing the licence text.
    m_text->setOpenExternalLinks(true);

    auto *intro = new QLabel(readOnly
            ? tr("The license agreement of %1.").arg(QCoreApplication::applicationName())
            : tr("Please read the license agreement of %1. To use the program, you "
                 "have to accept it.")
                  .arg(QCoreApplication::applicationName()),
        this);
    intro->setWordWrap(true);

    auto *languageRow = new QHBoxLayout;
    languageRow->addWidget(new QLabel(tr("Language:"), this));
    languageRow->addWidget(m_languages);
    languageRow->addStretch(1);

    // The roles only place the buttons as the platform expects; the result comes from the
    // clicked() connections made on each button.
    auto *buttons = new QDialogButtonBox(this);
    if (readOnly) {
        QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
        close->setObjectName(QStringLiteral("closeButton"));
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
    } else {
        QPushButton *decline = buttons->addButton(tr("Decline"), QDialogButtonBox::RejectRole);
        decline->setObjectName(QStringLiteral("declineButton"));
        QPushButton *accept = buttons->addButton(tr("Accept"), QDialogButtonBox::AcceptRole);
        accept->setObjectName(QStringLiteral("acceptButton"));
        // Pressing Enter accepts, unless another button has the focus.
        accept->setDefault(true);
        connect(decline, &QPushButton::clicked, this, &QDialog::reject);
        connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(languageRow);
    // Stretch 1 gives the text the extra height when the dialog grows.
    layout->addWidget(m_text, 1);
    layout->addWidget(buttons);

    // QOverload picks the int version, as the signal also has one with a QString.
    connect(m_languages, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &EulaDialog::showLicense);
}

EulaDialog::~EulaDialog() = default;

void EulaDialog::setLicenseFile(const QString &title, const QString &path, bool selected)
{
    // The path must be in the list before addItem(): the first entry of an empty box becomes
    // current at once, and showLicense(0) then looks it up.
    m_titles.append(title);
    m_paths.append(path);
    m_languages->addItem(title, path);
    // Moves to the entry just added. If several are added as selected, the last one wins.
    if (selected || m_languages->count() == 1)
        m_languages->setCurrentIndex(m_languages->count() - 1);
}

QString EulaDialog::currentPath() const
{
    // The path travels as the entry's data; with no entry the result is empty.
    return m_languages->currentData().toString();
}

QString EulaDialog::currentText() const
{
    return m_text->toPlainText();
}

void EulaDialog::showLicense(int index)
{
    // The index is -1 when the box has no current entry.
    if (index < 0 || index >= m_paths.size()) {
        m_text->clear();
        return;
    }
    QFile file(m_paths.at(index));
    // The message takes the place of the licence, so currentText() returns it too.
    if (!file.open(QIODevice::ReadOnly)) {
        m_text->setPlainText(tr("The license text could not be read."));
        return;
    }
    // Reads at most 1024 * 1024 = 1048576 bytes, which bounds the memory used; the content is
    // taken as UTF-8 HTML.
    m_text->setHtml(QString::fromUtf8(file.read(1024 * 1024)));
}

} // namespace ulk
