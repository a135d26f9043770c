#pragma once

#include "platform/prompter.h"
#include "platform/settingsstore.h"

#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <variant>

// A prompter for tests: each question takes the next scripted answer, which
// must be of the matching kind. A question with no answer left, or of another
// kind, fails the running test and is answered as if cancelled.
class ScriptedPrompter final : public Prompter
{
public:
    enum class Kind { Message, Input, OpenFile, SaveFile, Folder, Font, Color, Beep };

    struct Answer {
        Kind kind;
        // Message: the Button; Input/OpenFile/SaveFile/Folder: the text (nullopt = cancel);
        // Font/Color: the value (nullopt = cancel).
        std::variant<std::monostate, Button, std::optional<QString>, std::optional<QFont>,
                     std::optional<QColor>>
            value;
    };

    // Script helpers, in the order the questions will come.
    ScriptedPrompter& answerMessage(Button b);
    ScriptedPrompter& answerInput(std::optional<QString> text);
    ScriptedPrompter& answerOpenFile(std::optional<QString> path);
    ScriptedPrompter& answerSaveFile(std::optional<QString> path);
    ScriptedPrompter& answerFolder(std::optional<QString> path);
    ScriptedPrompter& answerFont(std::optional<QFont> font);
    ScriptedPrompter& answerColor(std::optional<QColor> color);
    ScriptedPrompter& expectBeep();

    // What was asked, one line per question ("message: Quillory: Save changes to x?",
    // "save: Save Project As...", ...), for the test to check.
    const QStringList& asked() const { return m_asked; }
    // The full parameters of the last file dialog shown.
    const FileDialog& lastFileDialog() const { return m_lastFileDialog; }
    Buttons lastButtons() const { return m_lastButtons; }
    Icon lastIcon() const { return m_lastIcon; }
    bool allAnswered() const { return m_script.empty(); }

    Button message(const QString& text, const QString& caption, Buttons buttons,
                   Icon icon) override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                    const QString& defaultText) override;
    std::optional<QString> openFile(const FileDialog& dialog) override;
    std::optional<QString> saveFile(const FileDialog& dialog) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& initial) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    void beep() override;

private:
    const Answer* next(Kind kind, const QString& question);

    std::deque<Answer> m_script;
    Answer m_current;
    QStringList m_asked;
    FileDialog m_lastFileDialog;
    Buttons m_lastButtons;
    Icon m_lastIcon = Icon::None;
};

// A settings store in a fresh temporary folder, never the user's own settings.
class TempSettings
{
public:
    TempSettings();
    SettingsStore& store() { return *m_store; }
    QString iniPath() const;
    // Drops the store and opens the same file again, as a new run would.
    void reopen();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QtSettingsStore> m_store;
};
