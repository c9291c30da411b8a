#ifndef RENAMEDIALOG_H
#define RENAMEDIALOG_H

#include "platform/CustomStyledDialog.h"

#include <QString>
#include <QStringList>

#include <memory>

class Ui_RenameDialog;

// Asks for a new name of a bookmark or of a colour preset. The caller passes
// every name of its collection (the item's current one included) as the
// existing names; accepting one of them asks first whether to overwrite it,
// so an unchanged name asks too. The caller does the renaming itself with
// name() once exec() returns Accepted.
class RenameDialog : public ulk::CustomStyledDialog
{
    Q_OBJECT

public:
    enum Mode { PresetMode = 0, BookmarkMode = 1 };
    Q_ENUM(Mode)

    // The longest name the field takes.
    static constexpr int MaxNameLength = 60;

    explicit RenameDialog(QWidget *parent = nullptr);
    ~RenameDialog() override;

    // Sets the window title: "Rename Bookmark" or "Rename Preset".
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    // Cut to MaxNameLength characters, as the field takes them.
    void setName(const QString &name);
    void setExistingNames(const QStringList &names);
    QStringList existingNames() const { return m_existingNames; }
    // The text of the field as typed (not trimmed).
    QString name() const;

public slots:
    void accept() override;

private slots:
    void on_lineEdit_textChanged(const QString &text);

private:
    std::unique_ptr<Ui_RenameDialog> m_ui;
    Mode m_mode = BookmarkMode;
    QStringList m_existingNames;
};

#endif // RENAMEDIALOG_H
