#ifndef PREFGENERAL_H
#define PREFGENERAL_H

#include "platform/PreferencesPage.h"

#include <QWidget>

#include <memory>

class Ui_PrefGeneral;

// The General page: the interface language and whether closing a window
// with unsaved changes asks first.
class PrefGeneral : public QWidget, public ulk::PreferencesPage
{
    Q_OBJECT

public:
    explicit PrefGeneral(QWidget *parent);
    ~PrefGeneral() override;

    QString name() const override;
    QString tooltip() const override;
    QIcon icon() const override;
    void init() override;
    // Stores the language and the question; a language other than the
    // running one brings a restart notice. Always true.
    bool apply() override;

private:
    void showRestartNotice();

    std::unique_ptr<Ui_PrefGeneral> m_ui;
};

#endif // PREFGENERAL_H
