#pragma once

#include "document/markup.h"

#include <QByteArrayList>
#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Prompter;
class TTopicList;

// The link dialog "Special Link": where a hotspot leads (a topic, an anchor,
// a topic of another help file or a macro call), how it looks, and in which
// window it opens.
class TLinkBox : public QDialog
{
    Q_OBJECT
public:
    enum Location { TopicHere, AnchorHere, OtherFile, Macro };

    TLinkBox(Prompter& prompter, QWidget* parent = nullptr);

    // The topics as "ID: Title" items with the one at `selected` chosen, and
    // the project's window names.
    void load(const TTopicList& topics, int selected, const QByteArrayList& windowNames);
    // The choices as they stand, and the link they make (nothing when there
    // is nothing to link to).
    markup::LinkChoices choices() const;
    std::optional<markup::Link> link() const;

    // Shows the controls of the chosen location.
    void locClick();
    // Chooses the other help file.
    void BitBtn1Click();

    QComboBox* appear;
    QComboBox* loc;
    QCheckBox* pop;
    QLabel* topicLabel;
    QComboBox* atopic;
    QLineEdit* topicedit;
    QLabel* windowLabel;
    QComboBox* awindow;
    QLabel* fileLabel;
    QLineEdit* filename;
    QPushButton* BitBtn1;
    QLabel* macroLabel;
    QPlainTextEdit* medit;
    QDialogButtonBox* Buttons;

private:
    Prompter& m_prompter;
};
