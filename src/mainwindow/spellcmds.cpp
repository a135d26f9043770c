// Spell check and thesaurus.

#include "main.h"

#include "mainwindow/actions.h"

#include <QAction>

void TMainForm::createSpellCommands()
{
    SpellCheckItem = makePlaceholder(this, "SpellCheckItem", "&Spell Check...", "Spell check",
                                     nullptr, QKeySequence(Qt::Key_F7));
    ThesaurusItem = makePlaceholder(this, "ThesaurusItem", "&Thesaurus...", "Thesaurus", nullptr,
                                    QKeySequence(Qt::Key_F8));
    SpellCheckBtn =
        makePlaceholder(this, "SpellCheckBtn", "Spell Check", "Spell Check", "spellcheck");
}
