// The topic commands: showing, adding, removing, sorting and stepping through
// topics, and their properties in the properties page and footnote dialog.

#include "main.h"

#include "document/topicfields.h"
#include "document/windowdef.h"
#include "editing/ui/srichedit.h"
#include "mainwindow/actions.h"
#include "mainwindow/propgrid.h"
#include "mainwindow/topicgrid.h"
#include "mainwindow/ui/footbox.h"
#include "platform/ansicodec.h"
#include "platform/prompter.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>

void TMainForm::StoreEditorText()
{
    // Nothing is saved when the list is empty or no topic is current; otherwise the editor's RTF
    // replaces the current topic's text, so every command that shows another topic calls this
    // first.
    if (Doc.Topics.Count() == 0 || Doc.CurrentTopic < 0)
        return;
    Doc.Topics.Get(Doc.CurrentTopic)->Text = RichEdit1->rtf();
}

void TMainForm::fillEmptyEditor()
{
    grid2Model->refresh();
    // The modified flag is saved and put back around clear(), with m_loading raised, so emptying
    // the editor never counts as an edit of the document.
    const bool modified = Doc.isModified();
    m_loading = true;
    RichEdit1->clear();
    m_loading = false;
    Doc.SetModified(modified);
    RichEdit1->document()->setModified(modified);
    // Text typed now would belong to no topic and be lost at the next
    // command: the editor waits until a topic is added.
    if (Doc.Topics.Count() == 0) {
        const QString why = QStringLiteral("This project has no topic: add one to write text");
        RichEdit1->setReadOnly(true);
        ClientPanel->setStatusTip(why);
        setHint(why);
    }
}

void TMainForm::ShowTopic(int position)
{
    if (position < 0 || position >= Doc.Topics.Count())
        return;
    // The document's modified flag is kept across the load and restored on both editor and
    // document, so showing a topic never marks the project changed.
    const bool modified = Doc.isModified();
    const TTopic& topic = *Doc.Topics.Get(position);
    m_loading = true;
    RichEdit1->setReadOnly(false);
    if (topic.Text.isEmpty())
        RichEdit1->clear();
    else
        RichEdit1->setRtf(topic.Text);
    // Dropping the undo history keeps Undo from reaching back into the previous topic's text.
    RichEdit1->document()->clearUndoRedoStacks();
    m_loading = false;
    StatusPanel[1]->setText(ansi::decode(topic.Comment.bytes()));
    ClientPanel->setStatusTip(ansi::decode(topic.Title.bytes()));
    RichEdit1->document()->setModified(modified);
    Doc.SetModified(modified);
    UndoBtn->setEnabled(RichEdit1->canUndo());
    // CurrentTopic is set only after the text is loaded; the properties refresh and grid highlight
    // that follow come after it.
    Doc.CurrentTopic = position;
    grid2Model->refresh();
    grid->setCurrentTopic(position);
    grid->scrollToTopic(position);
    grid->setCurrentIndex(gridModel->index(position, 0));
    SelectionChange();
}

void TMainForm::FillTopicGrid(bool showFirst)
{
    BusyCursor busy;
    // Resetting the model rebuilds every row; the pressed ID cell then follows CurrentTopic, which
    // ShowTopic updates when asked to show the first topic.
    gridModel->reset();
    grid->setCurrentTopic(Doc.CurrentTopic);
    if (showFirst)
        ShowTopic(0);
}

void TMainForm::focusEditorOrProperties()
{
    if (Notebook1->currentIndex() == 0)
        RichEdit1->setFocus();
    else
        grid2->setFocus();
}

void TMainForm::AddBtnClick()
{
    focusEditorOrProperties();
    auto topic = std::make_unique<TTopic>();
    // The suggested ID comes from the ID mode and increment preferences; the lambda lets the user
    // replace it and returns false on cancel or on text that is not an integer, which abandons the
    // whole add.
    qint32 candidate = candidateTopicId(Doc.Topics, Prefs.IdMode, Prefs.IdIncrement);
    auto ask = [&](const QString& prompt) {
        const auto text = m_prompter.inputBox(AppTitle, prompt, QString::number(candidate));
        if (!text)
            return false;
        bool ok = false;
        const int value = text->trimmed().toInt(&ok);
        if (!ok) {
            m_prompter.message(QStringLiteral("Invalid integer value: ") + *text, AppTitle,
                               Prompter::Ok, Prompter::Icon::Error);
            return false;
        }
        candidate = value;
        return true;
    };
    // With IdAsk set the user confirms the ID first; the loop then keeps asking while the ID is
    // taken, e.g. if 10 exists and the user enters 10 again, the prompt repeats until a free
    // number or a cancel.
    if (Prefs.IdAsk && !ask(QStringLiteral("Enter topic ID:")))
        return;
    while (Doc.Topics.FindTopicByNumber(candidate) >= 0)
        if (!ask(QStringLiteral("ID already exists.  Please choose another:")))
            return;
    topic->SetNumber(candidate);
    topic->ContextString = defaultContextString(candidate);
    // The topic is appended, so it lands at Count() - 1; storing the editor text after the add
    // still reaches the old topic, because appending leaves CurrentTopic's index unchanged.
    Doc.Topics.Add(std::move(topic));
    StoreEditorText();
    FillTopicGrid(false);
    ShowTopic(Doc.Topics.Count() - 1);
    if (Prefs.FocusGrid) {
        grid->setFocus();
        grid->edit(grid->currentIndex());
    }
    // When the document names a template file that exists, its RTF replaces the new topic's empty
    // text in the editor.
    const QString templ = ansi::decode(Doc.TopicTemplate.bytes());
    if (!templ.isEmpty() && QFileInfo(templ).isFile()) {
        QFile file(templ);
        if (file.open(QIODevice::ReadOnly)) {
            RichEdit1->setRtf(file.readAll());
            Doc.SetModified(true); // loading the template is an edit
        }
    }
}

void TMainForm::RemoveTopic(int position)
{
    // The last remaining topic is never removed, so the list keeps at least one topic.
    if (Doc.Topics.Count() <= 1 || position < 0 || position >= Doc.Topics.Count())
        return;
    if (Prefs.DelWarn) {
        const QString title = ansi::decode(Doc.Topics.Get(position)->Title.bytes());
        if (m_prompter.message(QStringLiteral("Delete topic \"%1\"?").arg(title), AppTitle,
                               Prompter::Yes | Prompter::No,
                               Prompter::Icon::Question) != Prompter::Yes)
            return;
    }
    // The editor text goes into the current topic while indices still match it; the delete shifts
    // every later topic down by one.
    StoreEditorText();
    Doc.Topics.Delete(position);
    Doc.SetModified(true);
    // For example removing position 4 of 5 topics leaves 4, so position 3 is shown; removing
    // position 1 shows the topic that was at 2.
    FillTopicGrid(false);
    // The topic that moved into the removed one's place, or the one before
    // when the last was removed.
    ShowTopic(position >= Doc.Topics.Count() ? position - 1 : position);
}

void TMainForm::RemoveBtnClick()
{
    RemoveTopic(Doc.CurrentTopic);
}

void TMainForm::Remove1Click()
{
    // The cell editor is closed first so a pending in-place edit is committed before the topic
    // goes.
    grid->closeCellEditor();
    RemoveTopic(Doc.CurrentTopic);
}

int TMainForm::selectedGridTopic() const
{
    const QModelIndex index = grid->currentIndex();
    // -1 when the grid has no current cell, which callers treat as no topic.
    return index.isValid() ? index.row() : -1;
}

void TMainForm::Delete1Click()
{
    grid->closeCellEditor();
    // Acts on the grid's selected row, which can differ from the topic shown in the editor.
    RemoveTopic(selectedGridTopic());
}

void TMainForm::Edit2Click()
{
    const int position = selectedGridTopic();
    if (position < 0)
        return;
    // The shown topic's text is saved before switching to the selected one.
    StoreEditorText();
    ShowTopic(position);
}

void TMainForm::SortTopics(int key)
{
    if (Doc.Topics.Count() == 0)
        return;
    grid->closeCellEditor();
    StoreEditorText();
    // Key 0 sorts by number, any other key by title, matching the grid's ID (0) and Topic (1)
    // heading clicks.
    Doc.Topics.Sort(key == 0 ? compareTopicsByNumber : compareTopicsByTitle);
    // Positions changed, so rows are rebuilt and the first topic is shown.
    FillTopicGrid(true);
    Doc.SetModified(true);
}

void TMainForm::FirstBtnClick()
{
    // Each navigation command returns early when there is nothing to move to, and otherwise stores
    // the editor text before showing the new topic.
    if (Doc.Topics.Count() == 0 || Doc.CurrentTopic == 0)
        return;
    StoreEditorText();
    ShowTopic(0);
}

void TMainForm::PreviousBtnClick()
{
    if (Doc.Topics.Count() == 0 || Doc.CurrentTopic <= 0)
        return;
    StoreEditorText();
    ShowTopic(Doc.CurrentTopic - 1);
}

void TMainForm::NextBtnClick()
{
    // Next stops at the last position: with 3 topics and position 2 current, 3 >= 3 ends the
    // command.
    if (Doc.Topics.Count() == 0 || Doc.CurrentTopic + 1 >= Doc.Topics.Count())
        return;
    StoreEditorText();
    ShowTopic(Doc.CurrentTopic + 1);
}

void TMainForm::LastBtnClick()
{
    if (Doc.Topics.Count() == 0 || Doc.CurrentTopic + 1 == Doc.Topics.Count())
        return;
    StoreEditorText();
    ShowTopic(Doc.Topics.Count() - 1);
}

// ---- Properties page and footnote dialog ----------------------------------

void TMainForm::grid2SetEditText(int row, const QString& value)
{
    // Row 0 of the properties page is the ID; other rows map through topicFields() to one of the
    // topic's text fields.
    if (Doc.CurrentTopic < 0 || Doc.CurrentTopic >= Doc.Topics.Count())
        return;
    const int position = Doc.CurrentTopic;
    TTopic& t = *Doc.Topics.Get(position);
    if (row == 0) {
        // An empty ID is stored as 0; text that is not an integer is reported and the topic left
        // as it was; an unchanged number returns without marking the document modified.
        if (value.isEmpty()) {
            t.SetNumber(0);
        } else {
            bool ok = false;
            const int number = value.toInt(&ok);
            if (!ok) {
                m_prompter.message(QStringLiteral("'%1' is not a valid integer value").arg(value),
                                   AppTitle, Prompter::Ok, Prompter::Icon::Error);
                return;
            }
            if (number == t.Number)
                return;
            t.SetNumber(number);
        }
        gridModel->refreshRow(position);
        grid2Model->refresh();
        Doc.SetModified(true);
        return;
    }
    // Rows outside the field table are ignored.
    if (row < 1 || row >= TopicFieldCount)
        return;
    const TopicField field = topicFields()[size_t(row)].field;
    ShortText& text = t.*topicField(field).text;
    const QByteArray bytes = ansi::encode(value);
    // Compared as encoded bytes, so an edit that encodes to the same bytes changes nothing and
    // leaves the modified flag alone.
    if (text.bytes() == bytes)
        return;
    text = bytes;
    Doc.SetModified(true);
    // Only the fields the grid shows need its row repainted; title and comment also feed the
    // status tip and the status panel.
    if (field == TopicField::Title || field == TopicField::Keywords || field == TopicField::Comment)
        gridModel->refreshRow(position);
    if (field == TopicField::Title)
        ClientPanel->setStatusTip(ansi::decode(t.Title.bytes()));
    if (field == TopicField::Comment)
        StatusPanel[1]->setText(ansi::decode(t.Comment.bytes()));
}

void TMainForm::Properties1Click()
{
    // Page 1 is the properties page and page 0 the text editor; the button's checked state picks
    // between them.
    Notebook1->setCurrentIndex(PropertiesBtn->isChecked() ? 1 : 0);
}

void TMainForm::PropertiesItem()
{
    PropertiesBtn->setChecked(!PropertiesBtn->isChecked());
    Properties1Click();
}

void TMainForm::Notebook1PageChanged(int page)
{
    // Keeps the button and action text in step however the page changed; the action names the page
    // it would switch to.
    PropertiesBtn->setChecked(page == 1);
    PropertiesAct->setText(page == 1 ? QStringLiteral("&Text") : QStringLiteral("&Properties"));
    if (page == 1) {
        grid2->fitValueColumn();
        // Without a current cell the cursor starts on row 1, the first field after the ID.
        if (!grid2->currentIndex().isValid())
            grid2->setCurrentIndex(grid2Model->index(1, 0));
    }
}

void TMainForm::Footnotes1Click()
{
    grid->closeCellEditor();
    FootnoteDialog(selectedGridTopic());
}

void TMainForm::FootnoteDialog(int position)
{
    if (position < 0 || position >= Doc.Topics.Count())
        return;
    TTopic& t = *Doc.Topics.Get(position);
    TFootBox box(m_prompter, this);
    // The dialog's lists offer the build tags gathered from all topics and the names of the window
    // definitions.
    box.load(t, buildTagsOf(Doc.Topics), windowdef::windowNames(Doc.WindowDefs));
    // Cancel leaves the topic untouched.
    if (box.exec() != QDialog::Accepted)
        return;
    box.store(t);
    gridModel->refreshRow(position);
    // The properties page and status bar show only the current topic, so they are refreshed just
    // when that topic was edited.
    if (position == Doc.CurrentTopic) {
        grid2Model->refresh();
        StatusPanel[1]->setText(ansi::decode(t.Comment.bytes()));
        ClientPanel->setStatusTip(ansi::decode(t.Title.bytes()));
    }
    Doc.SetModified(true);
}
