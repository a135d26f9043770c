// The help markup commands: links, anchors, images, buttons and the end of
// the non-scrolling region, from the Tools menu, the Help Tools toolbar and
// the topic grid's menu.

#include "main.h"

#include "document/markup.h"
#include "document/windowdef.h"
#include "editing/palette.h"
#include "editing/ui/imageb.h"
#include "editing/ui/linkdlg.h"
#include "editing/ui/srichedit.h"
#include "mainwindow/actions.h"
#include "platform/ansicodec.h"
#include "platform/prompter.h"

#include <QAction>

// Creates the menu items, toolbar buttons and quick link items, then connects each group to one
// shared handler, so a menu item, its button and its shortcut all run the same code.
void TMainForm::createMarkupCommands()
{
    using Qt::CTRL;
    LinkItem = makeAction(this, "LinkItem", "&Link...", "Create a link", nullptr,
                          QKeySequence(CTRL | Qt::Key_L));
    ImageItem = makeAction(this, "ImageItem", "&Image...", "Insert an image", nullptr,
                           QKeySequence(CTRL | Qt::Key_G));
    ButtonItem = makeAction(this, "ButtonItem", "&Button...", "Insert a button");
    EndStaticItem =
        makeAction(this, "EndStaticItem", "&EndStatic", "Mark end of non-scrolling region", nullptr,
                   QKeySequence(CTRL | Qt::Key_K));
    AnchorItem = makeAction(this, "AnchorItem", "&Anchor...", "Create an anchor");

    LinkBtn = makeAction(this, "LinkBtn", "Link", "Link", "link");
    AnchorBtn = makeAction(this, "AnchorBtn", "Anchor", "Anchor", "anchor");
    ImageBtn = makeAction(this, "ImageBtn", "Image", "Image", "image");
    ButtonBtn = makeAction(this, "ButtonBtn", "Button", "Button", "button");
    EndStaticBtn = makeAction(this, "EndStaticBtn", "End Static",
                              "Mark end of non-scrolling region", "endstatic");

    // QuickLinkItem and QuickPopupItem skip the link dialog and link straight to the topic
    // selected in the grid, through LinkClick.
    QuickLinkItem = makeAction(this, "QuickLinkItem", "&Link", "");
    QuickPopupItem = makeAction(this, "QuickPopupItem", "Pop&up Link", "");
    SpecialLinkItem = makeAction(this, "SpecialLinkItem", "&Special Link...", "");

    // SpecialLinkItem opens the same link dialog as LinkItem.
    for (QAction* a : {LinkItem, LinkBtn, SpecialLinkItem})
        connect(a, &QAction::triggered, this, &TMainForm::LinkBtnClick);
    for (QAction* a : {AnchorItem, AnchorBtn})
        connect(a, &QAction::triggered, this, &TMainForm::AnchBtnClick);
    for (QAction* a : {ImageItem, ImageBtn})
        connect(a, &QAction::triggered, this, &TMainForm::ImgBtnClick);
    for (QAction* a : {ButtonItem, ButtonBtn})
        connect(a, &QAction::triggered, this, &TMainForm::ButtonBtnClick);
    for (QAction* a : {EndStaticItem, EndStaticBtn})
        connect(a, &QAction::triggered, this, &TMainForm::KeepBtnClick);
    connect(QuickLinkItem, &QAction::triggered, this, [this] { LinkClick(false); });
    connect(QuickPopupItem, &QAction::triggered, this, [this] { LinkClick(true); });
}

void TMainForm::InsertMarkup(const QString& markup)
{
    if (RichEdit1->isReadOnly()) // no topic to hold it
        return;
    // Inserted markup is coloured with the palette entry chosen in Prefs.InsColor. Every insertion
    // in this file is followed by SelectionChange, because the insertion changes the editor's
    // selection.
    RichEdit1->insertMarkup(markup, palette::color(Prefs.InsColor));
    SelectionChange();
}

void TMainForm::InsertLink(const markup::Link& link)
{
    QString title;
    // For a topic link, the target holds the topic's number as text. A target that is not a
    // number, or a number that no topic has, inserts nothing. The topic's title is decoded from
    // its ANSI bytes for insertLink; for other kinds of link the title stays empty.
    if (link.topicLink) {
        bool ok = false;
        const int position = Doc.Topics.FindTopicByNumber(link.target.toInt(&ok));
        if (!ok || position < 0)
            return;
        title = ansi::decode(Doc.Topics.Get(position)->Title.bytes());
    }
    RichEdit1->insertLink(link, title, palette::color(Prefs.InsColor));
    SelectionChange();
}

void TMainForm::LinkBtnClick()
{
    // The dialog gets the topics, the topic selected in the grid and the project's window names.
    // Nothing is inserted if the dialog is not accepted or if link() returns no value.
    TLinkBox box(m_prompter, this);
    box.load(Doc.Topics, selectedGridTopic(), windowdef::windowNames(Doc.WindowDefs));
    if (box.exec() != QDialog::Accepted)
        return;
    if (const auto link = box.link())
        InsertLink(*link);
}

void TMainForm::LinkClick(bool popup)
{
    // focusEditorOrProperties runs before the position check, so it happens even when nothing is
    // inserted.
    focusEditorOrProperties();
    const int position = selectedGridTopic();
    // Any position outside 0 to Count()-1 inserts nothing. The link's target is the topic's
    // Number, not its grid position, so InsertLink looks the topic up again by that number.
    if (position < 0 || position >= Doc.Topics.Count())
        return;
    markup::Link link;
    link.topicLink = true;
    link.popup = popup;
    link.target = QString::number(Doc.Topics.Get(position)->Number);
    InsertLink(link);
}

void TMainForm::AnchBtnClick()
{
    // Nothing is inserted when inputBox returns no value.
    if (const auto name = m_prompter.inputBox(AppTitle, QStringLiteral("Anchor name:"), QString()))
        InsertMarkup(markup::anchorMarker(*name));
}

void TMainForm::ImgBtnClick()
{
    TImageBox box(m_prompter, this);
    box.load(Doc.FileName, Doc.BitmapRoots);
    if (box.exec() != QDialog::Accepted)
        return;
    // A folder the browse added is part of the project: saving must keep it.
    if (box.bitmapRootsChanged()) {
        Doc.BitmapRoots = box.bitmapRoots();
        Doc.SetModified(true);
    }
    InsertMarkup(box.markup());
}

void TMainForm::ButtonBtnClick()
{
    // Unlike the link and image dialogs, this one takes no prompter and needs no loading before
    // exec.
    TButtonBox box(this);
    if (box.exec() == QDialog::Accepted)
        InsertMarkup(box.markup());
}

void TMainForm::KeepBtnClick()
{
    // endRegion marks the end of the non-scrolling region in the insertion colour, and
    // SelectionChange follows as it does after the other insertions.
    RichEdit1->endRegion(palette::color(Prefs.InsColor));
    SelectionChange();
}
