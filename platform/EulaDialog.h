#ifndef ULK_EULADIALOG_H
#define ULK_EULADIALOG_H

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;
class QTextBrowser;

namespace ulk {

// The licence agreement: one text per language, chosen in a box; Accept
// ends the dialog accepted, Decline rejected. A read-only dialog only shows
// the text and has a Close button.
class EulaDialog : public QDialog
{
    Q_OBJECT
public:
    EulaDialog(QWidget *parent, bool readOnly);
    ~EulaDialog() override;

    // Adds a text under title; the selected one is shown first.
    void setLicenseFile(const QString &title, const QString &path, bool selected);

    QStringList titles() const { return m_titles; }
    QString currentPath() const;
    QString currentText() const;
    bool isReadOnly() const { return m_readOnly; }

private slots:
    void showLicense(int index);

private:
    bool m_readOnly;
    QStringList m_titles;
    QStringList m_paths;
    QComboBox *m_languages;
    QTextBrowser *m_text;
};

} // namespace ulk

#endif // ULK_EULADIALOG_H
