#pragma once

#include <QIcon>
#include <QKeySequence>

class QAction;
class QObject;
class QStatusBar;

// The program's toolbar pictures, by name, from its resources.
QIcon appIcon(const char* name);

// One command's action, shared by its menu item, toolbar button and pop-up
// item: the object name (so tests and the toolbar layout can find it), the
// caption, the hint shown in the status bar, and optionally a picture and a
// shortcut. Triggering it first clears the status bar's hint.
QAction* makeAction(QObject* parent, const char* objectName, const char* caption, const char* hint,
                    const char* iconName = nullptr, const QKeySequence& shortcut = {});

// A command whose window is not there yet: listed where it belongs, disabled,
// never pretending to work.
QAction* makePlaceholder(QObject* parent, const char* objectName, const char* caption,
                         const char* hint, const char* iconName = nullptr,
                         const QKeySequence& shortcut = {});

// Held for the length of a long command: the hourglass cursor and, when a
// status bar is given, the texts shown there. Both come back however the
// command ends.
class BusyCursor
{
public:
    explicit BusyCursor(QStatusBar* bar = nullptr);
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // Shows the text at once, before the long work that follows.
    void show(const QString& text);

private:
    QStatusBar* m_bar;
};
