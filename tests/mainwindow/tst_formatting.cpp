/*
 * Drives the main form's formatting commands as a user would. It covers the style buttons and menu
 * items, the size, colour and font name boxes, alignment and bullets, markup insertion, and the
 * caret-status and clipboard controls. It also covers the ruler's conversion between pixels and
 * points, the font dialog answered through the scripted prompter, and undo. Each test gets a new
 * settings store, prompter and form from init(). cleanup() destroys the form, then checks that
 * every scripted font or message answer was consumed. The palette tests call the palette functions
 * directly and use no form state.
 */
#include "controls/anlruler.h"
#include "editing/palette.h"
#include "editing/ui/srichedit.h"
#include "mainwindow/main.h"
#include "scriptedprompter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTest>

class TestFormatting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void paletteLookups_data();
    void paletteLookups();
    void styleCommands();
    void styleAtTheCaret();
    void refreshNeverChangesText();
    void boxesFollowSelection();
    void alignmentAndBullets();
    void markupInsertion();
    void caretAndClipboardStates();
    void rulerCoupling();
    void fontDialog();
    void rulerFollowsEditorWidth();
    void oneUndoPerCommand_data();
    void oneUndoPerCommand();

private:
    void setText(const QString& text);
    void select(int start, int length) { m_form->RichEdit1->setSelection(start, length); }
    TSRichEdit* editor() const { return m_form->RichEdit1; }

    std::unique_ptr<TempSettings> m_settings;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TMainForm> m_form;
};

void TestFormatting::init()
{
    m_settings = std::make_unique<TempSettings>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_form = std::make_unique<TMainForm>(m_settings->store(), *m_prompter);
    m_form->show();
    m_form->FormShow({});
}

void TestFormatting::cleanup()
{
    m_form.reset();
    QVERIFY2(m_prompter->allAnswered(), "a scripted answer was not asked for");
}

void TestFormatting::setText(const QString& text)
{
    editor()->selectAll();
    editor()->insertPlainText(text);
}

// Indices outside 0 to 15 give white, and white maps back to 15, so the round trip does not always
// return the index.
void TestFormatting::paletteLookups_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("back"); // colour to index
    QTest::newRow("black") << 0 << QColor(0, 0, 0) << 0;
    QTest::newRow("maroon") << 1 << QColor(128, 0, 0) << 1;
    QTest::newRow("red") << 9 << QColor(255, 0, 0) << 9;
    QTest::newRow("aqua") << 14 << QColor(0, 255, 255) << 14;
    QTest::newRow("white by index 15") << 15 << QColor(255, 255, 255) << 15;
    QTest::newRow("above the palette") << 16 << QColor(255, 255, 255) << 15;
    QTest::newRow("below the palette") << -1 << QColor(255, 255, 255) << 15;
}

void TestFormatting::paletteLookups()
{
    QFETCH(int, index);
    QFETCH(QColor, color);
    QFETCH(int, back);
    QCOMPARE(palette::color(index), color);
    QCOMPARE(palette::indexOf(color), back);
    // Any colour that is not exactly one of the sixteen maps to index 0.
    QCOMPARE(palette::indexOf(QColor(1, 2, 3)), 0);        // not one of the sixteen
    // Qt::darkYellow is (128, 128, 0), which matches palette entry 3 exactly.
    QCOMPARE(palette::indexOf(QColor(Qt::darkYellow)), 3); // olive is exact
    QCOMPARE(palette::name(13), QStringLiteral("Fuchsia"));
}

void TestFormatting::styleCommands()
{
    setText(QStringLiteral("one two three"));
    // Selects "two", so only characters 4 to 6 change style.
    select(4, 3);
    m_form->BoldBtn->trigger();
    QCOMPARE(editor()->selectionStyle(), int(TSRichEdit::fsBold));
    // The menu toggles its check, applies it and presses the button.
    m_form->Text1Click();
    QVERIFY(m_form->BoldItem->isChecked());
    m_form->ItalicItem->trigger();
    QVERIFY(m_form->ItalBtn->isChecked());
    QCOMPARE(editor()->selectionStyle(), TSRichEdit::fsBold | TSRichEdit::fsItalic);
    m_form->BoldBtn->trigger(); // button up: bold off
    QCOMPARE(editor()->selectionStyle(), int(TSRichEdit::fsItalic));
    m_form->StrikeItem->trigger();
    m_form->UnderlineItem->trigger();
    QCOMPARE(editor()->selectionStyle(),
             TSRichEdit::fsItalic | TSRichEdit::fsStrikeOut | TSRichEdit::fsUnderline);
    // Only the selection changed.
    select(0, 3);
    // "one" was never styled, so its style is 0.
    QCOMPARE(editor()->selectionStyle(), 0);
    QVERIFY(m_form->Doc.isModified());
}

void TestFormatting::styleAtTheCaret()
{
    setText(QStringLiteral("ab"));
    select(1, 0);
    // Bold with an empty selection applies only to what is typed next at the caret.
    m_form->BoldBtn->trigger();
    editor()->insertPlainText(QStringLiteral("X"));
    select(1, 1);
    QCOMPARE(editor()->selectionStyle(), int(TSRichEdit::fsBold));
    select(0, 1);
    // The "a" before the caret stays plain.
    QCOMPARE(editor()->selectionStyle(), 0);
}

void TestFormatting::refreshNeverChangesText()
{
    setText(QStringLiteral("plain bold"));
    select(6, 4);
    m_form->BoldBtn->trigger();
    // A size of 14 and a colour that is not in the palette, so refreshing the controls has values
    // it cannot show exactly.
    editor()->setSelectionSize(14);
    editor()->setSelectionColor(QColor(1, 2, 3));
    const QByteArray before = editor()->rtf();
    for (int start : {0, 6, 3})
        select(start, 4); // each move refreshes every control
    m_form->SelectionChange();
    // Refreshing the buttons and boxes must not write back into the document: the RTF is
    // byte-identical.
    QCOMPARE(editor()->rtf(), before);
    select(6, 4);
    QVERIFY(m_form->BoldBtn->isChecked());
    QCOMPARE(m_form->cbcolor->currentIndex(), 0);          // outside the palette: shown as Black
    QCOMPARE(editor()->selectionColor(), QColor(1, 2, 3)); // and left alone
}

void TestFormatting::boxesFollowSelection()
{
    setText(QStringLiteral("aaaa bbbb"));
    select(0, 4);
    editor()->setSelectionSize(14);
    select(5, 4);
    editor()->setSelectionSize(13); // not in the list
    select(0, 4);
    QCOMPARE(m_form->FontSize->currentText(), QStringLiteral("14"));
    select(5, 4);
    // A size that is not in the list leaves the box with no current item (-1) rather than a near
    // match.
    QCOMPARE(m_form->FontSize->currentIndex(), -1);
    select(0, 9); // mixed sizes
    QCOMPARE(m_form->FontSize->currentIndex(), -1);
    // Picking a size applies it to the whole selection.
    m_form->FontSize->activated(m_form->FontSize->findText(QStringLiteral("20")));
    QCOMPARE(editor()->selectionSize(), 20);
    // The colour box applies a palette colour.
    Q_EMIT m_form->cbcolor->activated(12);
    // Palette index 12 is pure blue.
    QCOMPARE(editor()->selectionColor(), QColor(0, 0, 255));
    select(0, 4);
    // The box reads the colour back as index 12 when the selection moves.
    QCOMPARE(m_form->cbcolor->currentIndex(), 12);
    // The font name box shows the selection's font, or nothing.
    QCOMPARE(m_form->FontName->currentText(),
             m_form->FontName->findText(editor()->selectionFontName()) >= 0
                 ? editor()->selectionFontName()
                 : QString());
    // A font the system lacks shows as the box's placeholder.
    QTextCharFormat missing;
    // A family the system lacks leaves the name box with no current item; the name is shown only
    // as the placeholder.
    missing.setFontFamilies({QStringLiteral("No Such Font Family")});
    editor()->textCursor().mergeCharFormat(missing);
    select(0, 4);
    QCOMPARE(m_form->FontName->currentIndex(), -1);
    QCOMPARE(m_form->FontName->placeholderText(), QStringLiteral("No Such Font Family"));
}

void TestFormatting::alignmentAndBullets()
{
    setText(QStringLiteral("para"));
    m_form->CenterItem->trigger();
    QCOMPARE(editor()->paragraphAlignment(), int(TSRichEdit::taCenter));
    QVERIFY(m_form->CenterBtn->isChecked());
    m_form->RightBtn->trigger();
    QCOMPARE(editor()->paragraphAlignment(), int(TSRichEdit::taRightJustify));
    m_form->Text1Click();
    QVERIFY(m_form->RightItem->isChecked());

    // An indent of 4 before the bullet is switched on.
    editor()->setLeftIndent(4);
    m_form->BulletBtn->trigger();
    QVERIFY(m_form->BulletItem->isChecked()); // the menu's check follows the selection too
    QVERIFY(editor()->paragraphBullet());
    // Switching the bullet on raised the indent from 4 to 10.
    QCOMPARE(editor()->leftIndent(), 10);
    m_form->BulletItem->trigger(); // off again: the indent goes to 0
    QVERIFY(!editor()->paragraphBullet());
    QVERIFY(!m_form->BulletBtn->isChecked());
    QCOMPARE(editor()->leftIndent(), 0);
    editor()->setLeftIndent(20);
    m_form->BulletBtn->trigger();
    // An indent of 20 is already above 10, so the bullet leaves it as it is.
    QCOMPARE(editor()->leftIndent(), 20);
}

void TestFormatting::markupInsertion()
{
    setText(QStringLiteral("see Printing now"));
    select(4, 8); // "Printing"
    const QColor before = editor()->selectionColor();
    // The markup goes after the selection, not in place of it.
    m_form->InsertMarkup(QStringLiteral("[href=120]"));
    QCOMPARE(editor()->toPlainText(), QStringLiteral("see Printing[href=120] now"));
    // 12 + 10: the end of "Printing" plus the length of "[href=120]".
    QCOMPARE(editor()->textCursor().position(), 22); // after the markup
    // The next typed character has the colour it had before.
    editor()->insertPlainText(QStringLiteral("!"));
    select(22, 1);
    QCOMPARE(editor()->selectionColor(), before);
    select(12, 10);
    // With default settings the markup takes palette colour 9 (red).
    QCOMPARE(editor()->selectionColor(), palette::color(9)); // the highlight colour
    select(4, 8);
    QCOMPARE(editor()->selectionColor(), before); // the selected text is unchanged
    // Another highlight colour from the settings.
    m_form->Prefs.InsColor = 12;
    select(0, 0);
    m_form->InsertMarkup(QStringLiteral("[#=top]"));
    select(0, 7);
    QCOMPARE(editor()->selectionColor(), palette::color(12));
}

void TestFormatting::caretAndClipboardStates()
{
    // The panel reads "line: column", both 0-based.
    QCOMPARE(m_form->StatusPanel[0]->text(), QStringLiteral("0: 0"));
    setText(QStringLiteral("first\nsecond line"));
    select(9, 0);
    QCOMPARE(m_form->StatusPanel[0]->text(), QStringLiteral("1: 3"));
    QVERIFY(!m_form->CutBtn->isEnabled() && !m_form->CopyBtn->isEnabled());
    select(0, 5);
    QVERIFY(m_form->CutBtn->isEnabled() && m_form->CopyBtn->isEnabled());
    m_form->CopyBtn->trigger();
    // Paste is enabled once the clipboard holds text.
    QVERIFY(m_form->PasteBtn->isEnabled());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("first"));
    // EditorPopupPopup refreshes the popup's items from the selection and clipboard before they
    // are read.
    m_form->EditorPopupPopup();
    QVERIFY(m_form->CutItem->isEnabled() && m_form->PasteItem->isEnabled());
    QVERIFY(m_form->UndoItem->isEnabled() && m_form->UndoBtn->isEnabled());
    m_form->UndoBtn->trigger();
    // The text set in setText was one insertion, so a single undo empties the editor.
    QCOMPARE(editor()->toPlainText(), QString());
    select(0, 0);
    m_form->EditorPopupPopup();
    QVERIFY(!m_form->CutItem->isEnabled() && !m_form->CopyItem->isEnabled());
}

void TestFormatting::rulerCoupling()
{
    setText(QStringLiteral("indented"));
    editor()->setFirstIndent(9);
    editor()->setLeftIndent(18);
    editor()->setRightIndent(6);
    m_form->SelectionChange();
    TanlRuler* ruler = m_form->Ruler;
    const int w = ruler->width();
    // Markers follow the paragraph: points to pixels, 4/3, truncated (read back + 1).
    QCOMPARE(ruler->GetIndentFirst(), 9 * 4 / 3 + 1);
    // The left marker counts first plus left indent: (18 + 9) * 4 / 3 = 36, read back as 37.
    QCOMPARE(ruler->GetIndentLeft(), (18 + 9) * 4 / 3 + 1);
    // The right marker is measured from the ruler's right edge: w - 6 - 13 + 1 = w - 18.
    QCOMPARE(ruler->GetIndentRight(), w - 6 - (6 + 4) * 4 / 3 + 1);
    // A moved marker sets the paragraph: pixels to points, 0.75.
    ruler->SetIndentLeft(60);
    m_form->RulerIndentChange(ruler, 1);
    // Left indent = marker * 3 / 4 minus the first indent of 9. A read-back of 60, for example,
    // gives 45 - 9 = 36 points.
    QCOMPARE(editor()->leftIndent(), ruler->GetIndentLeft() * 3 / 4 - 9);
    ruler->SetIndentFirst(30);
    m_form->RulerIndentChange(ruler, 0);
    QCOMPARE(editor()->firstIndent(), ruler->GetIndentFirst() * 3 / 4);
    // Moving the first marker keeps the left marker in place, so the left indent is recomputed
    // against the new first indent.
    QCOMPARE(editor()->leftIndent(), ruler->GetIndentLeft() * 3 / 4 - editor()->firstIndent());
    ruler->SetIndentRight(w - 40);
    m_form->RulerIndentChange(ruler, 2);
    // Right indent = (w - marker - 10) * 3 / 4 - 1 points.
    QCOMPARE(editor()->rightIndent(), (w - ruler->GetIndentRight() - 10) * 3 / 4 - 1);
}

void TestFormatting::fontDialog()
{
    setText(QStringLiteral("word"));
    select(0, 4);
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(16);
    chosen.setItalic(true);
    // Two scripted answers, used in order: a font for the first trigger, then nullopt, which
    // stands for cancelling the dialog.
    m_prompter->answerFont(chosen).answerFont(std::nullopt);
    m_form->FontItem->trigger();
    QCOMPARE(editor()->selectionFontName(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(editor()->selectionSize(), 16);
    QCOMPARE(editor()->selectionStyle(), int(TSRichEdit::fsItalic));
    // Italic from the dialog also presses the italic button.
    QVERIFY(m_form->ItalBtn->isChecked());
    const QByteArray before = editor()->rtf();
    m_form->FontItem->trigger(); // cancelled: nothing changes
    QCOMPARE(editor()->rtf(), before);
}

void TestFormatting::rulerFollowsEditorWidth()
{
    setText(QStringLiteral("text"));
    TanlRuler* ruler = m_form->Ruler;
    // With a right indent of 0 this is width - 6 - 5 + 1, that is width - 10.
    auto expectedRight = [&] { return ruler->width() - 6 - (0 + 4) * 4 / 3 + 1; };
    QCOMPARE(ruler->GetIndentRight(), expectedRight());
    // A wider window, then a splitter drag: the right marker keeps to the edge.
    m_form->resize(m_form->width() + 200, m_form->height());
    // Layout after a resize is asynchronous, so the test waits until the ruler has taken the
    // editor's width.
    QTRY_COMPARE(ruler->width(), m_form->RichEdit1->width());
    QCOMPARE(ruler->GetIndentRight(), expectedRight());
    // Moves 120 pixels from the second pane to the first; the total stays the same.
    m_form->GrabBar1->setSizes(
        {m_form->GrabBar1->sizes().at(0) + 120, m_form->GrabBar1->sizes().at(1) - 120});
    QTRY_COMPARE(ruler->width(), m_form->RichEdit1->width());
    QCOMPARE(ruler->GetIndentRight(), expectedRight());
}

void TestFormatting::oneUndoPerCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("font dialog") << "font";
    QTest::newRow("bullet on") << "bullet";
    QTest::newRow("first-line marker") << "ruler";
}

void TestFormatting::oneUndoPerCommand()
{
    QFETCH(QString, command);
    // The keystrokes below reach the editor only once the window is active.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    editor()->setFocus();
    QTest::keyClicks(editor(), QStringLiteral("a word"));
    // An indent of 4, so switching the bullet on has an indent to change (to 10).
    editor()->setLeftIndent(4);
    select(2, 4);
    // The state before the command, used as the reference for the single undo.
    const QByteArray before = editor()->rtf();
    const QString fontBefore = m_form->FontName->currentText();
    const int firstMarkerBefore = m_form->Ruler->GetIndentFirst();
    if (command == QLatin1String("font")) {
        QFont chosen(QStringLiteral("DejaVu Serif"));
        chosen.setPointSize(16);
        chosen.setBold(true);
        m_prompter->answerFont(chosen);
        m_form->FontItem->trigger();
        QVERIFY(m_form->BoldBtn->isChecked());
    } else if (command == QLatin1String("bullet")) {
        m_form->BulletBtn->trigger();
        QCOMPARE(editor()->leftIndent(), 10);
    } else {
        m_form->Ruler->SetIndentFirst(30);
        m_form->RulerIndentChange(m_form->Ruler, 0);
        QCOMPARE(editor()->firstIndent(), m_form->Ruler->GetIndentFirst() * 3 / 4);
    }
    QVERIFY(editor()->rtf() != before);
    // One undo, from the keyboard, takes it all back, and the controls follow.
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor()->rtf(), before);
    // After the undo the controls follow the restored text, not what the command set.
    QVERIFY(!m_form->BoldBtn->isChecked());
    QVERIFY(!m_form->BulletBtn->isChecked());
    QCOMPARE(m_form->FontName->currentText(), fontBefore);
    QCOMPARE(m_form->Ruler->GetIndentFirst(), firstMarkerBefore);
    // The text the command changed is selected again, as before it.
    QCOMPARE(editor()->textCursor().selectionStart(), 2);
    QCOMPARE(editor()->textCursor().selectionEnd(), 6);
}

// A full application with widgets, as the form requires.
QTEST_MAIN(TestFormatting)
#include "tst_formatting.moc"
