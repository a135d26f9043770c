// The contents editor command.

#include "main.h"

#include "contents/ui/cntdlg.h"
#include "document/windowdef.h"
#include "html/htmlproject.h"
#include "mainwindow/actions.h"

#include <QAction>

namespace
{

// "guide.hlp" for "..\help\guide.hlp".
QByteArray fileNamePart(const QByteArray& path)
{
    // Keeps the position just past the last backslash, slash or colon, so "C:name.hlp" gives
    // "name.hlp". A path without any separator comes back whole, and one ending in a separator
    // gives an empty name.
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i)
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':')
            start = i + 1;
    return path.mid(start);
}

} // namespace

void TMainForm::createContentsCommands()
{
    // Only the menu item carries the F6 shortcut; the toolbar button below has the picture
    // instead.
    ContentsEditorItem = makeAction(this, "ContentsEditorItem", "&Contents Editor...",
                                    "Contents File Editor", nullptr, QKeySequence(Qt::Key_F6));
    ContentsBtn = makeAction(this, "ContentsBtn", "Contents Editor", "Contents Editor", "contents");
    for (QAction* a : {ContentsEditorItem, ContentsBtn})
        connect(a, &QAction::triggered, this, &TMainForm::CntBtn1Click);
}

void TMainForm::CntBtn1Click()
{
    // The dialog lives on the stack only for the length of exec(), so it starts fresh from the
    // project on every call.
    TContentsBox box(m_settings, m_prompter, this);
    box.setProject(Doc.Topics, windowdef::windowNames(Doc.WindowDefs));
    // The help file goes in as its bare name, cut from whatever path the project holds.
    box.openOrStart(contentsFilePath(Doc, Doc.FileName), Doc.HelpTitle.bytes(),
                    fileNamePart(Doc.HelpFile.bytes()));
    box.exec();
}
