#pragma once

#include <QByteArrayList>
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

// A list of a contents file's header entries (index files, tabs, links) with
// Add, Remove and Edit; the entry editor is the subclass's. A double-click on
// a row edits it.
class TCntListBox : public QDialog
{
    Q_OBJECT
public:
    TCntListBox(const QString& caption, const QString& label, QWidget* parent = nullptr);

    void setEntries(const QByteArrayList& entries);
    QByteArrayList entries() const;

    void AddBtnClick();
    void EditBtnClick();
    void RemoveBtnClick();

    QLabel* ListLabel;
    QListWidget* ListBox1;
    QPushButton* AddBtn;
    QPushButton* RemoveBtn;
    QPushButton* EditBtn;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    // Edits an entry (empty when adding); the new entry, or nothing when
    // cancelled or when its file part is empty.
    virtual std::optional<QByteArray> editEntry(const QByteArray& entry, bool adding) = 0;
    // Room below the list for a subclass's own controls.
    QVBoxLayout* extraArea() const { return m_extra; }

private:
    QVBoxLayout* m_extra;
};

// An entry of the form first "=" second, trimmed, split for editing; anything
// from the last ";" on is a comment and dropped.
std::pair<QString, QString> splitPairEntry(const QByteArray& entry);
// The entry text without its comment (from the last ";") and trailing blanks.
QByteArray entryWithoutComment(const QByteArray& entry);

// The editor of a "first=second" entry: two labelled edits.
class TPairEdit : public QDialog
{
    Q_OBJECT
public:
    TPairEdit(const QString& caption, const QString& firstLabel, const QString& secondLabel,
              QWidget* parent = nullptr);
    // Runs the dialog on an entry; the entry built from the fields, or nothing
    // when cancelled or the second field is empty.
    std::optional<QByteArray> edit(const QByteArray& entry);

    QLineEdit* xTitle;
    QLineEdit* xFile;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};
