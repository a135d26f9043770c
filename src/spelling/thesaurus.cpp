/*
 * Wraps a MyThes thesaurus for one language. open searches the given folders in order for a
 * "th_<language>_v2" and then a "th_<language>" index and data pair, keeps the first one found,
 * and builds an encoder and a decoder for the encoding the thesaurus declares. lookUp trims the
 * word and asks find, and asks again in lower case when nothing is found. find turns the word into
 * the thesaurus's bytes, copies each entry's definition and synonyms back into Qt strings, and
 * hands the entries back to MyThes to free. Until open succeeds, lookUp returns no meanings.
 */
#include "thesaurus.h"

#include "spelling/speller.h"

#include <mythes.hxx>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// The system folders come first, so open prefers an installed thesaurus to one beside the program.
// The program's folder is added only when a QCoreApplication exists, because applicationDirPath
// needs one.
QStringList thesaurusFolders()
{
    QStringList folders = {QStringLiteral("/usr/share/mythes"),
                           QStringLiteral("/usr/share/myspell/dicts")};
    if (QCoreApplication::instance())
        folders << QDir(QCoreApplication::applicationDirPath())
                       .filePath(QStringLiteral("dictionaries"));
    return folders;
}

TThesaurus::TThesaurus() = default;
TThesaurus::~TThesaurus() = default;

bool TThesaurus::open(const QString& language, QString* error, const QStringList& folders)
{
    // The old thesaurus is dropped first, so a failed open leaves the object closed rather than
    // still on the previous language.
    m_thes.reset();
    for (const QString& folder : folders) {
        const QDir dir(folder);
        // Within one folder the "_v2" name is tried before the plain one. For "en_US" that is
        // th_en_US_v2.idx and .dat, then th_en_US.idx and .dat.
        for (const QString& base :
             {QStringLiteral("th_%1_v2").arg(language), QStringLiteral("th_%1").arg(language)}) {
            const QString idx = dir.filePath(base + QStringLiteral(".idx"));
            const QString dat = dir.filePath(base + QStringLiteral(".dat"));
            // Both files of a pair must exist. Their names reach MyThes in the file system's 8-bit
            // encoding.
            if (QFileInfo(idx).isFile() && QFileInfo(dat).isFile()) {
                m_thes = std::make_unique<MyThes>(QFile::encodeName(idx).constData(),
                                                  QFile::encodeName(dat).constData());
                break;
            }
        }
        // The break above leaves only the loop over names, so this check ends the search over
        // folders.
        if (m_thes)
            break;
    }
    if (!m_thes) {
        if (error)
            *error = QStringLiteral("No thesaurus for \"%1\" is installed. Install a MyThes "
                                    "thesaurus such as the package mythes-en-us.")
                         .arg(language);
        return false;
    }
    const char* encoding = m_thes->get_th_encoding();
    // A thesaurus that declares no encoding is read as UTF-8.
    const QByteArray name = qtEncodingName(encoding ? QByteArray(encoding) : QByteArray("UTF-8"));
    m_encoder = QStringEncoder(name.constData());
    m_decoder = QStringDecoder(name.constData());
    return true;
}

QList<ThesaurusMeaning> TThesaurus::find(const QString& word)
{
    QList<ThesaurusMeaning> meanings;
    const QByteArray bytes = m_encoder(word);
    // An empty word, or one the thesaurus's encoding cannot hold, returns no meanings without a
    // lookup.
    if (m_encoder.hasError() || bytes.isEmpty())
        return meanings;
    mentry* entries = nullptr;
    // Lookup fills `entries` with `count` meanings. A null definition is read as an empty one.
    const int count = m_thes->Lookup(bytes.constData(), int(bytes.size()), &entries);
    for (int i = 0; i < count; ++i) {
        ThesaurusMeaning m;
        m.definition = m_decoder(QByteArray(entries[i].defn ? entries[i].defn : ""));
        for (int k = 0; k < entries[i].count; ++k)
            m.synonyms << m_decoder(QByteArray(entries[i].psyns[k]));
        meanings << m;
    }
    // The entries belong to MyThes and are freed through it, once every string has been decoded.
    if (entries)
        m_thes->CleanUpAfterLookup(&entries, count);
    return meanings;
}

QList<ThesaurusMeaning> TThesaurus::lookUp(const QString& word)
{
    if (!m_thes || word.trimmed().isEmpty())
        return {};
    QList<ThesaurusMeaning> meanings = find(word.trimmed());
    // Only a word with capitals is tried again. "Fast" that is not found is looked up as "fast".
    if (meanings.isEmpty() && word != word.toLower())
        meanings = find(word.trimmed().toLower());
    return meanings;
}
