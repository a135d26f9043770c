#pragma once

#include <QString>
#include <QStringView>

class QTextDocument;
class TTopicList;

// Find and replace in topic text: the matching rules shared by the search
// window's commands on the editor and by the replacement in every topic.
//
// Text is searched as a QTextDocument counts positions (a paragraph break is
// one character), so a position found is a cursor position. Without "Case
// Sensitive" both sides are compared in upper case, character by character;
// with "Whole words only" the search string and the replacement are taken
// with one blank before and after, so a word at the start or end of a
// paragraph, or next to punctuation, is not found.
namespace findreplace
{

// What the search window holds.
struct Query {
    QString find;
    QString replace;
    bool matchCase = false;
    bool wholeWord = false;
    bool allTopics = false;

    // The find and replace texts, with the blanks of whole-word mode.
    QString pattern() const;
    QString replacement() const;
};

// The document's text, one character per cursor position.
QString documentText(const QTextDocument& document);

// Upper case, character by character, so positions stay as they are.
QString fold(QStringView text);

// The position of the first occurrence of the query's pattern in the text at
// or after `from`, or -1. Never wraps to the start.
qsizetype findNext(QStringView text, qsizetype from, const Query& query);

// Whether a selected text is the search string itself (in its letter case
// only when "Case Sensitive" is checked), so that Replace acts on it.
bool isOccurrence(QStringView selected, const Query& query);

// Replaces the characters start..start+length with text in one step, keeping
// their formatting: what the old and new text share at either end stays as it
// is (the blanks of whole-word mode keep theirs), the rest takes the format of
// the first character it replaces. Returns the position after the new text.
int replaceAt(QTextDocument& document, int start, int length, const QString& text);

// Replaces every occurrence of the query's pattern from `from` to the end,
// left to right: after each replacement the search goes on right after the
// new text, so occurrences never overlap and a replacement is never searched
// again. One undo step. Returns the number of replacements; `end` receives
// the position after the last one (or `from`). Linear in the document's size.
int replaceAll(QTextDocument& document, int from, const Query& query, int* end = nullptr);

// Replaces in the visible text of every topic, read through the editor's RTF
// reader and written back through its writer, so that formatting control
// words are never matched and text split by a change of formatting is found.
// A topic without an occurrence keeps its bytes. Returns the number of
// replacements over all topics.
int replaceInTopics(TTopicList& topics, const Query& query);

} // namespace findreplace
