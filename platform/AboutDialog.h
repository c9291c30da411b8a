#ifndef ULK_ABOUTDIALOG_H
#define ULK_ABOUTDIALOG_H

#include <QDialog>
#include <QIcon>

class QLabel;
class QPushButton;
class QTextBrowser;

namespace ulk {

// The About box: picture, product name and version, copyright, credits and
// a button that opens the acknowledgements document next to the program.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    // A frameless box shows no window frame.
    AboutDialog(QWidget *parent, Qt::WindowFlags flags, bool frameless);
    ~AboutDialog() override;

    void setFullProductName(const QString &name);
    void setProductVersion(const QString &version);
    void setProductPicture(const QIcon &picture);
    void setCreditsPath(const QString &path);
    void setAcknowledgementsFileName(const QString &fileName);
    void setCopyrightYears(const QString &years);

    QString fullProductName() const { return m_name; }
    QString productVersion() const { return m_version; }
    QString creditsPath() const { return m_creditsPath; }
    QString acknowledgementsFileName() const { return m_acknowledgements; }
    QString copyrightYears() const { return m_years; }
    // The acknowledgements document's full path, empty when it is missing.
    QString acknowledgementsPath() const;

private slots:
    void openAcknowledgements();

private:
    void updateTexts();

    QString m_name;
    QString m_version;
    QString m_creditsPath;
    QString m_acknowledgements;
    QString m_years;
    QLabel *m_picture;
    QLabel *m_title;
    QLabel *m_details;
    QTextBrowser *m_credits;
    QPushButton *m_acknowledgementsButton;
};

} // namespace ulk

#endif // ULK_ABOUTDIALOG_H
