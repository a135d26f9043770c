#pragma once

#include "platform/prompter.h"

class QWidget;

// Prompter on Qt's standard dialogs, parented to the given window.
class QtPrompter final : public Prompter
{
public:
    explicit QtPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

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

    // "Description|*.a;*.b|Other|*.c" -> "Description (*.a *.b);;Other (*.c)";
    // a description that already names its patterns keeps them once. Off
    // Windows programs have no ".exe": a filter for programs gains
    // "All files (*)", and "*.*" becomes "*".
    static QString qtFilter(const QString& filter);
    // The entry of a Qt filter a dialog starts on: off Windows, the all-files
    // entry of a filter for programs; otherwise the first.
    static QString initialFilter(const QString& qtFilter);
    // The font the font dialog opens on: the family's own style for the
    // font's weight and slant (the plainest of them, "Book" before
    // "Condensed"), since a family name alone lets the dialog pick any style.
    static QFont dialogFont(const QFont& font);

private:
    QWidget* m_parent;
};
