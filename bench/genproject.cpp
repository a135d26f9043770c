// Writes a synthetic project of N topics whose texts look like what the
// editor writes (font and colour tables, formatted runs, markup, bullets),
// about `kb` kilobytes each. Deterministic for the same arguments.
//
//   quillory-genproject N OUT.qlp [kb=10] [all]
//
// With "all" the topics also hold general links, anchors, images, buttons
// and macro jumps, as a project checked before release does.

#include "document/project.h"
#include "document/projectfile.h"

#include <QCoreApplication>
#include <cstdio>

namespace
{

struct Rng {
    quint32 s;
    quint32 next() { return s = s * 1664525u + 1013904223u; }
    int below(int n) { return int((next() >> 8) % quint32(n)); }
};

const char* const kWords[] = {
    "help",      "topic",   "window",   "the",   "project", "click", "select",   "menu",
    "file",      "open",    "save",     "a",     "to",      "and",   "of",       "button",
    "dialog",    "text",    "format",   "build", "compile", "index", "keyword",  "contents",
    "author",    "page",    "link",     "image", "with",    "for",   "caf\\'e9", "r\\'e9sum\\'e9",
    "na\\'efve", "options", "settings", "print", "view"};

QByteArray paragraphText(Rng& rng, int words)
{
    QByteArray out;
    for (int i = 0; i < words; ++i) {
        if (i)
            out += ' ';
        out += kWords[rng.below(int(std::size(kWords)))];
    }
    return out;
}

// A general link, an anchor, an image or a button with a macro jump.
QByteArray moreMarkup(Rng& rng, int topicCount, int topic, int& anchors)
{
    const QByteArray other = QByteArray::number((rng.below(topicCount) + 1) * 10);
    switch (rng.below(4)) {
    case 0:
        return "\\strike see also\\plain\\f0\\fs22\\cf1 [link=qlry" + other + "]\\plain\\f0\\fs22 ";
    case 1:
        return "\\cf1 [#=t" + QByteArray::number(topic) + "_" + QByteArray::number(anchors++) +
               "]\\plain\\f0\\fs22 ";
    case 2:
        return "\\cf1 \\{bmc picture" + QByteArray::number(rng.below(50)) +
               ".bmp\\}\\plain\\f0\\fs22 ";
    default:
        return "\\cf1 \\{button Go, JI(`',`qlry" + other + "');\\}\\plain\\f0\\fs22 ";
    }
}

QByteArray topicRtf(Rng& rng, int topicCount, int targetBytes, int topic, bool allMarkup)
{
    int anchors = 0;
    QByteArray rtf =
        "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset2 "
        "Symbol;}{\\f2\\fmodern Courier New;}{\\f3\\froman Times New Roman;}}\r\n"
        "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green128\\blue0;"
        "\\red0\\green0\\blue255;}\r\n"
        "\\deflang1033\\pard\\plain\\f0\\fs28\\b ";
    rtf += paragraphText(rng, 4);
    while (rtf.size() < targetBytes) {
        switch (rng.below(5)) {
        case 0: // bullets
            rtf +=
                "\r\n\\par \\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-200\\li200"
                "{\\pntext\\f1\\'b7\\tab}\\plain\\f0\\fs22 ";
            rtf += paragraphText(rng, 8);
            for (int i = rng.below(3); i >= 0; --i)
                rtf += "\r\n\\par {\\pntext\\f1\\'b7\\tab}" + paragraphText(rng, 8);
            break;
        case 1: // a hotspot in the highlight colour
            rtf += "\r\n\\par \\pard\\plain\\f0\\fs22 See \\plain\\f0\\fs22\\cf1 [href=" +
                   QByteArray::number((rng.below(topicCount) + 1) * 10) + "]\\plain\\f0\\fs22  " +
                   paragraphText(rng, 3) +
                   " \\plain\\f0\\fs22\\cf1 "
                   "[end]\\plain\\f0\\fs22  " +
                   paragraphText(rng, 10);
            if (allMarkup)
                rtf += " " + moreMarkup(rng, topicCount, topic, anchors) + paragraphText(rng, 4);
            break;
        case 2: // centred heading
            rtf += "\r\n\\par \\pard\\qc\\plain\\f3\\fs24\\i " + paragraphText(rng, 5);
            break;
        default: // body text with a bold run and an underlined run
            rtf += "\r\n\\par \\pard\\plain\\f0\\fs22 " + paragraphText(rng, 20) + " \\b " +
                   paragraphText(rng, 3) + "\\plain\\f0\\fs22  " + paragraphText(rng, 15) +
                   " \\ul " + paragraphText(rng, 2) + "\\plain\\f0\\fs22  " +
                   paragraphText(rng, 10);
            break;
        }
    }
    rtf += "\r\n\\par }\r\n";
    return rtf;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("usage: quillory-genproject N OUT.qlp [kb=10] [all]\n", stderr);
        return 2;
    }
    const int count = args[1].toInt();
    const int kb = args.size() > 3 ? args[3].toInt() : 10;
    const bool allMarkup = args.size() > 4 && args[4] == QLatin1String("all");
    TProjectData project;
    project.HelpTitle = "Synthetic Help";
    project.HelpFile = "synthetic.hlp";
    project.ConfigMacros = {"BrowseButtons()"};
    project.WindowDefs = {"main=\"Synthetic Help\",(0,0,1023,1023),0,,,f2"};
    project.Compress = true;
    Rng rng{quint32(count)};
    for (int i = 0; i < count; ++i) {
        auto t = std::make_unique<TTopic>();
        t->SetNumber((i + 1) * 10);
        t->ContextString = defaultContextString(t->Number);
        t->Title = "Topic " + QByteArray::number(i + 1) + " " + paragraphText(rng, 3);
        t->Keywords = paragraphText(rng, 2).replace(' ', ';');
        t->BrowseSeq = "main:" + QByteArray::number(i + 1).rightJustified(5, '0');
        t->Text = topicRtf(rng, count, kb * 1024, i, allMarkup);
        project.Topics.Add(std::move(t));
    }
    if (const QString error = writeProjectFile(args[2], project); !error.isEmpty()) {
        std::fputs(qPrintable(error + QLatin1Char('\n')), stderr);
        return 1;
    }
    return 0;
}
