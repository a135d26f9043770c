#pragma once

#include "contents/contents.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedLayout;

// The entry dialog: the type of a contents entry and its values, the
// controls shown and enabled according to the type.
class TCntItemBox : public QDialog
{
    Q_OBJECT
public:
    // `contexts` are the project topics' context strings, `windows` the
    // project's window names, both for the combo boxes' lists.
    TCntItemBox(const QStringList& contexts, const QStringList& windows, QWidget* parent = nullptr);

    // "Add Contents Item": type Heading, every field empty.
    void startAdd();
    // "Edit Contents Item" for an entry line; the type cannot change.
    void startEdit(const QByteArray& line);

    TEntryKind type() const;
    void setType(TEntryKind kind);
    // The line built from the fields with the given level digits; nothing
    // when the title is empty.
    std::optional<QByteArray> line(QByteArrayView level) const;

    // Labels, shown and enabled controls after the type.
    void RadioTypeClick();

    QGroupBox* RadioType;
    QRadioButton* TypeBtn[4]; // Heading, Topic, Macro, Include
    QLabel* TitleLabel;
    QLineEdit* xTitle;
    QLabel* TopicLabel;
    QComboBox* xTopic;
    QLineEdit* xMacro;
    QLabel* FileLabel;
    QLineEdit* xFile;
    QLabel* WindowLabel;
    QComboBox* xWindow;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    QStackedLayout* m_second; // the topic box or, for a macro, the macro edit
};
