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

    // "Description|*.a;*.b|Other|*.c" -> "Description (*.a *.b);;Other (*.c)".
    static QString qtFilter(const QString& filter);

private:
    QWidget* m_parent;
};
