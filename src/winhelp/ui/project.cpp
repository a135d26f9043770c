/*
 * The three-tab project options dialog moves values between its controls and a TProjectData: load
 * fills every control, the user edits, and store writes the controls back, with all text passing
 * through the ANSI codec in both directions. Browse and list buttons ask the Prompter for files
 * and folders, keep the bitmap and RTF lists free of entries equal but for case, and stop adding
 * at MaxListEntries. Length limits on some single-line fields come from an event filter that reads
 * a per-editor property, not from the editors' own maximum length.
 */
#include "project.h"

#include "controls/fields.h"
#include "document/project.h"
#include "platform/ansicodec.h"
#include "platform/process.h"
#include "platform/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{

// Name of the dynamic property holding a limited editor's maximum length; eventFilter reads it
// back.
const char* const kLimit = "quillory_limit";

// Project fields are held as code-page bytes; controls show them decoded and store encodes them
// back.
QString text(const ShortText& t)
{
    return ansi::decode(t.bytes());
}

// Items in list order, each encoded back to bytes; an empty box gives an empty list.
QByteArrayList entries(const QComboBox* box)
{
    QByteArrayList list;
    for (int i = 0; i < box->count(); ++i)
        list << ansi::encode(box->itemText(i));
    return list;
}

// Appends without clearing, so load expects empty boxes.
void fill(QComboBox* box, const QByteArrayList& list)
{
    for (const QByteArray& e : list)
        box->addItem(ansi::decode(e));
}

// A macro line the project file can carry: a line of blanks only would be
// skipped on reading and shift the lines after it, leading blanks are lost.
QByteArray macroLine(const QString& line)
{
    QByteArray bytes = ansi::encode(line);
    qsizetype lead = 0;
    // Every byte up to 32, space and control characters alike, counts as a leading blank: "\t  X"
    // gives "X", and a line of such bytes only becomes empty, which store then drops.
    while (lead < bytes.size() && uchar(bytes[lead]) <= 32)
        ++lead;
    return bytes.mid(lead);
}

// Add, Edit and Delete of a list, side by side from the left.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    for (QPushButton* b : buttons)
        row->addWidget(b);
    // The stretch after the buttons keeps them packed at the left edge.
    row->addStretch();
    return row;
}

// The dialog that picks the template and the extra RTF files.
Prompter::FileDialog rtfDialog()
{
    Prompter::FileDialog d;
    d.title = QStringLiteral("Select RTF file");
    d.filter = QStringLiteral("Rich Text Format|*.rtf");
    // Only existing files can be chosen, for both the template and the extra RTF list.
    d.mustExist = true;
    return d;
}

} // namespace

TProjectBox::TProjectBox(Prompter& prompter, const QString& projectFileName, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_projectFileName(projectFileName)
{
    setWindowTitle(QStringLiteral("Project Options"));
    setProperty(HelpContextProperty, 110);
    // The label gets the buddy's parent, so the buddy must already be placed on its page or group
    // when the label is made.
    auto label = [](const char* caption, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(caption), buddy->parentWidget());
        l->setBuddy(buddy);
        return l;
    };
    // Each limited editor carries its maximum in the property and sends key presses through this
    // dialog's eventFilter, which applies it.
    auto limited = [this](QWidget* page, int limit) {
        auto* e = new QLineEdit(page);
        e->setProperty(kLimit, limit);
        e->installEventFilter(this);
        return e;
    };
    // NoInsert keeps typed text out of the item list; what was typed is read back only through
    // currentText.
    auto editableList = [](QWidget* page) {
        auto* c = new QComboBox(page);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    // Lists that cannot be typed in size themselves for about twenty characters, however long
    // their paths are.
    auto fixedList = [](QWidget* page) {
        auto* c = new QComboBox(page);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(20);
        return c;
    };

    Notebook = new QTabWidget(this);

    // General: titles, default topic, switches, version box texts.
    auto* general = new QWidget;
    title = limited(general, MaxTitle);
    contents = editableList(general);
    error = new QCheckBox(QStringLiteral("Display error log when compiling."), general);
    showhelp = new QCheckBox(QStringLiteral("Show help file after compiling."), general);
    auto* copyGroup = new QGroupBox(QStringLiteral("Copyright Information"), general);
    copyright = limited(copyGroup, MaxText);
    citation = limited(copyGroup, MaxText);
    {
        auto* g = new QVBoxLayout(copyGroup);
        g->addWidget(label("Display this text in the version box:", copyright));
        g->addWidget(copyright);
        g->addWidget(label("Add this message when text is pasted or printed:", citation));
        g->addWidget(citation);
        auto* v = new QVBoxLayout(general);
        v->addWidget(label("Help title:", title));
        v->addWidget(title);
        v->addWidget(label("Default topic:", contents));
        v->addWidget(contents);
        v->addWidget(error);
        v->addWidget(showhelp);
        v->addWidget(copyGroup);
        v->addStretch();
    }
    Notebook->addTab(general, QStringLiteral("General"));

    // Files: names, folders, extra files, template.
    auto* files = new QWidget;
    helpfile = new QLineEdit(files);
    cntfile = new QLineEdit(files);
    BitBtn1 = browseButton(files);
    bitbox = fixedList(files);
    AddBit = new QPushButton(QStringLiteral("Add..."), files);
    EditBit = new QPushButton(QStringLiteral("Edit..."), files);
    DelBit = new QPushButton(QStringLiteral("Delete"), files);
    rtfbox = fixedList(files);
    addrtf = new QPushButton(QStringLiteral("Add..."), files);
    editrtf = new QPushButton(QStringLiteral("Edit..."), files);
    delrtff = new QPushButton(QStringLiteral("Delete"), files);
    templ = new QLineEdit(files);
    BitBtn2 = browseButton(files);
    {
        auto* g = new QGridLayout(files);
        g->addWidget(label("Name of help file to create:", helpfile), 0, 0, 1, 4);
        g->addWidget(helpfile, 1, 0, 1, 4);
        g->addWidget(label("Name of contents file:", cntfile), 2, 0, 1, 4);
        // The contents file field spans three columns so the browse button fits in the fourth.
        g->addWidget(cntfile, 3, 0, 1, 3);
        g->addWidget(BitBtn1, 3, 3);
        // Rows 4, 8 and 12 hold nothing and only give 6 pixels of space between the groups.
        g->setRowMinimumHeight(4, 6);
        g->addWidget(label("Bitmap search paths:", bitbox), 5, 0, 1, 4);
        g->addWidget(bitbox, 6, 0, 1, 4);
        g->addLayout(buttonRow({AddBit, EditBit, DelBit}), 7, 0, 1, 4);
        g->setRowMinimumHeight(8, 6);
        g->addWidget(label("RTF files to include in build:", rtfbox), 9, 0, 1, 4);
        g->addWidget(rtfbox, 10, 0, 1, 4);
        g->addLayout(buttonRow({addrtf, editrtf, delrtff}), 11, 0, 1, 4);
        g->setRowMinimumHeight(12, 6);
        g->addWidget(label("New topic template:", templ), 13, 0, 1, 4);
        g->addWidget(templ, 14, 0, 1, 3);
        g->addWidget(BitBtn2, 14, 3);
        // Row 15 takes the spare height, keeping the controls at the top; column 0 takes the spare
        // width.
        g->setRowStretch(15, 1);
        g->setColumnStretch(0, 1);
    }
    Notebook->addTab(files, QStringLiteral("Files"));

    // Advanced: macros, build tags, compression.
    auto* advanced = new QWidget;
    cMemo = new QPlainTextEdit(advanced);
    cMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    cMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* tagGroup = new QGroupBox(QStringLiteral("Build Tags"), advanced);
    include = editableList(tagGroup);
    exclude = editableList(tagGroup);
    compress = new QCheckBox(QStringLiteral("Compress help file"), advanced);
    {
        auto* g = new QVBoxLayout(tagGroup);
        g->addWidget(label("Include topics with this build tag:", include));
        g->addWidget(include);
        g->addWidget(label("Exclude topics with this build tag:", exclude));
        g->addWidget(exclude);
        auto* v = new QVBoxLayout(advanced);
        v->addWidget(label("Configuration Macros:", cMemo));
        // Stretch factor 1 gives the macro editor all spare height of the page.
        v->addWidget(cMemo, 1);
        v->addWidget(tagGroup);
        v->addWidget(compress);
    }
    Notebook->addTab(advanced, QStringLiteral("Advanced"));

    QDialogButtonBox* buttons = okCancelButtons(this, &OKBtn, &CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Notebook);
    layout->addWidget(buttons);
    Notebook->setMinimumWidth(380);
    // SetFixedSize holds the dialog at its layout's size hint, so it cannot be resized; the tabs'
    // minimum width sets how narrow it is.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, &TProjectBox::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TProjectBox::BitBtn2Click);
    connect(AddBit, &QPushButton::clicked, this, &TProjectBox::AddBitClick);
    connect(EditBit, &QPushButton::clicked, this, &TProjectBox::EditBitClick);
    connect(DelBit, &QPushButton::clicked, this, &TProjectBox::DelBitClick);
    connect(addrtf, &QPushButton::clicked, this, &TProjectBox::addrtfClick);
    connect(editrtf, &QPushButton::clicked, this, &TProjectBox::editrtfClick);
    connect(delrtff, &QPushButton::clicked, this, &TProjectBox::delrtffClick);
}

void TProjectBox::load(const TProjectData& p)
{
    title->setText(text(p.HelpTitle));
    // Every topic's context string becomes a choice for the default topic, in project order.
    for (int i = 0; i < p.Topics.Count(); ++i)
        contents->addItem(text(p.Topics.Get(i)->ContextString));
    // Both tag boxes offer the same list of tags found in the topics.
    const QByteArrayList tags = buildTagsOf(p.Topics);
    fill(include, tags);
    fill(exclude, tags);
    QStringList macros;
    for (const QByteArray& m : p.ConfigMacros)
        macros << ansi::decode(m);
    // One macro per line of the editor.
    cMemo->setPlainText(macros.join(QLatin1Char('\n')));
    fill(bitbox, p.BitmapRoots);
    fill(rtfbox, p.RtfFiles);
    // Set after the items: adding the first item to a box selects it and would replace edit text
    // set before.
    contents->setEditText(text(p.DefaultTopic));
    copyright->setText(text(p.Copyright));
    citation->setText(text(p.Citation));
    error->setChecked(p.ShowErrorLog);
    showhelp->setChecked(p.ShowHelp);
    compress->setChecked(p.Compress);
    // Without a stored help file name, a saved project suggests its own name with the last four
    // characters replaced: "guide.abc" gives "guide.hlp"; a name of four characters or fewer gives
    // just ".hlp".
    QString help = text(p.HelpFile);
    if (help.isEmpty() && m_projectFileName != TProjectDocument::Untitled) {
        const QString name = QFileInfo(m_projectFileName).fileName();
        help = name.chopped(std::min<qsizetype>(4, name.size())) + QStringLiteral(".hlp");
    }
    helpfile->setText(help);
    cntfile->setText(text(p.ContentsFile));
    include->setEditText(text(p.IncludeTag));
    exclude->setEditText(text(p.ExcludeTag));
    templ->setText(text(p.TopicTemplate));
}

void TProjectBox::store(TProjectData& p) const
{
    p.HelpTitle = ansi::encode(title->text());
    p.HelpFile = ansi::encode(helpfile->text());
    p.ContentsFile = ansi::encode(cntfile->text());
    // currentText of an editable box is its edit text, whether typed or picked from the list.
    p.IncludeTag = ansi::encode(include->currentText());
    p.ExcludeTag = ansi::encode(exclude->currentText());
    p.DefaultTopic = ansi::encode(contents->currentText());
    p.Copyright = ansi::encode(copyright->text());
    p.Citation = ansi::encode(citation->text());
    p.ShowErrorLog = error->isChecked();
    p.ShowHelp = showhelp->isChecked();
    p.Compress = compress->isChecked();
    p.ConfigMacros.clear();
    // Each editor line is stripped of leading blanks by macroLine and kept only if something is
    // left, so there can be fewer macros than editor lines.
    for (const QString& line : cMemo->toPlainText().split(QLatin1Char('\n'))) {
        const QByteArray macro = macroLine(line);
        if (!macro.isEmpty())
            p.ConfigMacros << macro;
    }
    p.BitmapRoots = entries(bitbox);
    p.RtfFiles = entries(rtfbox);
    p.TopicTemplate = ansi::encode(templ->text());
}

void TProjectBox::showEvent(QShowEvent* event)
{
    // FormShow: the last entry of each list is selected.
    rtfbox->setCurrentIndex(rtfbox->count() - 1);
    // With an empty list, count - 1 is -1, which leaves no selection.
    bitbox->setCurrentIndex(bitbox->count() - 1);
    QDialog::showEvent(event);
}

bool TProjectBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Typing stops at the limit; control keys always pass.
        auto* line = qobject_cast<QLineEdit*>(watched);
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Only the first character of the key's text is looked at: keys with no text, such as
        // arrows, give 0, and Backspace (8) and Enter (13) stay under 29, so they pass at the
        // limit.
        const uint code = typed.isEmpty() ? 0 : typed.at(0).unicode();
        // line is null for any watched object that is not a line edit, so only limited editors are
        // checked; a property never set reads as 0.
        if (line && code > 28 && line->text().size() >= line->property(kLimit).toInt())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString TProjectBox::projectFolder() const
{
    if (m_projectFileName == TProjectDocument::Untitled)
        return QString();
    // The folder is cleaned so it compares equal to other cleaned paths in BitBtn1Click.
    return QDir::cleanPath(QFileInfo(toLocalPath(m_projectFileName)).absolutePath());
}

void TProjectBox::BitBtn1Click()
{
    cntfile->setFocus();
    Prompter::FileDialog d;
    d.title = QStringLiteral("Find Contents File");
    d.filter = QStringLiteral("Contents Files (*.cnt)|*.cnt");
    d.initialDir = projectFolder();
    d.mustExist = true;
    const std::optional<QString> chosen = m_prompter.openFile(d);
    if (!chosen)
        return;
    // The contents file is named alone when it lies in the folder the help
    // file will be made in.
    const QString help = helpfile->text();
    // The reference folder is the help file's own folder when its name holds a backslash and does
    // not start with "."; otherwise it is the project folder. With help "C:\out\guide.hlp",
    // choosing "C:\out\guide.cnt" gives "guide.cnt", and a file elsewhere keeps its full native
    // path.
    const qsizetype slash = help.lastIndexOf(QLatin1Char('\\'));
    const QString reference = slash >= 0 && !help.startsWith(QLatin1Char('.'))
                                  ? QDir::cleanPath(toLocalPath(help.left(slash)))
                                  : projectFolder();
    const QFileInfo file(*chosen);
    cntfile->setText(QDir::cleanPath(file.absolutePath()) == reference
                         ? file.fileName()
                         : QDir::toNativeSeparators(*chosen));
}

void TProjectBox::BitBtn2Click()
{
    templ->setFocus();
    Prompter::FileDialog d = rtfDialog();
    d.initialDir = projectFolder();
    // A cancelled dialog leaves the template as it was.
    if (const std::optional<QString> chosen = m_prompter.openFile(d))
        templ->setText(QDir::toNativeSeparators(*chosen));
}

// Entries compare without regard to case, so "C:\Bmp" and "c:\bmp" count as one.
bool TProjectBox::listed(const QComboBox* box, const QString& entry)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(entry, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TProjectBox::deleteSelected(QComboBox* box)
{
    // With no selection nothing happens.
    const int at = box->currentIndex();
    if (at < 0)
        return;
    box->removeItem(at);
    // With three items and index 1 selected, the former third becomes index 1 and is selected;
    // deleting index 2 of three selects the new last, index 1; deleting the only item leaves -1,
    // no selection.
    box->setCurrentIndex(std::min(at, box->count() - 1));
}

void TProjectBox::AddBitClick()
{
    // At MaxListEntries the button does nothing and shows no message.
    if (bitbox->count() >= MaxListEntries)
        return;
    const std::optional<QString> chosen =
        m_prompter.chooseFolder(QStringLiteral("Select Directory:"), projectFolder());
    if (!chosen)
        return;
    const QString folder = QDir::toNativeSeparators(*chosen);
    // An empty or already listed folder is not added, but the last entry is selected either way.
    if (!folder.isEmpty() && !listed(bitbox, folder))
        bitbox->addItem(folder);
    bitbox->setCurrentIndex(bitbox->count() - 1);
}

void TProjectBox::EditBitClick()
{
    const int at = bitbox->currentIndex();
    if (at < 0)
        return;
    const std::optional<QString> chosen =
        m_prompter.chooseFolder(QStringLiteral("Select Directory:"), bitbox->itemText(at));
    if (!chosen)
        return;
    const QString folder = QDir::toNativeSeparators(*chosen);
    if (!folder.isEmpty() && !listed(bitbox, folder))
        bitbox->setItemText(at, folder);
    bitbox->setCurrentIndex(at);
}

void TProjectBox::DelBitClick()
{
    deleteSelected(bitbox);
}

void TProjectBox::addrtfClick()
{
    if (rtfbox->count() >= MaxListEntries)
        return;
    Prompter::FileDialog d = rtfDialog();
    d.initialDir = projectFolder();
    const std::optional<QString> chosen = m_prompter.openFile(d);
    if (!chosen)
        return;
    const QString file = QDir::toNativeSeparators(*chosen);
    if (!listed(rtfbox, file))
        rtfbox->addItem(file);
    rtfbox->setCurrentIndex(rtfbox->count() - 1);
}

void TProjectBox::editrtfClick()
{
    const int at = rtfbox->currentIndex();
    if (at < 0)
        return;
    Prompter::FileDialog d = rtfDialog();
    // The file dialog opens on the current entry rather than in the project folder.
    d.initialName = rtfbox->itemText(at);
    const std::optional<QString> chosen = m_prompter.openFile(d);
    if (!chosen)
        return;
    const QString file = QDir::toNativeSeparators(*chosen);
    // A choice that matches any listed entry, the edited one included, leaves the list unchanged.
    if (!listed(rtfbox, file))
        rtfbox->setItemText(at, file);
    rtfbox->setCurrentIndex(at);
}

void TProjectBox::delrtffClick()
{
    deleteSelected(rtfbox);
}
