#pragma once

#include "platform/apptitle.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

// Every question the program asks the user goes through a Prompter: message
// boxes, the one-line input box, file, folder, font and colour dialogs, and
// the beep. The GUI installs QtPrompter; tests install a scripted one that
// answers in order and fails on a question it did not expect.
//
// File filters are given in the program's own form, "Description|*.ext" pairs
// joined by '|' ("Quillory Projects|*.qlp").
class Prompter
{
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum Button { Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8 };
    Q_DECLARE_FLAGS(Buttons, Button)

    struct FileDialog {
        QString title;
        QString filter;
        QString initialDir;
        QString initialName;    // initial file name (save dialogs)
        QString defaultSuffix;  // added to a name typed without extension
        bool mustExist = false; // open dialogs: the chosen file must exist
        bool confirmOverwrite = false;
        bool keepLinks = false; // open dialogs: a chosen shortcut is returned as itself
        int filterIndex = 0;    // the filter shown first, counted from 0
    };

    virtual ~Prompter() = default;

    // A modal message box; returns the button pressed (Cancel when closed).
    virtual Button message(const QString& text, const QString& caption, Buttons buttons,
                           Icon icon) = 0;
    // The one-line input box; nullopt when cancelled.
    virtual std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                            const QString& defaultText) = 0;
    virtual std::optional<QString> openFile(const FileDialog& dialog) = 0;
    virtual std::optional<QString> saveFile(const FileDialog& dialog) = 0;
    virtual std::optional<QString> chooseFolder(const QString& title, const QString& initial) = 0;
    virtual std::optional<QFont> chooseFont(const QFont& initial) = 0;
    virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;
    virtual void beep() = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Prompter::Buttons)
