#pragma once

#include <QList>
#include <QString>

// The words of a topic's visible text that a spelling check looks at. Help
// markup ("[href=..]", "[link=..]", "[#=..]", "[endstatic]", "[keepn]",
// "{bm.. file}", "{button ..}", "{mci ..}") is not text; neither are numbers,
// words holding digits, and anything shaped like an e-mail address, a web
// address or a file name.
struct WordSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const WordSpan&, const WordSpan&) = default;
};

// Every word of `text` from `from` on, in order. Positions are those of the
// text, so that they are the editor's positions for its plain text.
QList<WordSpan> spellWords(const QString& text, qsizetype from = 0);
