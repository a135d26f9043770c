#pragma once

#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <memory>

class MyThes;

// One meaning of a looked-up word: its definition (with the part of speech
// as the thesaurus gives it, "(adj) fast") and its synonyms.
struct ThesaurusMeaning {
    QString definition;
    QStringList synonyms;
};

// Where MyThes thesauri ("th_en_US_v2.idx" and ".dat") are looked for: the
// system's folders and the "dictionaries" folder beside the program.
QStringList thesaurusFolders();

// A thesaurus on MyThes for one language.
class TThesaurus
{
public:
    TThesaurus();
    ~TThesaurus();

    // False, with a message naming the package to install, when the language
    // has no thesaurus.
    bool open(const QString& language, QString* error,
              const QStringList& folders = thesaurusFolders());
    bool isOpen() const { return bool(m_thes); }
    // The meanings of the word; a capitalised word is looked up in lower case
    // when it is not found as it stands.
    QList<ThesaurusMeaning> lookUp(const QString& word);

private:
    QList<ThesaurusMeaning> find(const QString& word);

    std::unique_ptr<MyThes> m_thes;
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
};
