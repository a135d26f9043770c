/*
 * Implements the scripted Prompter used by tests, together with a settings store kept in a
 * temporary folder. The builder methods append typed Answers to a first-in, first-out script. Each
 * Prompter override records its question as a "kind: text" line, then takes the next answer
 * through next, which fails the running test on an empty script or a kind mismatch and returns
 * null, so the override falls back to a cancel-like result. TempSettings keeps an INI-backed store
 * in its own folder and can reopen it, as a new run of the program would.
 */
#include "scriptedprompter.h"

#include <QTest>

namespace
{
// Gives the short label that starts each recorded question and the mismatch message; the switch
// covers every Kind, and "?" is reached only for a value outside the enum.
const char* kindName(ScriptedPrompter::Kind k)
{
    switch (k) {
    case ScriptedPrompter::Kind::Message:
        return "message";
    case ScriptedPrompter::Kind::Input:
        return "input";
    case ScriptedPrompter::Kind::OpenFile:
        return "open";
    case ScriptedPrompter::Kind::SaveFile:
        return "save";
    case ScriptedPrompter::Kind::Folder:
        return "folder";
    case ScriptedPrompter::Kind::Font:
        return "font";
    case ScriptedPrompter::Kind::Color:
        return "color";
    case ScriptedPrompter::Kind::Beep:
        return "beep";
    }
    return "?";
}
} // namespace

ScriptedPrompter& ScriptedPrompter::answerMessage(Button b)
{
    // Each builder appends to the back of the script and returns *this, so calls chain in the
    // order the questions will come.
    m_script.push_back({Kind::Message, b});
    return *this;
}
ScriptedPrompter& ScriptedPrompter::answerInput(std::optional<QString> text)
{
    m_script.push_back({Kind::Input, std::move(text)});
    return *this;
}
ScriptedPrompter& ScriptedPrompter::answerOpenFile(std::optional<QString> path)
{
    m_script.push_back({Kind::OpenFile, std::move(path)});
    return *this;
}
ScriptedPrompter& ScriptedPrompter::answerSaveFile(std::optional<QString> path)
{
    m_script.push_back({Kind::SaveFile, std::move(path)});
    return *this;
}
ScriptedPrompter& ScriptedPrompter::answerFolder(std::optional<QString> path)
{
    m_script.push_back({Kind::Folder, std::move(path)});
    return *this;
}
ScriptedPrompter& ScriptedPrompter::answerFont(std::optional<QFont> font)
{
    m_script.push_back({Kind::Font, std::move(font)});
    return *this;
}
ScriptedPrompter& ScriptedPrompter::answerColor(std::optional<QColor> color)
{
    m_script.push_back({Kind::Color, std::move(color)});
    return *this;
}
ScriptedPrompter& ScriptedPrompter::expectBeep()
{
    // A beep carries no answer value, so the variant holds monostate.
    m_script.push_back({Kind::Beep, std::monostate()});
    return *this;
}

// The question is recorded before anything can fail, so asked() lists unexpected questions too.
// The answer is popped even when its kind is wrong, so one mismatch uses up one scripted answer
// and later questions meet the answers after it.
const ScriptedPrompter::Answer* ScriptedPrompter::next(Kind kind, const QString& question)
{
    const QString line = QString::fromLatin1(kindName(kind)) + QStringLiteral(": ") + question;
    m_asked << line;
    if (m_script.empty()) {
        // qFail marks the current test as failed but does not leave the caller, which still needs
        // a value; hence the nullptr.
        QTest::qFail(qPrintable(QStringLiteral("unexpected question: ") + line), __FILE__,
                     __LINE__);
        return nullptr;
    }
    // The answer is copied into m_current so the returned pointer stays valid after pop_front; the
    // next question overwrites it.
    m_current = m_script.front();
    m_script.pop_front();
    if (m_current.kind != kind) {
        QTest::qFail(qPrintable(QStringLiteral("expected a ") +
                                QString::fromLatin1(kindName(m_current.kind)) +
                                QStringLiteral(" question, got ") + line),
                     __FILE__, __LINE__);
        return nullptr;
    }
    return &m_current;
}

Prompter::Button ScriptedPrompter::message(const QString& text, const QString& caption,
                                           Buttons buttons, Icon icon)
{
    // Buttons and icon are stored before asking, so a test can check them even when the script
    // runs out.
    m_lastButtons = buttons;
    m_lastIcon = icon;
    const Answer* a = next(Kind::Message, caption + QStringLiteral(": ") + text);
    if (!a)
        return buttons & Cancel ? Cancel : (buttons & No ? No : Ok);
    // answerMessage always stores a Button with a Message answer, and next has checked the kind,
    // so this get matches the variant.
    return std::get<Button>(a->value);
}

std::optional<QString> ScriptedPrompter::inputBox(const QString& caption, const QString& prompt,
                                                  const QString& defaultText)
{
    const Answer* a = next(Kind::Input, caption + QStringLiteral(": ") + prompt +
                                            QStringLiteral(" [") + defaultText + QLatin1Char(']'));
    // A null answer becomes nullopt, the same result as a scripted cancel.
    return a ? std::get<std::optional<QString>>(a->value) : std::nullopt;
}

std::optional<QString> ScriptedPrompter::openFile(const FileDialog& dialog)
{
    m_lastFileDialog = dialog;
    const Answer* a = next(Kind::OpenFile, dialog.title);
    return a ? std::get<std::optional<QString>>(a->value) : std::nullopt;
}

std::optional<QString> ScriptedPrompter::saveFile(const FileDialog& dialog)
{
    m_lastFileDialog = dialog;
    const Answer* a = next(Kind::SaveFile, dialog.title);
    return a ? std::get<std::optional<QString>>(a->value) : std::nullopt;
}

std::optional<QString> ScriptedPrompter::chooseFolder(const QString& title, const QString&)
{
    const Answer* a = next(Kind::Folder, title);
    return a ? std::get<std::optional<QString>>(a->value) : std::nullopt;
}

std::optional<QFont> ScriptedPrompter::chooseFont(const QFont& initial)
{
    // Font and colour questions are recorded by the initial family or colour name, the only text a
    // test can check for them.
    const Answer* a = next(Kind::Font, initial.family());
    return a ? std::get<std::optional<QFont>>(a->value) : std::nullopt;
}

std::optional<QColor> ScriptedPrompter::chooseColor(const QColor& initial)
{
    const Answer* a = next(Kind::Color, initial.name());
    return a ? std::get<std::optional<QColor>>(a->value) : std::nullopt;
}

void ScriptedPrompter::beep()
{
    // A beep returns nothing; only the record and the kind check take place.
    next(Kind::Beep, QString());
}

// m_dir is declared before m_store, so the temporary folder exists when iniPath is used in this
// initializer.
TempSettings::TempSettings() : m_store(std::make_unique<QtSettingsStore>(iniPath())) {}

QString TempSettings::iniPath() const
{
    return m_dir.filePath(QStringLiteral("settings.ini"));
}

void TempSettings::reopen()
{
    // sync writes pending values to the INI file before the store is replaced, so the new store
    // reads what the old one held.
    m_store->sync();
    m_store = std::make_unique<QtSettingsStore>(iniPath());
}
