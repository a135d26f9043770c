// libFuzzer target for the RTF reader: any bytes must read without a crash,
// and whatever was read must write and read again to the same bytes. Read as
// a help topic file into text models, the bytes must write as they do read
// into documents, wherever the model reading does not step back.
#include "editing/rtflayout.h"
#include "editing/rtfreader.h"
#include "editing/rtfwriter.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <memory>
#include <vector>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char arg0[] = "fuzz_rtf";
    static char* argv[] = {arg0, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);

    QTextDocument doc;
    rtf::read(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), &doc);
    const QByteArray once = rtf::write(doc);
    QTextDocument again;
    rtf::read(once, &again);
    if (rtf::write(again) != once)
        std::abort(); // the writer's own output must be a fixed point
    if (!rtf::isEditorLayout(once))
        std::abort(); // and in the layout the builds read

    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto footnote = [](QChar mark, const QString& text) { return QString(mark) + text; };
    std::vector<std::unique_ptr<QTextDocument>> docs;
    docs.push_back(std::make_unique<QTextDocument>());
    rtf::HelpReading viaDocuments;
    viaDocuments.footnote = footnote;
    viaDocuments.page = [&docs] {
        docs.push_back(std::make_unique<QTextDocument>());
        return docs.back().get();
    };
    rtf::readHelp(bytes, docs.front().get(), viaDocuments);
    std::vector<std::unique_ptr<rtf::TextModel>> models;
    models.push_back(std::make_unique<rtf::TextModel>());
    models.front()->clear();
    rtf::TextStyles styles;
    rtf::HelpModelReading viaModels;
    viaModels.footnote = footnote;
    viaModels.styles = &styles;
    viaModels.page = [&models] {
        models.push_back(std::make_unique<rtf::TextModel>());
        models.back()->clear();
        return models.back().get();
    };
    if (rtf::readHelp(bytes, models.front().get(), viaModels)) {
        if (models.size() != docs.size())
            std::abort();
        for (size_t i = 0; i < docs.size(); ++i)
            if (rtf::write(*models[i], styles) != rtf::write(*docs[i]))
                std::abort();
    }
    return 0;
}
