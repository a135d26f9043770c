/*
 * Holds the single table of the ten topic properties and offers three lookups: by enum value as a
 * direct index, by file key as a linear scan, and the whole array. The rows follow the enum's
 * order, which topicField depends on. The topic ID row has no member pointer, so topicFieldText
 * formats the number instead.
 */
#include "topicfields.h"

namespace
{

const std::array<TopicFieldInfo, TopicFieldCount> kFields = {{
    {TopicField::Number, "Topic ID", "Context ID:", "ID", 'C', nullptr},
    {TopicField::Title, "Title", "Title:", "Title", 'T', &TTopic::Title},
    {TopicField::ContextString, "Context String", "Context String:", "Context String", 'A',
     &TTopic::ContextString},
    {TopicField::Keywords, "Keywords", "Keywords:", "Keywords", 'K', &TTopic::Keywords},
    {TopicField::AKeywords, "A-Keywords", "A-Keywords:", "AKeywords", 'O', &TTopic::AKeywords},
    {TopicField::BuildTag, "Build Tag", "Build Tag:", "Build Tag", 'B', &TTopic::BuildTag},
    {TopicField::BrowseSeq, "Browse Seq.", "Browse Seq.:", "Browse Sequence", 'S',
     &TTopic::BrowseSeq},
    {TopicField::Window, "Window", "Window:", "Window", 'W', &TTopic::Window},
    {TopicField::EntryMacro, "Entry Macro", "Entry macro:", "Entry Macro", 'M',
     &TTopic::EntryMacro},
    {TopicField::Comment, "Comment", "Comment:", "Comment", 'X', &TTopic::Comment},
}};

} // namespace

const std::array<TopicFieldInfo, TopicFieldCount>& topicFields()
{
    return kFields;
}

const TopicFieldInfo& topicField(TopicField field)
{
    // Indexing by the enumerator's value is correct only while each row sits at that enumerator's
    // position in kFields.
    return kFields[size_t(field)];
}

const TopicFieldInfo* topicFieldByFileKey(char key)
{
    // Scans the ten rows in table order. A key that no row uses, such as 'Z', returns null.
    for (const TopicFieldInfo& f : kFields)
        if (f.fileKey == key)
            return &f;
    return nullptr;
}

QByteArray topicFieldText(const TTopic& topic, TopicField field)
{
    const TopicFieldInfo& f = topicField(field);
    // The ID row's null pointer selects the decimal form: Number 42 gives "42". Every other
    // property returns its bytes through the member pointer.
    return f.text ? (topic.*f.text).bytes() : QByteArray::number(topic.Number);
}
