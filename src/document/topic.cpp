/*
 * Implements the topic ID change that carries a default context string along, the owning topic
 * list's add, delete, sort and lookups, the two grid comparisons and the build-tag collection.
 * Lookups scan in list order, so the first match wins. Positions returned by Add and the finds
 * hold only until the next Delete or Sort.
 */
#include "topic.h"

#include "platform/ansicodec.h"

#include <QSet>

#include <algorithm>

QByteArray defaultContextString(qint32 number)
{
    return QByteArrayLiteral("qlry") + QByteArray::number(number);
}

void TTopic::SetNumber(qint32 newNumber)
{
    if (newNumber == Number)
        return;
    // Only a context string exactly equal to the old default follows. With Number 7 and "qlry7",
    // SetNumber(12) gives "qlry12", while "qlry07" or an empty string stays as it is.
    if (ContextString == defaultContextString(Number))
        ContextString = defaultContextString(newNumber);
    Number = newNumber;
}

int TTopicList::Add(std::unique_ptr<TTopic> topic)
{
    m_topics.push_back(std::move(topic));
    // The new topic always goes last, so its position is the count less one.
    return Count() - 1;
}

void TTopicList::Delete(int position)
{
    // The position must lie in 0..Count()-1. Later topics move down by one.
    m_topics.erase(m_topics.begin() + position);
}

void TTopicList::Sort(const std::function<int(const TTopic&, const TTopic&)>& compare)
{
    // std::sort needs a strict less-than, so the three-way result becomes "compare < 0".
    std::sort(m_topics.begin(), m_topics.end(),
              [&](const auto& a, const auto& b) { return compare(*a, *b) < 0; });
}

int TTopicList::FindTopicByNumber(qint32 number) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_topics[size_t(i)]->Number == number)
            return i;
    return -1;
}

int TTopicList::FindTopicByContext(QByteArrayView context) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_topics[size_t(i)]->ContextString == context)
            return i;
    return -1;
}

qint32 TTopicList::MaxNumber() const
{
    // Starting at 0 rather than at the first ID is why an empty list, or one whose IDs are all
    // negative, gives 0.
    qint32 max = 0;
    for (const auto& t : m_topics)
        max = std::max(max, t->Number);
    return max;
}

int compareTopicsByNumber(const TTopic& a, const TTopic& b)
{
    return a.Number < b.Number ? -1 : (a.Number > b.Number ? 1 : 0);
}

int compareTopicsByTitle(const TTopic& a, const TTopic& b)
{
    const QByteArray& x = a.Title.bytes();
    const QByteArray& y = b.Title.bytes();
    // Only ASCII a-z are folded. Bytes above 127 compare by their raw unsigned value, so "apple"
    // and "APPLE" tie and then fall to the size comparison, which gives 0.
    auto up = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 'a' && u <= 'z' ? u - 32 : u;
    };
    const qsizetype n = qMin(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i)
        if (up(x[i]) != up(y[i]))
            return up(x[i]) < up(y[i]) ? -1 : 1;
    return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
}

QByteArrayList buildTagsOf(const TTopicList& topics)
{
    QByteArrayList tags;
    QSet<QString> seen; // case-folded, as the windows compare them
    for (int i = 0; i < topics.Count(); ++i) {
        const QByteArray& tag = topics.Get(i)->BuildTag.bytes();
        if (tag.isEmpty())
            continue;
        // Folding the decoded text also catches duplicates that differ in case outside a-z. With
        // "Draft" and then "DRAFT", only "Draft" is kept.
        const QString folded = ansi::decode(tag).toCaseFolded();
        if (!seen.contains(folded)) {
            seen.insert(folded);
            tags << tag;
        }
    }
    return tags;
}
