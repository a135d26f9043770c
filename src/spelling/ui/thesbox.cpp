/*
 * Builds the Thesaurus dialog on a TThesaurus that the caller owns and keeps alive. lookUp fills
 * Meanings from the thesaurus and keeps each meaning's synonyms in a list, so a meaning's row
 * indexes its synonyms. Choosing a meaning fills Synonyms from that list. Choosing a synonym puts
 * it, without its trailing note, into Replace with, and double-clicking a synonym looks it up in
 * turn. Replace accepts the dialog, and the caller then reads the chosen word from replacement().
 */
#include "thesbox.h"

#include "controls/fields.h"
#include "spelling/thesaurus.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// A synonym without the thesaurus's note on it: "fast (similar term)" is "fast".
QString withoutNote(const QString& synonym)
{
    // A note is a " (" after the first character in a synonym that ends in ")". A synonym without
    // " (", or one that does not end in ")", is kept whole, and so is " (x)", whose " (" is at 0.
    const qsizetype open = synonym.indexOf(QStringLiteral(" ("));
    return open > 0 && synonym.endsWith(QLatin1Char(')')) ? synonym.left(open) : synonym;
}

} // namespace

TThesBox::TThesBox(TThesaurus& thesaurus, QWidget* parent) : QDialog(parent), m_thesaurus(thesaurus)
{
    setProperty(HelpContextProperty, 270);
    setWindowTitle(QStringLiteral("Thesaurus"));
    LookedUp = new QLineEdit(this);
    Meanings = new QListWidget(this);
    Synonyms = new QListWidget(this);
    ReplaceWith = new QLineEdit(this);
    ReplaceBtn = new QPushButton(QStringLiteral("&Replace"), this);
    // Replace is the default button, so Enter accepts the current replacement.
    ReplaceBtn->setDefault(true);
    LookUpBtn = new QPushButton(QStringLiteral("&Look Up"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Looked up:"), this), 0, 0);
    grid->addWidget(LookedUp, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Replace with synonym:"), this), 0, 1);
    grid->addWidget(ReplaceWith, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Meanings:"), this), 2, 0);
    grid->addWidget(Meanings, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("Synonyms:"), this), 2, 1);
    grid->addWidget(Synonyms, 3, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ReplaceBtn);
    buttons->addWidget(LookUpBtn);
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    setMinimumSize(520, 300);

    // Replace only closes the dialog with acceptance; the caller reads replacement() afterwards.
    connect(ReplaceBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(LookUpBtn, &QPushButton::clicked, this, [this] {
        // Look Up on the synonym in the replacement field, as word processors do.
        lookUp(ReplaceWith->text().isEmpty() ? LookedUp->text() : ReplaceWith->text());
    });
    // A new current meaning swaps in its synonyms, and the handler below then sets Replace with
    // from the first of them.
    connect(Meanings, &QListWidget::currentRowChanged, this, &TThesBox::showMeaning);
    connect(Synonyms, &QListWidget::currentTextChanged, this,
            [this](const QString& text) { ReplaceWith->setText(withoutNote(text)); });
    connect(Synonyms, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lookUp(withoutNote(item->text())); });
}

void TThesBox::lookUp(const QString& word)
{
    // Every list and field is cleared first, so a word with no meanings keeps nothing from the
    // previous lookup.
    LookedUp->setText(word);
    Meanings->clear();
    Synonyms->clear();
    m_synonyms.clear();
    ReplaceWith->clear();
    // m_synonyms grows in step with Meanings, so each meaning's row is also its index in
    // m_synonyms.
    for (const ThesaurusMeaning& m : m_thesaurus.lookUp(word)) {
        Meanings->addItem(m.definition);
        m_synonyms << m.synonyms;
    }
    // Setting row 0 fires showMeaning, which fills Synonyms and Replace with. With no meanings, a
    // placeholder row is added that has no entry in m_synonyms.
    if (Meanings->count() > 0)
        Meanings->setCurrentRow(0);
    else
        Meanings->addItem(QStringLiteral("(no meanings found)"));
    // Replace is enabled whenever at least one meaning was found, and disabled when only the
    // placeholder is shown.
    ReplaceBtn->setEnabled(!m_synonyms.isEmpty());
}

void TThesBox::showMeaning(int row)
{
    Synonyms->clear();
    // The placeholder row, and the -1 sent while Meanings is cleared, have no synonyms, so
    // Synonyms stays empty for them.
    if (row < 0 || row >= m_synonyms.size())
        return;
    // The first entry repeats the meaning itself; every one is a choice.
    Synonyms->addItems(m_synonyms[row]);
    // Row 0 puts the meaning's first synonym into Replace with.
    if (Synonyms->count() > 0)
        Synonyms->setCurrentRow(0);
}

QString TThesBox::replacement() const
{
    return ReplaceWith->text();
}
