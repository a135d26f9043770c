#pragma once

#include "editing/findreplace.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The search window: one for the program's life, not modal, above the main
// window; its entries stay between uses. Each button closes it and then
// asks for its command, so the result shows in the editor.
class Tsearchbox : public QDialog
{
    Q_OBJECT
public:
    explicit Tsearchbox(QWidget* parent = nullptr);

    // Shows the window with the focus in "Find what:", which receives the
    // selected text when it is empty.
    void Execute(const QString& selectedText);

    // The entries as the engine takes them.
    findreplace::Query query() const;

    QLineEdit* find;
    QLineEdit* replace;
    QPushButton* FindBtn;
    QPushButton* ReplaceBtn;
    QPushButton* ReplaceAllBtn;
    QPushButton* CancelBtn;
    QCheckBox* matchcase;
    QCheckBox* wholeword;
    QCheckBox* all;

Q_SIGNALS:
    void FindRequested();
    void ReplaceRequested();
    void ReplaceAllRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void allClick(bool checked);

    bool m_placed = false;
};
