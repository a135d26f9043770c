// libFuzzer target for the RTF reader: any bytes must read without a crash,
// and whatever was read must write and read again to the same bytes.
#include "editing/rtflayout.h"
#include "editing/rtfreader.h"
#include "editing/rtfwriter.h"

#include <QGuiApplication>
#include <QTextDocument>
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
    return 0;
}
