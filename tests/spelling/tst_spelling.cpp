/*
 * Qt Test cases for the spelling support: splitting text into checkable words, checking and
 * suggesting against the installed en_US dictionary, the on-disk user dictionary, session-only
 * ignores, behaviour with no dictionary found, and thesaurus lookup. Each case opens its own
 * TSpeller with a user dictionary path inside a QTemporaryDir, so no case sees words another case
 * added. The whole class is skipped in initTestCase when en_US is not among the available
 * languages.
 */
#include "spelling/speller.h"
#include "spelling/spellwords.h"
#include "spelling/thesaurus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSpelling : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void wordsSkipMarkupNumbersAndAddresses_data();
    void wordsSkipMarkupNumbersAndAddresses();
    void checksAndSuggests();
    void accentedWordsAndTheUserDictionary();
    void ignoredForTheSessionOnly();
    void noDictionaryInstalled();
    void thesaurusMeaningsAndSynonyms();
};

void TestSpelling::initTestCase()
{
    // QSKIP in initTestCase skips every case of the class, including the ones that pass their own
    // search folders.
    if (!availableSpellLanguages().contains(QStringLiteral("en_US")))
        QSKIP("the en_US Hunspell dictionary (hunspell-en-us) is not installed");
}

void TestSpelling::wordsSkipMarkupNumbersAndAddresses_data()
{
    // Each row pairs a text with the exact sequence of words spellWords must return, in order;
    // markup, numbers and addresses must leave no word behind.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("plain") << "Teh quick, brwon fox."
                           << QStringList{"Teh", "quick", "brwon", "fox"};
    QTest::newRow("topic link after a hotspot")
        << "See printing[href=12] now" << QStringList{"See", "printing", "now"};
    QTest::newRow("general link with mark and window")
        << "the steps[link=%step2>proc4] here" << QStringList{"the", "steps", "here"};
    QTest::newRow("anchor") << "[#=top]Start" << QStringList{"Start"};
    QTest::newRow("region markers")
        << "Title[endstatic] body [keepn]end" << QStringList{"Title", "body", "end"};
    QTest::newRow("image") << "A {bmct arrow.bmp} picture" << QStringList{"A", "picture"};
    QTest::newRow("button") << "{button Contents, Contents();} go" << QStringList{"go"};
    QTest::newRow("media") << "{mci REPEAT, clip.avi}sound" << QStringList{"sound"};
    // An unclosed bracket marker swallows only the rest of its own line, so the words after the
    // newline come back.
    QTest::newRow("unclosed marker ends with its line")
        << "a[href=12 no close\nnext line" << QStringList{"a", "next", "line"};
    // Any token holding a digit is dropped whole, so MP3, 3rd and x2 vanish along with 12.
    QTest::newRow("numbers and words with digits")
        << "page 12 of MP3 files and 3rd x2" << QStringList{"page", "of", "files", "and"};
    // The mail address, the www and http addresses, the dotted file name, the Windows path and the
    // Unix path each drop as one token; the comma after the www address does not keep it alive.
    QTest::newRow("addresses and file names")
        << "mail me@example.com or www.example.org, see http://x.org/a readme.txt C:\\dir "
           "/usr/bin and"
        << QStringList{"mail", "or", "see", "and"};
    // Inner apostrophes stay in the word, while enclosing quotes and a trailing typographic
    // apostrophe are trimmed off.
    QTest::newRow("apostrophes inside, quotes outside")
        << "don't 'quoted' authors’" << QStringList{"don't", "quoted", "authors"};
    QTest::newRow("hyphens split") << "well-known" << QStringList{"well", "known"};
    QTest::newRow("accented letters stay in the word")
        << "un café crème" << QStringList{"un", "café", "crème"};
}

void TestSpelling::wordsSkipMarkupNumbersAndAddresses()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QStringList found;
    // spellWords returns (start, length) spans into the text rather than strings, so the test
    // rebuilds each word with mid; a span off by one shows up as a changed word.
    for (const WordSpan& w : spellWords(text))
        found << text.mid(w.start, w.length);
    QCOMPARE(found, words);
}

void TestSpelling::checksAndSuggests()
{
    TSpeller speller;
    QTemporaryDir dir;
    QString error;
    // open takes the language, the user dictionary path and an error out-parameter; the user
    // dictionary file need not exist yet.
    QVERIFY(
        speller.open(QStringLiteral("en_US"), dir.filePath(QStringLiteral("user.dic")), &error));
    QVERIFY(speller.check(QStringLiteral("quick")));
    QVERIFY(!speller.check(QStringLiteral("Teh")));
    // value(0) gives an empty string when there are no suggestions, so an empty list fails the
    // comparison instead of crashing.
    QCOMPARE(speller.suggest(QStringLiteral("Teh")).value(0), QStringLiteral("The"));
    QVERIFY(speller.suggest(QStringLiteral("brwon")).contains(QStringLiteral("brown")));
    // Words from the middle of a text start where the search asks.
    const QString text = QStringLiteral("Teh quick brwon");
    // The second argument is where the search starts: from 4 the first span is "quick" at 4 with
    // length 5, not "Teh" at 0.
    QCOMPARE(spellWords(text, 4).value(0), (WordSpan{4, 5}));
}

void TestSpelling::accentedWordsAndTheUserDictionary()
{
    QTemporaryDir dir;
    // The user dictionary lies in a "sub" folder that does not exist yet, so writing the first
    // word has to create that folder.
    const QString userDictionary = dir.filePath(QStringLiteral("sub/user.dic"));
    {
        TSpeller speller;
        QVERIFY(speller.open(QStringLiteral("en_US"), userDictionary, nullptr));
        // "café" is one word, unknown to American English, with "cafe" offered.
        QVERIFY(!speller.check(QStringLiteral("café")));
        QVERIFY(speller.suggest(QStringLiteral("café")).contains(QStringLiteral("cafe")));
        // Opening alone writes nothing; the file appears only once a word is added.
        QVERIFY(!QFile::exists(userDictionary));
        QVERIFY(speller.add(QStringLiteral("café")));
        QVERIFY(speller.add(QStringLiteral("Quillory")));
        // An added word is accepted at once, within the same session.
        QVERIFY(speller.check(QStringLiteral("café")));
    }
    // The block above has ended, so the first speller is gone before the file is read back; the
    // file must hold one word per line, in the order added, each ending in a newline.
    QFile file(userDictionary);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("caf\xc3\xa9\nQuillory\n"));
    // A new run knows both words.
    TSpeller again;
    QVERIFY(again.open(QStringLiteral("en_US"), userDictionary, nullptr));
    QVERIFY(again.check(QStringLiteral("café")));
    QVERIFY(again.check(QStringLiteral("Quillory")));
}

void TestSpelling::ignoredForTheSessionOnly()
{
    QTemporaryDir dir;
    const QString userDictionary = dir.filePath(QStringLiteral("user.dic"));
    TSpeller speller;
    QVERIFY(speller.open(QStringLiteral("en_US"), userDictionary, nullptr));
    // ignoreAll makes the word pass for this TSpeller only; a second speller on the same user
    // dictionary still flags it, and no user dictionary file is written.
    speller.ignoreAll(QStringLiteral("brwon"));
    QVERIFY(speller.check(QStringLiteral("brwon")));
    TSpeller again;
    QVERIFY(again.open(QStringLiteral("en_US"), userDictionary, nullptr));
    QVERIFY(!again.check(QStringLiteral("brwon")));
    QVERIFY(!QFile::exists(userDictionary));
}

void TestSpelling::noDictionaryInstalled()
{
    // An empty temporary folder given as the only search folder makes every dictionary lookup
    // fail, whatever the machine has installed.
    QTemporaryDir empty;
    QVERIFY(availableSpellLanguages({empty.path()}).isEmpty());
    TSpeller speller;
    QString error;
    QVERIFY(!speller.open(QStringLiteral("en_US"), empty.filePath(QStringLiteral("u.dic")), &error,
                          {empty.path()}));
    QVERIFY(!speller.isOpen());
    // The error has to name the package to install, so the message is checked for it.
    QVERIFY(error.contains(QStringLiteral("hunspell-en-us")));
    // A closed checker flags nothing and suggests nothing.
    QVERIFY(speller.check(QStringLiteral("Teh")));
    QVERIFY(speller.suggest(QStringLiteral("Teh")).isEmpty());
    TThesaurus thesaurus;
    QVERIFY(!thesaurus.open(QStringLiteral("en_US"), &error, {empty.path()}));
    QVERIFY(error.contains(QStringLiteral("mythes-en-us")));
    QVERIFY(thesaurus.lookUp(QStringLiteral("quick")).isEmpty());
}

void TestSpelling::thesaurusMeaningsAndSynonyms()
{
    TThesaurus thesaurus;
    QString error;
    // open without search folders uses the default locations; a missing thesaurus skips the case
    // instead of failing it.
    if (!thesaurus.open(QStringLiteral("en_US"), &error))
        QSKIP("the en_US thesaurus (mythes-en-us) is not installed");
    const QList<ThesaurusMeaning> meanings = thesaurus.lookUp(QStringLiteral("quick"));
    QVERIFY(meanings.size() >= 2);
    // The first meaning for "quick" is expected to be an adjective sense, whose definition starts
    // with the part of speech in parentheses.
    QVERIFY(meanings[0].definition.startsWith(QStringLiteral("(adj)")));
    bool fast = false;
    for (const ThesaurusMeaning& m : meanings)
        for (const QString& s : m.synonyms)
            fast = fast || s.startsWith(QStringLiteral("fast"));
    QVERIFY(fast);
    // A capitalised word is found through its lower case.
    QCOMPARE(thesaurus.lookUp(QStringLiteral("Quick")).size(), meanings.size());
    QVERIFY(thesaurus.lookUp(QStringLiteral("brwon")).isEmpty());
}

QTEST_GUILESS_MAIN(TestSpelling)
#include "tst_spelling.moc"
