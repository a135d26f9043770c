#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// Single-line texts of the document (topic properties, project settings)
// hold at most 255 characters, that is bytes of the ANSI code page. Every
// store cuts silently; nothing longer is ever held.
class ShortText
{
public:
    static constexpr qsizetype MaxLength = 255;

    ShortText() = default;
    ShortText(const QByteArray& text) : m_text(text.left(MaxLength)) {}
    ShortText(QByteArrayView text)
        : m_text(text.first(std::min(text.size(), MaxLength)).toByteArray())
    {
    }
    ShortText(const char* text) : ShortText(QByteArrayView(text)) {}

    const QByteArray& bytes() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    qsizetype size() const { return m_text.size(); }

    friend bool operator==(const ShortText& a, QByteArrayView b) { return a.m_text == b; }

private:
    QByteArray m_text;
};

// "qlry" followed by the topic ID in decimal: the context string a topic gets
// when the author has not chosen one.
QByteArray defaultContextString(qint32 number);

// One help topic: its RTF text and its eleven help properties.
class TTopic
{
public:
    ShortText Title = "[new topic]";
    qint32 Number = 0; // change it through SetNumber, which keeps a default context string in step
    QByteArray Text;   // a complete RTF document, CR LF line breaks, possibly one NUL at the end
    ShortText ContextString;
    ShortText BrowseSeq;
    ShortText Keywords;
    ShortText AKeywords;
    ShortText BuildTag;
    ShortText Window;
    ShortText Comment = "Editing";
    ShortText EntryMacro;

    // Changes the topic ID; a context string still in the default form of the
    // old ID follows to the new one, any other (the empty one too) stays.
    void SetNumber(qint32 newNumber);
};

// The topics of a project in project order. The list owns its topics.
class TTopicList
{
public:
    TTopicList() = default;
    TTopicList(TTopicList&&) noexcept = default;
    TTopicList& operator=(TTopicList&&) noexcept = default;
    ~TTopicList() { Clear(); }

    int Add(std::unique_ptr<TTopic> topic); // returns the new position
    TTopic* Get(int position) const { return m_topics[size_t(position)].get(); }
    int Count() const { return int(m_topics.size()); }
    void Delete(int position);
    void Clear() { m_topics.clear(); }
    // Reorders in place by a three-way comparison (< 0, 0, > 0); the order of
    // topics that compare equal is not kept.
    void Sort(const std::function<int(const TTopic&, const TTopic&)>& compare);

    // First topic in list order with the ID, or -1.
    int FindTopicByNumber(qint32 number) const;
    // First topic whose context string equals the text exactly (case too), or -1.
    int FindTopicByContext(QByteArrayView context) const;
    // Largest topic ID; 0 for an empty list or when every ID is negative.
    qint32 MaxNumber() const;

private:
    std::vector<std::unique_ptr<TTopic>> m_topics;
};

// The grid's two sort orders, as three-way comparisons for TTopicList::Sort:
// by topic ID, and by title with letters a-z compared as capitals, byte by
// byte, a prefix first.
int compareTopicsByNumber(const TTopic& a, const TTopic& b);
int compareTopicsByTitle(const TTopic& a, const TTopic& b);

// The build tags of the topics, each once whatever its letter case, in the
// spelling of the first topic that has it, in topic order.
QByteArrayList buildTagsOf(const TTopicList& topics);
