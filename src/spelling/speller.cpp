/*
 * Wraps one Hunspell instance for a language. open finds its .aff/.dic pair, sets up converters
 * for the dictionary's declared encoding and loads the user's UTF-8 word list into it. check,
 * suggest and add convert words into that encoding first. check caches each answer in m_known,
 * which add updates and open clears. The free functions list the dictionary folders and languages
 * and translate Hunspell's encoding names for Qt.
 */
#include "speller.h"

#include <hunspell.hxx>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <tuple>
#include <vector>

QStringList dictionaryFolders()
{
    QStringList folders = {QStringLiteral("/usr/share/hunspell"),
                           QStringLiteral("/usr/share/myspell"),
                           QStringLiteral("/usr/share/myspell/dicts")};
    // The program's folder is only known once a QCoreApplication exists; without one, only the
    // system folders are returned.
    if (QCoreApplication::instance())
        folders << QDir(QCoreApplication::applicationDirPath())
                       .filePath(QStringLiteral("dictionaries"));
    return folders;
}

QStringList availableSpellLanguages(const QStringList& folders)
{
    QStringList languages;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QFileInfo& aff : dir.entryInfoList({QStringLiteral("*.aff")}, QDir::Files)) {
            const QString language = aff.completeBaseName();
            // A language counts only with both files in the same folder, and a name found in
            // several folders is listed once.
            if (dir.exists(language + QStringLiteral(".dic")) && !languages.contains(language))
                languages << language;
        }
    }
    languages.sort();
    return languages;
}

QByteArray qtEncodingName(const QByteArray& dictionaryEncoding)
{
    QByteArray name = dictionaryEncoding.trimmed();
    // Example: "ISO8859-1" becomes "ISO-8859-1", and "microsoft-cp1251" becomes "windows-1251".
    if (name.startsWith("ISO8859"))
        name = "ISO-8859" + name.mid(7);
    else if (name.startsWith("microsoft-cp"))
        name = "windows-" + name.mid(12);
    const auto known = QStringConverter::encodingForName(name.constData());
    if (known)
        return name;
    // Names Qt only knows through ICU are tried as they stand.
    return QStringEncoder(name.constData()).isValid() ? name : QByteArray("UTF-8");
}

TSpeller::TSpeller() = default;
TSpeller::~TSpeller() = default;

bool TSpeller::open(const QString& language, const QString& userDictionary, QString* error,
                    const QStringList& folders)
{
    // Resets first, so a failed open leaves the speller closed rather than on the previous
    // language, and no cached answer outlives its dictionary; the session's ignored words are
    // kept.
    m_hunspell.reset();
    m_known.clear();
    // The first folder holding both files wins, so the order of the folders sets precedence.
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const QString aff = dir.filePath(language + QStringLiteral(".aff"));
        const QString dic = dir.filePath(language + QStringLiteral(".dic"));
        if (!QFileInfo(aff).isFile() || !QFileInfo(dic).isFile())
            continue;
        m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                                QFile::encodeName(dic).constData());
        break;
    }
    if (!m_hunspell) {
        if (error)
            *error = QStringLiteral("No spelling dictionary for \"%1\" is installed. Install a "
                                    "Hunspell dictionary such as the package %2.")
                         .arg(language, QLatin1String(SpellDictionaryPackage));
        return false;
    }
    m_language = language;
    m_userDictionary = userDictionary;
    const QByteArray encoding =
        qtEncodingName(QByteArray::fromStdString(m_hunspell->get_dict_encoding()));
    m_encoder = QStringEncoder(encoding.constData());
    m_decoder = QStringDecoder(encoding.constData());
    QFile words(userDictionary);
    if (words.open(QIODevice::ReadOnly)) {
        // Each line is trimmed, so CRLF endings and blank lines do no harm.
        for (const QByteArray& line : words.readAll().split('\n')) {
            const QString word = QString::fromUtf8(line).trimmed();
            if (!word.isEmpty())
                m_hunspell->add(toDictionary(word));
        }
    }
    return true;
}

std::string TSpeller::toDictionary(const QString& word)
{
    return QByteArray(m_encoder(word)).toStdString();
}

QString TSpeller::fromDictionary(const std::string& bytes)
{
    return m_decoder(QByteArray::fromStdString(bytes));
}

bool TSpeller::check(const QString& word)
{
    // Ignored words are tested before the cache, so ignoring a word also overrides a cached false.
    if (!m_hunspell || m_ignored.contains(word))
        return true;
    const auto cached = m_known.constFind(word);
    if (cached != m_known.cend())
        return *cached;
    // A word the dictionary's encoding cannot hold cannot be in it.
    const std::string bytes = toDictionary(word);
    const bool known = !m_encoder.hasError() && m_hunspell->spell(bytes);
    m_known.insert(word, known);
    return known;
}

namespace
{

// Edits between two words, letter case aside, a swap of neighbours counting
// as one (optimal string alignment distance).
int editDistance(const QString& a, const QString& b)
{
    const QString x = a.toCaseFolded(), y = b.toCaseFolded();
    const qsizetype n = x.size(), m = y.size();
    // d[i][j] is the distance between the first i letters of x and the first j of y; row and
    // column 0 count pure deletions or insertions.
    std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1)));
    for (qsizetype i = 0; i <= n; ++i)
        d[i][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][j] = int(j);
    for (qsizetype i = 1; i <= n; ++i)
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = x[i - 1] == y[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Adjacent transposition: "teh" to "the" costs 1 here instead of 2.
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[n][m];
}

} // namespace

QStringList TSpeller::suggest(const QString& word)
{
    QStringList list;
    if (!m_hunspell)
        return list;
    // Hunspell's suggestions are decoded from the dictionary's encoding before they are sorted.
    for (const std::string& s : m_hunspell->suggest(toDictionary(word)))
        list << fromDictionary(s);
    // The nearest first; among equally near ones those of the word's own
    // length, and of those the ones with the same letters (two swapped
    // letters are the commonest slip: "Teh" is "The" before "Tet"). The
    // dictionary's order decides the rest.
    const auto letters = [](const QString& s) {
        QString sorted = s.toCaseFolded();
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    };
    const QString own = letters(word);
    const auto key = [&](const QString& s) {
        // Keys compare as tuples: distance, then length difference, then 0 for the same letters.
        // For "form", "from" gets (1,0,0) and "foam" gets (1,0,1).
        return std::tuple(editDistance(word, s), std::abs(s.size() - word.size()),
                          letters(s) == own ? 0 : 1);
    };
    std::stable_sort(list.begin(), list.end(),
                     [&key](const QString& a, const QString& b) { return key(a) < key(b); });
    return list;
}

void TSpeller::ignoreAll(const QString& word)
{
    m_ignored.insert(word);
}

bool TSpeller::add(const QString& word)
{
    if (!m_hunspell)
        return false;
    m_hunspell->add(toDictionary(word));
    // The cache is set directly, so check answers true without asking Hunspell again.
    m_known.insert(word, true);
    // The list is written anew with the word appended: a failed write keeps
    // the old list whole.
    QByteArray list;
    QFile old(m_userDictionary);
    if (old.open(QIODevice::ReadOnly))
        list = old.readAll();
    // A last line without a newline gets one, so the new word starts its own line.
    if (!list.isEmpty() && !list.endsWith('\n'))
        list += '\n';
    list += word.toUtf8() + '\n';
    // The folder is made first, since the list may not exist before the first add.
    QDir().mkpath(QFileInfo(m_userDictionary).absolutePath());
    QSaveFile out(m_userDictionary);
    // commit replaces the file only when open and write both succeeded; otherwise the old list
    // stays, though the word remains added in memory.
    return out.open(QIODevice::WriteOnly) && out.write(list) == list.size() && out.commit();
}
