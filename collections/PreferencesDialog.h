#ifndef PREFERENCESDIALOG_H
#define PREFERENCESDIALOG_H

#include "platform/CustomStyledDialog.h"

#include <QList>
#include <QSize>

#include <memory>

class QListWidgetItem;
class Ui_PreferencesDialog;

namespace ulk {
class PreferencesPage;
}

// The preferences: a list of pages (General, Appearance, Accounts, Updates)
// beside the page shown. OK applies the pages in order and closes unless
// one refuses; Apply applies every page and stays open. Built anew for each
// request and run modally by the application object.
class PreferencesDialog : public ulk::CustomStyledDialog
{
    Q_OBJECT

public:
    enum Page { GeneralPage, AppearancePage, AccountsPage, UpdatesPage };

    explicit PreferencesDialog(QWidget *parent);
    ~PreferencesDialog() override;

    // Shows the page of that row; a row out of range keeps the current one.
    void setPage(int page);
    int currentPage() const;
    int pageCount() const { return m_pages.size(); }
    // The page widget of a row (owned by the dialog), null out of range.
    QWidget *pageWidget(int row) const;

signals:
    // After Apply (false), and after Factory Reset (true): true asks for the
    // default colour settings, false for the default background colour and
    // image size.
    void notifySettingsApplied(bool updateColorSettings);

private slots:
    void on_listView_currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void on_okButton_clicked();
    void on_applyButton_clicked();
    void on_cancelButton_clicked();

private:
    struct PageEntry
    {
        QWidget *widget;
        ulk::PreferencesPage *page;
    };

    // Initialises the page (a child of this dialog) and lists it under the
    // given name, tooltip and icon.
    void addPage(QWidget *widget, ulk::PreferencesPage *page, const QString &name,
        const QString &tooltip, const QIcon &icon);

    std::unique_ptr<Ui_PreferencesDialog> m_ui;
    QList<PageEntry> m_pages;
    QSize m_formSize;
};

#endif // PREFERENCESDIALOG_H
