#ifndef TUTORIALDIALOG_H
#define TUTORIALDIALOG_H

#include "app/StyledDialog.h"

#include <memory>

namespace Ui {
class TutorialDialog;
}

// The quick-start tutorial: eleven compiled-in pages with Back, Next and
// Close, and a box that keeps new windows from opening it.
class TutorialDialog : public StyledDialog
{
    Q_OBJECT
public:
    static constexpr int PageCount = 11;

    explicit TutorialDialog(QWidget *parent);
    ~TutorialDialog() override;

    void loadPage(int n);
    int page() const { return m_currentPage; }
    // The resource path of page n, through translation.
    static QString pagePath(int n);

    void done(int result) override;

private slots:
    void on_buttonNext_clicked();
    void on_buttonBack_clicked();

private:
    std::unique_ptr<Ui::TutorialDialog> m_ui;
    int m_currentPage = 1;
};

#endif // TUTORIALDIALOG_H
