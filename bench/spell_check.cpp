// The spelling check of every topic of a project without the window: the
// visible text of each topic, its words, each word checked against the
// dictionary. Prints the topic text checked per second.
//
//   quillory-bench-spell PROJECT.qlp [LANGUAGE]

#include "check/topictext.h"
#include "document/projectfile.h"
#include "platform/ansicodec.h"
#include "spelling/speller.h"
#include "spelling/spellwords.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fputs("usage: quillory-bench-spell PROJECT.qlp [LANGUAGE]\n", stderr);
        return 2;
    }
    TProjectData project;
    if (const QString error = readProjectFile(args[1], project); !error.isEmpty()) {
        std::fputs(qPrintable(error + QLatin1Char('\n')), stderr);
        return 2;
    }
    // The user dictionary goes into a temporary folder that is removed at exit, so the run writes
    // to no lasting user dictionary.
    QTemporaryDir dir;
    TSpeller speller;
    QString error;
    // Without a second argument the language is en_US.
    if (!speller.open(args.value(2, QStringLiteral("en_US")),
                      dir.filePath(QStringLiteral("user.dic")), &error)) {
        std::fputs(qPrintable(error + QLatin1Char('\n')), stderr);
        return 2;
    }
    QElapsedTimer timer;
    // Timing starts after the project and the dictionary are loaded, so only text extraction, word
    // splitting and checking are measured.
    timer.start();
    qint64 bytes = 0, words = 0, unknown = 0;
    for (int i = 0; i < project.Topics.Count(); ++i) {
        const QByteArray& rtf = project.Topics.Get(i)->Text;
        // The count is of the stored RTF bytes, not of the extracted text, so MB/s is of RTF read.
        bytes += rtf.size();
        const QString text = ansi::decode(topicPlainText(rtf));
        for (const WordSpan& w : spellWords(text)) {
            ++words;
            // Each span is a start and length into the decoded text; every word that is not found
            // counts as unknown.
            if (!speller.check(text.mid(w.start, w.length)))
                ++unknown;
        }
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%d topics, %.1f MB of topic text, %lld words (%lld unknown) in %.2f s: "
                "%.1f MB/s\n",
                project.Topics.Count(), bytes / 1e6, static_cast<long long>(words),
                static_cast<long long>(unknown), seconds, bytes / 1e6 / seconds);
    return 0;
}
