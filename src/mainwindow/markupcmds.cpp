// The help markup commands: links, anchors, images, buttons and the end of
// the non-scrolling region, from the Tools menu, the Help Tools toolbar and
// the topic grid's menu.

#include "main.h"

#include "editing/palette.h"
#include "editing/ui/srichedit.h"
#include "mainwindow/actions.h"

#include <QAction>

void TMainForm::createMarkupCommands()
{
    using Qt::CTRL;
    LinkItem = makePlaceholder(this, "LinkItem", "&Link...", "Create a link", nullptr,
                               QKeySequence(CTRL | Qt::Key_L));
    ImageItem = makePlaceholder(this, "ImageItem", "&Image...", "Insert an image", nullptr,
                                QKeySequence(CTRL | Qt::Key_G));
    ButtonItem = makePlaceholder(this, "ButtonItem", "&Button...", "Insert a button");
    EndStaticItem =
        makePlaceholder(this, "EndStaticItem", "&EndStatic", "Mark end of non-scrolling region",
                        nullptr, QKeySequence(CTRL | Qt::Key_K));
    AnchorItem = makePlaceholder(this, "AnchorItem", "&Anchor...", "Create an anchor");

    LinkBtn = makePlaceholder(this, "LinkBtn", "Link", "Link", "link");
    AnchorBtn = makePlaceholder(this, "AnchorBtn", "Anchor", "Anchor", "anchor");
    ImageBtn = makePlaceholder(this, "ImageBtn", "Image", "Image", "image");
    ButtonBtn = makePlaceholder(this, "ButtonBtn", "Button", "Button", "button");
    EndStaticBtn = makePlaceholder(this, "EndStaticBtn", "End Static",
                                   "Mark end of non-scrolling region", "endstatic");

    QuickLinkItem = makePlaceholder(this, "QuickLinkItem", "&Link", "");
    QuickPopupItem = makePlaceholder(this, "QuickPopupItem", "Pop&up Link", "");
    SpecialLinkItem = makePlaceholder(this, "SpecialLinkItem", "&Special Link...", "");
}

void TMainForm::InsertMarkup(const QString& markup)
{
    if (RichEdit1->isReadOnly()) // no topic to hold it
        return;
    RichEdit1->insertMarkup(markup, palette::color(Prefs.InsColor));
    SelectionChange();
}
