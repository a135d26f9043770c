#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The characters a topic's rich text shows, in the ANSI code page, with "\n"
// after each paragraph: what the author reads and where the markup stands.
// A single pass over the bytes, far cheaper than loading the text into a
// document, and with the same characters as the editor's plain text (tables,
// pictures, bullets and other destinations are skipped). Text that is not RTF
// is its own plain text, as the editor reads it.
QByteArray topicPlainText(QByteArrayView rtf);
