// The editor's RTF against Qt's HTML on the same document: reading (our
// reader vs QTextDocument::setHtml) and writing (our writer vs toHtml) of an
// editor-like topic of about 200 KB and of about 2 MB. Then the HTML
// export's RTF-to-HTML converter on the 2 MB topic in MB/s, and, when
// Debian's unrtf is installed, "unrtf --html" on the same file in the same
// run. Medians of N runs.
//
//   quillory-bench-rtf [RUNS=7]

#include "editing/rtfreader.h"
#include "editing/rtfwriter.h"
#include "html/rtf2html.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

// A linear congruential generator: each call multiplies and adds in 32-bit unsigned arithmetic, so
// the value wraps modulo 2^32, and a fixed seed always yields the same sequence.
struct Rng {
    quint32 s;
    quint32 next() { return s = s * 1664525u + 1013904223u; }
    // Drops the low 8 bits of the next value before taking the remainder; n must be positive, and
    // the result lies in 0..n-1.
    int below(int n) { return int((next() >> 8) % quint32(n)); }
};

// Two entries carry RTF hex escapes instead of plain letters, so the reader's escape decoding is
// part of every timed read.
const char* const kWords[] = {"help",   "topic", "window", "the",     "project",  "click",
                              "select", "menu",  "file",   "open",    "save",     "a",
                              "to",     "and",   "of",     "button",  "dialog",   "text",
                              "format", "build", "index",  "keyword", "caf\\'e9", "na\\'efve"};

// Joins n words drawn from kWords with single blanks between them; n of 0 gives an empty array.
QByteArray words(Rng& rng, int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i) {
        if (i)
            out += ' ';
        out += kWords[rng.below(int(std::size(kWords)))];
    }
    return out;
}

// The editor's layout: formatted runs, markup in the highlight colour,
// centred headings and bullet lists.
QByteArray topic(qsizetype bytes)
{
    // The fixed seed makes both sizes the same document on every run, so timings from different
    // runs compare.
    Rng rng{42};
    QByteArray rtf =
        "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman"
        "\\fcharset2 Symbol;}{\\f2\\fmodern Courier New;}}\r\n{\\colortbl\\red0\\green0"
        "\\blue0;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\r\n\\deflang1033"
        "\\pard\\plain\\f0\\fs28\\b Title";
    // Stops at the first paragraph that reaches the size, so the result is longer than `bytes` by
    // up to one paragraph plus the closing group.
    while (rtf.size() < bytes) {
        switch (rng.below(4)) {
        // A two-item bullet list in the paragraph-numbering form, with the bullet drawn in the
        // Symbol font, which is entry 1 of the font table.
        case 0:
            rtf +=
                "\r\n\\par \\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-200\\li200"
                "{\\pntext\\f1\\'b7\\tab}\\plain\\f0\\fs22 " +
                words(rng, 8) + "\r\n\\par {\\pntext\\f1\\'b7\\tab}" + words(rng, 8);
            break;
        // Colour table entry 2 is 0,128,0 and entry 1 is 255,0,0, so this is struck-through green
        // text followed by a red [href=N] with N in 0..499.
        case 1:
            rtf += "\r\n\\par \\pard\\plain\\f0\\fs22 See \\cf2\\strike " + words(rng, 2) +
                   "\\plain\\f0\\fs22\\cf1 [href=" + QByteArray::number(rng.below(500)) +
                   "]\\plain\\f0\\fs22  " + words(rng, 12);
            break;
        case 2:
            rtf += "\r\n\\par \\pard\\qc\\plain\\f0\\fs24\\i " + words(rng, 5);
            break;
        default:
            rtf += "\r\n\\par \\pard\\plain\\f0\\fs22 " + words(rng, 20) + " \\b " + words(rng, 3) +
                   "\\plain\\f0\\fs22  " + words(rng, 15) + " \\f2 " + words(rng, 2) + "\\f0  " +
                   words(rng, 10);
        }
    }
    return rtf + "\r\n\\par }\r\n";
}

// Calls f once untimed, then `runs` timed calls, and returns the middle value: for 7 runs the
// fourth fastest, for an even count the upper of the two middle values; runs must be at least 1 or
// the vector is empty.
template <typename F> double medianMs(int runs, F f)
{
    std::vector<double> times;
    f(); // warm-up
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless one is already set, so the text layout QTextDocument
    // needs works without a display.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    // A non-numeric argument makes atoi return 0, which qMax raises to 1.
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 7;
    std::printf("%-8s %10s %10s %12s %12s %12s %12s\n", "topic", "rtf bytes", "html bytes",
                "rtf read ms", "html read ms", "rtf write ms", "html write ms");
    QByteArray large; // the 2 MB topic, for the converter
    // 204800 and 2097152 bytes of generated RTF.
    for (const qsizetype size : {qsizetype(200) * 1024, qsizetype(2) * 1024 * 1024}) {
        // The bytes the editor would store for it: the writer's layout.
        QTextDocument doc;
        rtf::read(topic(size), &doc);
        // The generated RTF is read and written once before timing, so what is timed is the
        // writer's own layout rather than the generator's.
        const QByteArray rtf = rtf::write(doc);
        rtf::read(rtf, &doc);
        // A second write must give the same bytes; otherwise the read and write timings would not
        // be of the same document.
        if (rtf::write(doc) != rtf) {
            std::fputs("the topic does not round-trip\n", stderr);
            return 1;
        }
        const QString html = doc.toHtml();
        // Each timed read builds a fresh document, so its construction is part of the time, for
        // RTF and HTML alike.
        const double rtfRead = medianMs(runs, [&] {
            QTextDocument d;
            rtf::read(rtf, &d);
        });
        const double htmlRead = medianMs(runs, [&] {
            QTextDocument d;
            d.setHtml(html);
        });
        QByteArray written;
        // The result goes to an outer variable so the write is not discarded unused.
        const double rtfWrite = medianMs(runs, [&] { written = rtf::write(doc); });
        QString htmlOut;
        const double htmlWrite = medianMs(runs, [&] { htmlOut = doc.toHtml(); });
        std::printf("%-8s %10lld %10lld %12.1f %12.1f %12.1f %12.1f\n",
                    size < 1024 * 1024 ? "200 KB" : "2 MB", qlonglong(rtf.size()),
                    qlonglong(html.toUtf8().size()), rtfRead, htmlRead, rtfWrite, htmlWrite);
        // The last loop pass is the 2 MB topic, which is what the converter and unrtf then get.
        large = rtf;
    }

    QByteArray fragment;
    const double convertMs = medianMs(runs, [&] { fragment = RtfToHtml(large); });
    // Bytes in millions over seconds: 2097152 bytes in 10 ms gives 2.097 / 0.01, about 210 MB/s.
    const double mbPerSecond = large.size() / 1e6 / (convertMs / 1e3);
    std::printf("\nRtfToHtml, 2 MB topic: %.2f ms, %.0f MB/s (median of %d; %lld bytes of HTML)\n",
                convertMs, mbPerSecond, runs, qlonglong(fragment.size()));
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty()) {
        std::printf("unrtf: not installed, no ratio\n");
        return 0;
    }
    QTemporaryFile file;
    // The flush puts the bytes in the file before unrtf opens it by name.
    if (!file.open() || file.write(large) != large.size() || !file.flush()) {
        std::fputs("cannot write the topic for unrtf\n", stderr);
        return 1;
    }
    bool ran = true;
    // At most 3 runs, since each is a separate process; medianMs adds one untimed warm-up start.
    const double unrtfMs = medianMs(std::min(runs, 3), [&] {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(unrtf, {QStringLiteral("--html"), file.fileName()});
        // Once any run fails to finish normally, `ran` stays false for the rest; -1 waits with no
        // time limit.
        ran = ran && p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit;
    });
    if (!ran) {
        std::fputs("unrtf did not run\n", stderr);
        return 1;
    }
    std::printf("unrtf --html, same file: %.1f ms, %.1f MB/s (median of %d); RtfToHtml is %.0fx "
                "faster\n",
                unrtfMs, large.size() / 1e6 / (unrtfMs / 1e3), std::min(runs, 3),
                unrtfMs / convertMs);
    return 0;
}
