#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <memory>

class Hunspell;

// Where dictionaries are looked for: the system's hunspell folders, and the
// "dictionaries" folder beside the program (where they are on Windows).
QStringList dictionaryFolders();

// The languages ("en_US", "de_DE") with a Hunspell dictionary (.aff and .dic)
// in the folders, each once, sorted.
QStringList availableSpellLanguages(const QStringList& folders = dictionaryFolders());

// The Debian package that brings a language's dictionary, for the message
// shown when none is installed.
inline constexpr char SpellDictionaryPackage[] = "hunspell-en-us";

// A spelling checker on Hunspell for one language, with the user's own word
// list (a plain file, one word a line, UTF-8) and the words ignored for this
// session. Words are converted to the dictionary's encoding and back.
class TSpeller
{
public:
    TSpeller();
    ~TSpeller();

    // Opens the language's dictionary from the folders and the user's word
    // list (created on the first Add). False, with a message, when the
    // language has no dictionary.
    bool open(const QString& language, const QString& userDictionary, QString* error,
              const QStringList& folders = dictionaryFolders());
    bool isOpen() const { return bool(m_hunspell); }
    QString language() const { return m_language; }

    // True for a known, added or ignored word.
    bool check(const QString& word);
    QStringList suggest(const QString& word);
    // Ignored until the program ends.
    void ignoreAll(const QString& word);
    // Into the user's word list, kept across runs. False when the list could
    // not be written (the word is still known for this session).
    bool add(const QString& word);

private:
    std::string toDictionary(const QString& word);
    QString fromDictionary(const std::string& bytes);

    std::unique_ptr<Hunspell> m_hunspell;
    QString m_language;
    QString m_userDictionary;
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
    QSet<QString> m_ignored;
    QHash<QString, bool> m_known; // the answers so far: most words come again
};

// Hunspell and MyThes name encodings their own way ("ISO8859-1",
// "microsoft-cp1251"); Qt's name for the same, or UTF-8 when unknown.
QByteArray qtEncodingName(const QByteArray& dictionaryEncoding);
