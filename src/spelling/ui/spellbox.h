#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The spelling check window "Spell Check": the unknown word in its context,
// the suggestions, the word to change it to, and the buttons. The command
// that runs the check answers each button through onAction, showing the next
// word or closing the window.
class TSpellBox : public QDialog
{
    Q_OBJECT
public:
    enum Action { Change, ChangeAll, Ignore, IgnoreAll, Add };

    explicit TSpellBox(QWidget* parent = nullptr);

    // The installed languages, the current one chosen.
    void setLanguages(const QStringList& languages, const QString& current);
    // An unknown word: `context` is its line, the word at `start` in it.
    void showWord(const QString& word, const QString& context, qsizetype start,
                  const QStringList& suggestions);
    QString word() const { return m_word; }

    std::function<void(Action action, const QString& replacement)> onAction;
    std::function<void(const QString& language)> onLanguage;

    QComboBox* Language;
    QLabel* Context;
    QLineEdit* ChangeTo;
    QListWidget* Suggestions;
    QCheckBox* CheckProperties;
    QPushButton* IgnoreBtn;
    QPushButton* IgnoreAllBtn;
    QPushButton* AddBtn;
    QPushButton* ChangeBtn;
    QPushButton* ChangeAllBtn;
    QPushButton* CancelBtn;

private:
    void act(Action action);

    QString m_word;
};
