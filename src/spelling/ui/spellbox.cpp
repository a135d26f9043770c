/*
 * Builds the Spell Check dialog and passes the user's choices to two callbacks that the checking
 * command sets. onAction receives the five word buttons, and a double-click on a suggestion as
 * Change, together with the text of the Change to field. onLanguage receives a language the user
 * picks in the combo box. showWord fills the window for one unknown word: its line with the word
 * in bold red, the suggestions, and the Change to field, which then takes the focus. Beyond the
 * word last shown, the dialog keeps no state of the check.
 */
#include "spellbox.h"

#include "controls/fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TSpellBox::TSpellBox(QWidget* parent) : QDialog(parent)
{
    setProperty(HelpContextProperty, 270);
    setWindowTitle(QStringLiteral("Spell Check"));
    Language = new QComboBox(this);
    Context = new QLabel(this);
    // Rich text lets showWord mark the word in bold colour. The Base background and sunken frame
    // make the label look like a text field.
    Context->setTextFormat(Qt::RichText);
    Context->setWordWrap(true);
    Context->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Context->setMinimumHeight(48);
    Context->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Context->setBackgroundRole(QPalette::Base);
    Context->setAutoFillBackground(true);
    ChangeTo = new QLineEdit(this);
    Suggestions = new QListWidget(this);
    CheckProperties = new QCheckBox(QStringLiteral("Check title, keywords and comment"), this);
    IgnoreBtn = new QPushButton(QStringLiteral("&Ignore"), this);
    IgnoreAllBtn = new QPushButton(QStringLiteral("I&gnore All"), this);
    AddBtn = new QPushButton(QStringLiteral("&Add"), this);
    ChangeBtn = new QPushButton(QStringLiteral("&Change"), this);
    // Change is the default button, so pressing Enter applies the text in Change to.
    ChangeBtn->setDefault(true);
    ChangeAllBtn = new QPushButton(QStringLiteral("Change A&ll"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Language:"), this), 0, 0);
    grid->addWidget(Language, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Not in dictionary:"), this), 1, 0, 1, 2);
    grid->addWidget(Context, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Change to:"), this), 3, 0);
    grid->addWidget(ChangeTo, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Suggestions:"), this), 4, 0, 1, 2);
    grid->addWidget(Suggestions, 5, 0, 1, 2);
    grid->addWidget(CheckProperties, 6, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {IgnoreBtn, IgnoreAllBtn, AddBtn, ChangeBtn, ChangeAllBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    setMinimumSize(460, 320);

    // Every word button goes through act, so clicks do nothing while onAction is unset.
    connect(IgnoreBtn, &QPushButton::clicked, this, [this] { act(Ignore); });
    connect(IgnoreAllBtn, &QPushButton::clicked, this, [this] { act(IgnoreAll); });
    connect(AddBtn, &QPushButton::clicked, this, [this] { act(Add); });
    connect(ChangeBtn, &QPushButton::clicked, this, [this] { act(Change); });
    connect(ChangeAllBtn, &QPushButton::clicked, this, [this] { act(ChangeAll); });
    // Cancel only rejects the dialog and sends no action.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Choosing a suggestion copies it into Change to, and act sends that field as the replacement.
    connect(Suggestions, &QListWidget::currentTextChanged, ChangeTo, &QLineEdit::setText);
    connect(Suggestions, &QListWidget::itemDoubleClicked, this, [this] { act(Change); });
    // activated fires only on the user's choice and not on setCurrentIndex, so setLanguages
    // filling the list starts no language change.
    connect(Language, &QComboBox::activated, this, [this](int index) {
        if (onLanguage && index >= 0)
            onLanguage(Language->itemText(index));
    });
}

void TSpellBox::setLanguages(const QStringList& languages, const QString& current)
{
    Language->clear();
    Language->addItems(languages);
    // A current language that is not in the list gives index -1, and no item is chosen.
    Language->setCurrentIndex(int(languages.indexOf(current)));
}

void TSpellBox::showWord(const QString& word, const QString& context, qsizetype start,
                         const QStringList& suggestions)
{
    m_word = word;
    // The marked length is cut to what the line still holds after `start`, so the bold part never
    // runs past the end of the line.
    const qsizetype length = qMin(word.size(), context.size() - start);
    // Each of the three pieces is escaped on its own. Markup characters in the line then show as
    // text, and the bold colour tags wrap only the word.
    Context->setText(context.left(start).toHtmlEscaped() +
                     QStringLiteral("<b><font color=\"#C00000\">") +
                     context.mid(start, length).toHtmlEscaped() + QStringLiteral("</font></b>") +
                     context.mid(start + length).toHtmlEscaped());
    Suggestions->clear();
    Suggestions->addItems(suggestions);
    // The first suggestion is the likely change; without one the word stays.
    if (!suggestions.isEmpty())
        Suggestions->setCurrentRow(0);
    else
        ChangeTo->setText(word);
    // With the focus on the field and its text selected, the user can type over the proposed word
    // at once.
    ChangeTo->setFocus();
    ChangeTo->selectAll();
}

void TSpellBox::act(Action action)
{
    if (onAction)
        onAction(action, ChangeTo->text());
}
