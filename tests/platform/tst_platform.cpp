/*
 * Checks the platform layer's helpers: text encoding, byte searches, stored settings, prompters
 * and dialogs, file lookup, command-line quoting, shortened display of values, and writing output
 * files. Most checks come as a pair of slots: the _data slot adds named rows of inputs and
 * expected results, and its partner fetches one row and compares. The other checks are single
 * scenarios. The file tests share the helpers in the anonymous namespace to read, write and list
 * real files in temporary folders, so each result is checked on disk and not only through return
 * values.
 */
#include "platform/ansicodec.h"
#include "platform/appdata.h"
#include "platform/bytescan.h"
#include "platform/messagetext.h"
#include "platform/outputfile.h"
#include "platform/process.h"
#include "platform/ui/qtprompter.h"
#include "scriptedprompter.h"
#include "specialfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Gives an empty array when the file can't be opened, so a missing file shows up as a failed
// comparison rather than an error here.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and every byte was written; a short write counts as failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// QDir::System is included so that broken links, pipes and sockets are listed too; sorting by name
// makes the list comparable with a fixed one.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System,
                                  QDir::Name);
}

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ansiDecode_data();
    void ansiDecode();
    void ansiEncode_data();
    void ansiEncode();
    void ansiEveryByteRoundTrips();
    void byteSearchFindsWhatALoopFinds();
    void settingsStoreKeepsStringsAcrossRuns();
    void scriptedPrompterAnswersInOrder();
    void scriptedPrompterFailsOnUnexpectedQuestion();
    void qtFilterFromProgramForm_data();
    void qtFilterFromProgramForm();
    void fontDialogOpensOnTheFontsOwnStyle_data();
    void fontDialogOpensOnTheFontsOwnStyle();
    void programDataFromTheProgramsFolder_data();
    void programDataFromTheProgramsFolder();
    void windowsArgument_data();
    void windowsArgument();
    void shownValues_data();
    void shownValues();
    void outputFileReplacesLinks();
    void outputFileRefusesWhatIsNotAFile_data();
    void outputFileRefusesWhatIsNotAFile();
    void sameFile();
};

// The rows cover plain ASCII, bytes in the upper half that decode to other code points, a byte
// with no character of its own (it decodes to the same number), and a NUL inside the text.
void TestPlatform::ansiDecode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("Help 1") << QStringLiteral("Help 1");
    QTest::newRow("euro") << QByteArray("\x80") << QString(QChar(0x20AC));
    QTest::newRow("quotes") << QByteArray("\x93x\x94") << QStringLiteral("\u201Cx\u201D");
    QTest::newRow("latin1 range") << QByteArray("caf\xe9") << QStringLiteral("caf\u00E9");
    QTest::newRow("undefined byte") << QByteArray("\x81") << QString(QChar(0x81));
    // The explicit length of 3 keeps the NUL and the byte after it; without it the array would
    // stop at the NUL.
    QTest::newRow("nul kept") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\0b", 3);
}

void TestPlatform::ansiDecode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(ansi::decode(bytes), text);
}

void TestPlatform::ansiEncode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QStringLiteral("abc") << QByteArray("abc");
    QTest::newRow("latin-1 range")
        << QStringLiteral("\u00A0\u00E9\u00FF") << QByteArray("\xa0\xe9\xff");
    // The 27 characters line up one for one with the 27 bytes below them, in the same order.
    QTest::newRow("the 27 characters of 0x80..0x9F")
        << QStringLiteral("\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039"
                          "\u0152\u017D\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122"
                          "\u0161\u203A\u0153\u017E\u0178")
        << QByteArray("\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8e\x91\x92\x93"
                      "\x94\x95\x96\x97\x98\x99\x9a\x9b\x9c\x9e\x9f");
    // Each of these code points is encoded as its own byte only when that byte has no other
    // character; the others become '?'.
    QTest::newRow("C1 controls: only the undefined bytes stand for themselves")
        << QString::fromUtf16(u"\u0080\u0081\u008D\u008F\u0090\u009D\u009F")
        << QByteArray("?\x81\x8d\x8f\x90\x9d?");
    // Best fit, as Windows converts for code page 1252.
    QTest::newRow("letters to their base letter")
        << QStringLiteral(
               "Dvo\u0159\u00E1k \u0141\u00F3\u0142 \u0150\u0151\u0100\u01F0 \u0111\u0110")
        << QByteArray("Dvor\xe1k L\xf3l OoAj d\xd0");
    QTest::newRow("spaces to a blank")
        << QStringLiteral("a\u2009b\u2003c\u3000d\u200Ae") << QByteArray("a b c d e");
    QTest::newRow("dashes, primes, look-alikes")
        << QStringLiteral("\u2010\u2212\u2032\u221E\u2264\u02BC") << QByteArray("--'8='");
    QTest::newRow("greek letters with a look-alike")
        << QStringLiteral("\u03A9\u03B2\u03BC\u03C0") << QByteArray("O\xdf\xb5p");
    QTest::newRow("fullwidth forms")
        << QStringLiteral("\uFF01\uFF21\uFF41\uFF5E\uFF5F\uFF00") << QByteArray("!Aa~??");
    QTest::newRow("first and last listed, and past them")
        << QStringLiteral("\u0100\u30FB\u30FC\uFFFF") << QByteArray("A\xb7??");
    // Characters without a best fit, including CJK, become '?'.
    QTest::newRow("no best fit") << QStringLiteral("\u0138\u0416\u05D0x") << QByteArray("???x");
    QTest::newRow("cjk") << QStringLiteral("\u4E2D") << QByteArray("?");
    // A surrogate pair is one character, so it becomes a single '?' and not two; a lone surrogate
    // also becomes '?'.
    QTest::newRow("surrogate pair is one character")
        << QString::fromUtf16(u"a\U0001F600b") << QByteArray("a?b");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
}

void TestPlatform::ansiEncode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ansi::encode(text), bytes);
    // What is shown of a text is what it reads back as once stored.
    QCOMPARE(ansi::storable(text), ansi::decode(bytes));
    // storedChar maps one UTF-16 unit, so it is checked only on rows with a single unit; the
    // surrogate-pair row has 3 units and is skipped, while the lone surrogate is checked.
    if (text.size() == 1)
        QCOMPARE(QChar(ansi::storedChar(text[0].unicode())), ansi::decode(bytes).at(0));
}

void TestPlatform::ansiEveryByteRoundTrips()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // All 256 bytes, including NUL and the bytes with no character, decode and encode back to
    // themselves, so stored bytes survive a load and a save.
    QCOMPARE(ansi::encode(ansi::decode(all)), all);
}

// The word-at-a-time searches against a byte loop, over every stretch of
// texts whose neighbours of the byte (one bit off, 0x01, 0x80, 0xFF) would
// fool a search that tests words inexactly.
void TestPlatform::byteSearchFindsWhatALoopFinds()
{
    const QByteArray texts[] = {
        QByteArray("<a\x01<\x80\xff=<\x3d<<<\x00<b", 15),
        // "s" and "u" beside bytes one bit or a case away: "S", "U", "3", "5", "q", "w", 0xD3,
        // 0xF5.
        QByteArray("<s<S<u<U<3<5<q<w<\xd3<\xf5s<<u<<", 26),
        QByteArray("x<\x01u\x01<\x01<\x01s<\x7fu<sU<<Uu", 20),
        QByteArray("<=s<=U<>u=<=s..<=u"),
        QByteArray("\x01\x01\x01\x01\x01\x01\x01\x01<\x01\x01\x01\x01\x01\x01\x01", 16),
        QByteArray("no tag in these twenty bytes\x80\xff"),
        QByteArray(40, '<'),
    };
    for (const QByteArray& text : texts) {
        const char* const data = text.constData();
        // Every pair with from <= to is tried, including empty ranges and ranges that end at the
        // text's end, so each start alignment and each length is covered. For the 40-byte text
        // that is 41*42/2 = 861 ranges.
        for (qsizetype from = 0; from <= text.size(); ++from) {
            for (qsizetype to = from; to <= text.size(); ++to) {
                const char* first = data + from;
                // The reference result is the first '<' in [from, to), or the end of the range
                // itself when there is none; nextByte must return the same pointer in both cases.
                while (first < data + to && *first != '<')
                    ++first;
                // The last "<" followed by "s" or "u" in either case.
                const char* last = nullptr;
                // p + 1 < data + to keeps both bytes of the pair inside the range. last stays
                // nullptr when no pair is found, which is what prevBytePair must return then. The
                // lower-case arguments 's' and 'u' have to match the upper-case letters too.
                for (const char* p = data + from; p + 1 < data + to; ++p)
                    if (p[0] == '<' && (p[1] == 's' || p[1] == 'S' || p[1] == 'u' || p[1] == 'U'))
                        last = p;
                QCOMPARE(nextByte(data + from, data + to, '<'), first);
                QCOMPARE(prevBytePair(data + from, data + to, '<', 's', 'u'), last);
            }
        }
    }
}

void TestPlatform::settingsStoreKeepsStringsAcrossRuns()
{
    TempSettings settings;
    SettingsStore& s = settings.store();
    QVERIFY(!s.contains(QStringLiteral("compiler")));
    // A key that was never set gives back the default passed in.
    QCOMPARE(s.value(QStringLiteral("compiler"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    s.setValue(QStringLiteral("compiler"), QStringLiteral("C:\\hcw\\HCRTF.EXE"));
    s.setValue(QStringLiteral("Toolbars/MainTbar/Visible"), QStringLiteral("1"));
    s.setValue(QStringLiteral("Toolbars/MainTbar/DockRow"), QStringLiteral("0"));
    s.setValue(QStringLiteral("Toolbars/TextTbar/Visible"), QStringLiteral("0"));

    // reopen reads the store again, so the values checked after it must have been kept between
    // runs.
    settings.reopen();
    SettingsStore& again = settings.store();
    QCOMPARE(again.value(QStringLiteral("compiler")), QStringLiteral("C:\\hcw\\HCRTF.EXE"));
    // valueNames gives the names directly under a group; they are sorted so the check doesn't
    // depend on the order they come back in.
    QStringList names = again.valueNames(QStringLiteral("Toolbars/MainTbar"));
    names.sort();
    QCOMPARE(names, QStringList({QStringLiteral("DockRow"), QStringLiteral("Visible")}));
    // Removing a group removes every value under it but leaves sibling groups alone, as the
    // TextTbar value shows.
    again.remove(QStringLiteral("Toolbars/MainTbar"));
    QVERIFY(!again.contains(QStringLiteral("Toolbars/MainTbar/Visible")));
    QCOMPARE(again.value(QStringLiteral("Toolbars/TextTbar/Visible")), QStringLiteral("0"));
}

void TestPlatform::scriptedPrompterAnswersInOrder()
{
    ScriptedPrompter p;
    // Answers are queued in the order the questions will come, and each prompt takes the next one.
    p.answerMessage(Prompter::No).answerInput(QStringLiteral("42")).answerSaveFile(std::nullopt);
    Prompter& prompter = p;
    QCOMPARE(prompter.message(QStringLiteral("Save changes to x?"), QStringLiteral("Quillory"),
                              Prompter::Yes | Prompter::No | Prompter::Cancel,
                              Prompter::Icon::Question),
             Prompter::No);
    QCOMPARE(prompter.inputBox(QStringLiteral("Quillory"), QStringLiteral("Enter topic ID:"),
                               QStringLiteral("10")),
             std::optional<QString>(QStringLiteral("42")));
    QCOMPARE(prompter.saveFile(
                 Prompter::FileDialog{QStringLiteral("Save Project As..."), {}, {}, {}, {}}),
             std::nullopt);
    QVERIFY(p.allAnswered());
    // asked() records each question with its kind first; an input prompt shows its default in
    // brackets.
    QCOMPARE(p.asked(), QStringList({QStringLiteral("message: Quillory: Save changes to x?"),
                                     QStringLiteral("input: Quillory: Enter topic ID: [10]"),
                                     QStringLiteral("save: Save Project As...")}));
    QCOMPARE(p.lastIcon(), Prompter::Icon::Question);
}

void TestPlatform::scriptedPrompterFailsOnUnexpectedQuestion()
{
    ScriptedPrompter p;
    // Only an open-file answer is queued, so a message box has no answer waiting.
    p.answerOpenFile(QStringLiteral("a.qlp"));
    // The failure is recorded inside the prompter's message call; QEXPECT_FAIL with Continue marks
    // it as expected and lets the test go on to check the answer.
    QEXPECT_FAIL("", "a message box was not in the script", Continue);
    const auto answer = p.message(QStringLiteral("Hello"), QStringLiteral("Quillory"),
                                  Prompter::Yes | Prompter::No, Prompter::Icon::Question);
    QCOMPARE(answer, Prompter::No); // answered as if cancelled
}

void TestPlatform::qtFilterFromProgramForm_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qt");
    QTest::addColumn<QString>("initial");
    // The patterns named in the description are not repeated.
    QTest::newRow("project") << "Quillory Project  (*.qlp)|*.qlp"
                             << "Quillory Project  (*.qlp)"
                             << "Quillory Project  (*.qlp)";
#ifdef Q_OS_WIN
    QTest::newRow("bitmaps") << "Bitmaps|*.bmp;*.dib|All files|*.*"
                             << "Bitmaps (*.bmp *.dib);;All files (*.*)"
                             << "Bitmaps (*.bmp *.dib)";
    QTest::newRow("compiler") << "Help Compilers|hcrtf.exe|Programs|*.exe"
                              << "Help Compilers (hcrtf.exe);;Programs (*.exe)"
                              << "Help Compilers (hcrtf.exe)";
#else
    // Off Windows "*.*" misses names without a dot, and programs have no
    // ".exe": a dialog for programs starts on all files.
    QTest::newRow("bitmaps") << "Bitmaps|*.bmp;*.dib|All files|*.*"
                             << "Bitmaps (*.bmp *.dib);;All files (*)"
                             << "Bitmaps (*.bmp *.dib)";
    QTest::newRow("compiler") << "Help Compilers|hcrtf.exe|Programs|*.exe"
                              << "Help Compilers (hcrtf.exe);;Programs (*.exe);;All files (*)"
                              << "All files (*)";
    QTest::newRow("tool") << "Programs|*.exe|All files|*.*"
                          << "Programs (*.exe);;All files (*)"
                          << "All files (*)";
#endif
}

void TestPlatform::qtFilterFromProgramForm()
{
    QFETCH(QString, filter);
    QFETCH(QString, qt);
    QFETCH(QString, initial);
    QCOMPARE(QtPrompter::qtFilter(filter), qt);
    // initialFilter takes the converted filter and chooses the entry the dialog opens with.
    QCOMPARE(QtPrompter::initialFilter(qt), initial);
}

void TestPlatform::programDataFromTheProgramsFolder_data()
{
    // Every row's files are created empty under a fresh root, with the program taken to be in
    // root/bin.
    QTest::addColumn<QStringList>("files"); // below the temporary root
    QTest::addColumn<QString>("expected");  // relative to the root, empty for none
    // The program is always root/bin/quillory.
    QTest::newRow("installed") << QStringList{"share/quillory/examples/guide.qlp"}
                               << "share/quillory/examples/guide.qlp";
    QTest::newRow("beside the program")
        << QStringList{"bin/examples/guide.qlp"} << "bin/examples/guide.qlp";
    QTest::newRow("build folder") << QStringList{"examples/guide.qlp"} << "examples/guide.qlp";
    // When both places hold the file, the installed share path is chosen over the build folder.
    QTest::newRow("installed wins over the build folder")
        << QStringList{"examples/guide.qlp", "share/quillory/examples/guide.qlp"}
        << "share/quillory/examples/guide.qlp";
    // A different file in the searched place doesn't count, so the result is empty.
    QTest::newRow("nowhere") << QStringList{"examples/other.qlp"} << "";
}

void TestPlatform::programDataFromTheProgramsFolder()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    QTemporaryDir root;
    // bin is always made, even when no file goes in it, because it is the folder the search starts
    // from.
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("bin")));
    for (const QString& f : files) {
        QVERIFY(QDir(root.path()).mkpath(QFileInfo(f).path()));
        QFile file(root.filePath(f));
        // Opening for writing creates the empty file; only its existence matters.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString found =
        programDataFile(QStringLiteral("examples/guide.qlp"), root.filePath(QStringLiteral("bin")));
    // The expected path is cleaned the same way as the result, so ".." and doubled separators
    // don't make a false mismatch.
    QCOMPARE(found, expected.isEmpty() ? QString() : QDir::cleanPath(root.filePath(expected)));
}

void TestPlatform::fontDialogOpensOnTheFontsOwnStyle_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("regular") << false << false;
    QTest::newRow("bold") << true << false;
    QTest::newRow("italic") << false << true;
    QTest::newRow("bold italic") << true << true;
}

void TestPlatform::fontDialogOpensOnTheFontsOwnStyle()
{
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    // A family with several faces (condensed ones too where installed).
    QFont font(QStringLiteral("DejaVu Serif"));
    if (!QFontDatabase::families().contains(font.family()))
        QSKIP("DejaVu Serif (fonts-dejavu-core) is not installed");
    font.setPointSize(12);
    font.setBold(bold);
    font.setItalic(italic);
    QFontDialog dialog;
    // dialogFont has to give a font that the dialog opens on with the same family, weight, slant
    // and size as the one passed in.
    dialog.setCurrentFont(QtPrompter::dialogFont(font));
    const QFont shown = dialog.currentFont();
    QCOMPARE(shown.family(), font.family());
    QCOMPARE(shown.italic(), italic);
    QCOMPARE(shown.bold(), bold);
    QCOMPARE(shown.pointSize(), 12);
    // A condensed face passes only when the family has no plain "Bold" (for bold rows) or "Book"
    // (otherwise) style that could have been chosen instead.
    QVERIFY(!shown.styleName().contains(QStringLiteral("Condensed")) ||
            !QFontDatabase::styles(font.family()).contains(bold ? "Bold" : "Book"));
}


// Each argument comes back whole from the C runtime's splitting of a command
// line: the rules of CommandLineToArgvW.
void TestPlatform::windowsArgument_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain") << QStringLiteral("qlry7.hpj") << QStringLiteral("qlry7.hpj");
    QTest::newRow("folder with backslashes") << QStringLiteral("C:\\out\\g.hhp")
                                             << QStringLiteral("C:\\out\\g.hhp");
    // An argument with a blank is quoted; one without blanks or quotes is left as it is.
    QTest::newRow("blank") << QStringLiteral("C:\\my out\\g.hhp")
                           << QStringLiteral("\"C:\\my out\\g.hhp\"");
    QTest::newRow("empty") << QString() << QStringLiteral("\"\"");
    // An inner quote is escaped with a backslash inside the surrounding quotes.
    QTest::newRow("quote") << QStringLiteral("a\"b") << QStringLiteral("\"a\\\"b\"");
    // Backslashes directly before a quote are doubled and one more escapes the quote: two
    // backslashes then '"' become four backslashes and '\"'.
    QTest::newRow("backslashes before a quote")
        << QStringLiteral("a\\\\\"b") << QStringLiteral("\"a\\\\\\\\\\\"b\"");
    QTest::newRow("trailing backslash") << QStringLiteral("C:\\my out\\")
                                        << QStringLiteral("\"C:\\my out\\\\\"");
    // A value that holds '" "' stays one argument, with both quotes escaped, and is not split into
    // two names.
    QTest::newRow("image name meant to split")
        << QStringLiteral("C:\\p\\a\" \"C:\\x.png") << QStringLiteral("\"C:\\p\\a\\\" \\\"C:\\x.png\"");
}

void TestPlatform::windowsArgument()
{
    QFETCH(QString, argument);
    QFETCH(QString, quoted);
    QCOMPARE(::windowsArgument(argument), quoted);
    // The program in quotes, the first argument right after it.
    QCOMPARE(WindowsCommandLine(QStringLiteral("C:\\Tools\\hhc.exe"), {argument, QStringLiteral("x")}),
             "\"C:\\Tools\\hhc.exe\"" + quoted + " x");
}

void TestPlatform::shownValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("path");
    // Both kinds of display are limited to 60 characters; longer values are cut and marked with
    // "...".
    const QString sixty(60, QLatin1Char('a'));
    QTest::newRow("short") << QStringLiteral("yes") << QStringLiteral("yes") << QStringLiteral("yes");
    QTest::newRow("sixty") << sixty << sixty << sixty;
    // 61 characters: shownValue keeps the first 57 and adds "..." (57 + 3 = 60); shownPath puts
    // "..." in front and keeps the last 57 (3 + 56 + 1 = 60).
    QTest::newRow("sixty-one") << sixty + QLatin1Char('b') << QString(57, QLatin1Char('a')) + "..."
                               << "..." + QString(56, QLatin1Char('a')) + QLatin1Char('b');
    // Control characters are shown as \xNN escapes in both forms.
    QTest::newRow("NUL and line feed") << QString::fromLatin1("a\0b\nc", 5)
                                       << QStringLiteral("a\\x00b\\x0Ac")
                                       << QStringLiteral("a\\x00b\\x0Ac");
    // 56 'a's, \x01 and "tail" escape to 64 characters. shownValue can't keep the 4-character
    // escape whole within 60, so it stops after the 'a's (56 + 3 = 59). shownPath keeps the escape
    // and "tail" whole (3 + 49 + 8 = 60).
    QTest::newRow("escape not split by the cut")
        << QString(56, QLatin1Char('a')) + QStringLiteral("\x01tail")
        << QString(56, QLatin1Char('a')) + QStringLiteral("...")
        << QStringLiteral("...") + QString(49, QLatin1Char('a')) + QStringLiteral("\\x01tail");
}

void TestPlatform::shownValues()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(QString, path);
    QCOMPARE(shownValue(value), shown);
    QCOMPARE(shownPath(value), path);
    QVERIFY(shownValue(value).size() <= 60 && shownPath(value).size() <= 60);
}

// A link at an output's name is replaced by the new file; the file it led
// to, outside the folder, keeps its bytes.
void TestPlatform::outputFileReplacesLinks()
{
    // Two separate folders, so anything written through the link would show up in the outside one.
    QTemporaryDir outside, dir;
    const QString target = outside.filePath(QStringLiteral("precious.txt"));
    QVERIFY(writeFile(target, "precious"));
    const QString out = dir.filePath(QStringLiteral("page.html"));
    QVERIFY(QFile::link(target, out));
    // An empty string means the write succeeded; failures return a message.
    QCOMPARE(writeOutputFile(out, "new page"), QString());
    QCOMPARE(readFile(target), QByteArray("precious"));
    // The link itself has become a regular file, and the target kept its old bytes.
    QCOMPARE(fileKindAt(out), FileKind::Regular);
    QCOMPARE(readFile(out), QByteArray("new page"));
    // A dangling link is replaced the same way; a plain file too.
    const QString dangling = dir.filePath(QStringLiteral("gone.html"));
    // The link leads to a name that doesn't exist in the outside folder.
    QVERIFY(QFile::link(outside.filePath(QStringLiteral("nothing")), dangling));
    QCOMPARE(writeOutputFile(dangling, "x"), QString());
    QCOMPARE(writeOutputFile(out, "again"), QString());
    QCOMPARE(readFile(out), QByteArray("again"));
    // Only the two outputs are in the folder; entries would also list any leftover link or
    // temporary file.
    QCOMPARE(entries(dir.path()), (QStringList{"gone.html", "page.html"}));
    // Nothing was created outside through the dangling link.
    QCOMPARE(entries(outside.path()), QStringList{"precious.txt"});
}

void TestPlatform::outputFileRefusesWhatIsNotAFile_data()
{
    // Each kind is paired with the phrase the refusal message uses for it.
    QTest::addColumn<SpecialFile>("kind");
    QTest::addColumn<QString>("what");
    QTest::newRow("device") << SpecialFile::Device << QStringLiteral("a device");
    QTest::newRow("pipe") << SpecialFile::Pipe << QStringLiteral("a pipe");
    QTest::newRow("socket") << SpecialFile::Socket << QStringLiteral("a socket");
    QTest::newRow("folder") << SpecialFile::Folder << QStringLiteral("a folder");
}

// Nothing is written, nothing opened (a pipe would block), nothing left.
void TestPlatform::outputFileRefusesWhatIsNotAFile()
{
    QFETCH(SpecialFile, kind);
    QFETCH(QString, what);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("help10.html"));
    // makeSpecialFile returns a reason when this kind can't be made here, and the row is skipped
    // rather than failed.
    if (const QString why = makeSpecialFile(path, kind); !why.isEmpty())
        QSKIP(qPrintable(why));
    const FileKind before = fileKindAt(path);
    // The refused path is quoted with the platform's native separators.
    QCOMPARE(writeOutputFile(path, "page"),
             QStringLiteral("Cannot write %1: it is %2, not a file")
                 .arg(QDir::toNativeSeparators(path), what));
    // The entry is still of the same kind, so it wasn't replaced; the listing shows nothing else
    // was left beside it.
    QCOMPARE(fileKindAt(path), before);
    QCOMPARE(entries(dir.path()), QStringList{"help10.html"});
}

// The project file and an output name are the same file when one is a link
// to the other or the paths differ only by "." and "..".
void TestPlatform::sameFile()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("p")));
    const QString project = dir.filePath(QStringLiteral("p/guide.hhp"));
    QVERIFY(writeFile(project, "[PROJECT]"));
    // "." and ".." are resolved before comparing, so both paths name the same file.
    QVERIFY(isSameFile(project, dir.filePath(QStringLiteral("p/../p/./guide.hhp"))));
    QVERIFY(!isSameFile(project, dir.filePath(QStringLiteral("p/guide.hhk"))));
    const QString link = dir.filePath(QStringLiteral("link.hhp"));
    QVERIFY(QFile::link(project, link));
    // The two arguments are treated differently: a link given first is followed to the file it
    // leads to, but a link given second is not, because an output at that name would replace the
    // link.
    QVERIFY(isSameFile(link, project)); // the file the project link leads to
    QVERIFY(isSameFile(link, link));    // the link itself would be replaced
    QVERIFY(!isSameFile(project, link)); // a link at the output name is replaced, not followed
    // nameOfFileIn returns whichever listed name in the folder is the same file as the project;
    // the folder "p/." resolves to p.
    QCOMPARE(nameOfFileIn(project, dir.filePath(QStringLiteral("p/.")),
                          {QStringLiteral("guide.hhk"), QStringLiteral("guide.hhp")}),
             QStringLiteral("guide.hhp"));
    // The project isn't directly in the root folder, so no name matches and the result is empty.
    QCOMPARE(nameOfFileIn(project, dir.path(), {QStringLiteral("guide.hhp")}), QString());
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
