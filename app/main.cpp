// The Quillory program: splash window, main window, message loop.

#include "mainwindow/main.h"
#include "mainwindow/ui/about.h"
#include "platform/apptitle.h"
#include "platform/ui/qtprompter.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle);
    QApplication::setApplicationVersion(QStringLiteral(QUILLORY_VERSION));
    QApplication::setWindowIcon(QIcon(quilloryPicture(64)));
    // Desktops match the window to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillory.Quillory"));

    TSplash splash;
    splash.show();
    splash.setStatus(QStringLiteral("initializing...."));

    QtSettingsStore settings;
    QtPrompter prompter;
    TMainForm form(settings, prompter);
    prompter.setParent(&form);
    splash.setStatus(QStringLiteral("loading preferences...."));
    splash.setStatus(QStringLiteral("launching application...."));
    splash.finish(&form);

    form.show();
    form.FormShow(app.arguments().mid(1));
    return app.exec();
}
