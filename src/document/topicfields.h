#pragma once

#include "document/topic.h"

#include <QByteArray>
#include <array>

// The ten help properties of a topic, in the order the properties page lists
// them, with every name the program gives them: the properties page's label,
// the footnote dialog's label, the report's column label and the key of the
// property's line in the project file. One table, so that a window, the file
// and the report never disagree about a property.
enum class TopicField {
    Number,
    Title,
    ContextString,
    Keywords,
    AKeywords,
    BuildTag,
    BrowseSeq,
    Window,
    EntryMacro,
    Comment
};

struct TopicFieldInfo {
    TopicField field;
    const char* pageLabel;   // the properties page
    const char* dialogLabel; // the footnote dialog
    const char* reportLabel; // the report's columns
    char fileKey;            // "K=" in the project file
    ShortText TTopic::*text; // null for the topic ID, which is a number
};

inline constexpr int TopicFieldCount = 10;

// Every property, in the properties page's order (the topic ID first).
const std::array<TopicFieldInfo, TopicFieldCount>& topicFields();
const TopicFieldInfo& topicField(TopicField field);
// The property stored under a project file key, or null.
const TopicFieldInfo* topicFieldByFileKey(char key);

// A property's text: the topic ID in decimal, every other its bytes.
QByteArray topicFieldText(const TTopic& topic, TopicField field);
