/*
 * The "Special Link" dialog gathers where a hotspot leads, how it looks, whether it is a pop-up
 * and which window it opens in. load() fills the topic list and the window names. Each change of
 * the location combo runs locClick(), which shows only that location's controls; several of them
 * share the same grid cells. choices() copies every widget's state into a markup::LinkChoices, and
 * link() hands that to markup::linkFromChoices, which may give no link. The browse button chooses
 * another help file for the OtherFile location.
 */
#include "linkdlg.h"

#include "controls/fields.h"
#include "document/topic.h"
#include "platform/ansicodec.h"
#include "platform/process.h"
#include "platform/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TLinkBox::TLinkBox(Prompter& prompter, QWidget* parent) : QDialog(parent), m_prompter(prompter)
{
    setProperty(HelpContextProperty, 200);
    setWindowTitle(QStringLiteral("Special Link"));
    appear = new QComboBox(this);
    // choices() passes the current index on as the appearance, so the order of these items is the
    // value the markup side receives.
    appear->addItems({QStringLiteral("Default green + underline"), QStringLiteral("Underline only"),
                      QStringLiteral("No color or underline")});
    loc = new QComboBox(this);
    // The order must match the Location enum, because locClick and choices() compare the combo's
    // index with TopicHere, AnchorHere, OtherFile and Macro.
    loc->addItems({QStringLiteral("Topic in this help file"),
                   QStringLiteral("Anchor in this help file"), QStringLiteral("Another help file"),
                   QStringLiteral("WinHelp macro")});
    pop = new QCheckBox(QStringLiteral("Popup Link"), this);
    atopic = new QComboBox(this);
    // Long titles must not widen the dialog beyond the screen.
    atopic->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    atopic->setMinimumContentsLength(30);
    topicedit = new QLineEdit(this);
    awindow = new QComboBox(this);
    awindow->setEditable(true);
    // The user can type a window name that is not in the list; NoInsert keeps the typed name out
    // of the list, and currentText() still returns it.
    awindow->setInsertPolicy(QComboBox::NoInsert);
    filename = new QLineEdit(this);
    BitBtn1 = browseButton(this);
    medit = new QPlainTextEdit(this);
    medit->setLineWrapMode(QPlainTextEdit::NoWrap);
    medit->setTabChangesFocus(true);
    medit->setMinimumHeight(fontMetrics().lineSpacing() * 4);

    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto* grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral("&Link appearance:"), appear), 0, 0);
    grid->addWidget(appear, 0, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("&Target location:"), loc), 1, 0);
    grid->addWidget(loc, 1, 1, 1, 2);
    grid->addWidget(pop, 2, 1, 1, 2);
    // locClick later moves this label's buddy to topicedit, so its accelerator always focuses
    // whichever control is showing.
    topicLabel = label(QStringLiteral("T&opic:"), atopic);
    grid->addWidget(topicLabel, 3, 0);
    // The topic list and the name edit share one place; one shows at a time.
    grid->addWidget(atopic, 3, 1, 1, 2);
    grid->addWidget(topicedit, 3, 1, 1, 2);
    windowLabel = label(QStringLiteral("&Window:"), awindow);
    grid->addWidget(windowLabel, 4, 0);
    grid->addWidget(awindow, 4, 1, 1, 2);
    fileLabel = label(QStringLiteral("&Filename:"), filename);
    grid->addWidget(fileLabel, 5, 0);
    grid->addWidget(filename, 5, 1);
    grid->addWidget(BitBtn1, 5, 2);
    macroLabel = label(QStringLiteral("&Macros:"), medit);
    // The memo takes the place of the three rows it replaces, so that the
    // dialog keeps its size whichever location is chosen.
    grid->addWidget(macroLabel, 3, 0, Qt::AlignTop);
    // The memo spans rows 3 to 5, the same cells as the topic, window and file rows, which
    // locClick hides when Macro is chosen.
    grid->addWidget(medit, 3, 1, 3, 2);
    grid->setColumnStretch(1, 1);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(Buttons);
    setMinimumWidth(420);

    // Connected before the two setCurrentIndex calls below, so that both of them run locClick.
    connect(loc, &QComboBox::currentIndexChanged, this, &TLinkBox::locClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TLinkBox::BitBtn1Click);
    // Sized for the location with the most rows.
    loc->setCurrentIndex(OtherFile);
    // The minimum height is measured while OtherFile is showing, before the combo switches back.
    setMinimumHeight(sizeHint().height());
    // The combo starts at TopicHere once its items are added, so the switch to OtherFile and back
    // both fire the signal, and the dialog opens with the topic list showing.
    loc->setCurrentIndex(TopicHere);
}

void TLinkBox::load(const TTopicList& topics, int selected, const QByteArrayList& windowNames)
{
    // Items are added to whatever the combos already hold; nothing is cleared first.
    for (int i = 0; i < topics.Count(); ++i) {
        const TTopic& t = *topics.Get(i);
        atopic->addItem(markup::topicItem(t.Number, ansi::decode(t.Title.bytes())));
    }
    // An index out of range, such as -1, leaves the current item as it is, which after the first
    // addItem is the first topic.
    if (selected >= 0 && selected < atopic->count())
        atopic->setCurrentIndex(selected);
    for (const QByteArray& name : windowNames)
        awindow->addItem(ansi::decode(name));
    awindow->setCurrentIndex(-1); // no window until one is chosen
}

void TLinkBox::locClick()
{
    const int where = loc->currentIndex();
    atopic->setVisible(where == TopicHere);
    // An anchor and a topic of another file are both given by name, in the same line edit.
    topicedit->setVisible(where == AnchorHere || where == OtherFile);
    fileLabel->setVisible(where == OtherFile);
    filename->setVisible(where == OtherFile);
    BitBtn1->setVisible(where == OtherFile);
    macroLabel->setVisible(where == Macro);
    medit->setVisible(where == Macro);
    topicLabel->setVisible(where != Macro);
    topicLabel->setBuddy(where == TopicHere ? static_cast<QWidget*>(atopic) : topicedit);
    windowLabel->setVisible(where != Macro);
    awindow->setVisible(where != Macro);
    // A macro runs where the hotspot is; it opens no pop-up.
    pop->setEnabled(where != Macro);
}

void TLinkBox::BitBtn1Click()
{
    Prompter::FileDialog dialog;
    dialog.title = QStringLiteral("Find Help File");
    dialog.filter = QStringLiteral("Help Files|*.hlp");
    dialog.mustExist = true;
    // The file dialog starts in the folder of the file already named; when the field is empty it
    // gets no start folder.
    if (!filename->text().isEmpty())
        dialog.initialDir = QFileInfo(toLocalPath(filename->text())).absolutePath();
    if (const auto path = m_prompter.openFile(dialog))
        filename->setText(*path);
}

markup::LinkChoices TLinkBox::choices() const
{
    markup::LinkChoices c;
    c.appearance = appear->currentIndex();
    // An empty combo reports index -1, which qBound clamps to 0 (TopicHere); the cast relies on
    // LinkLocation having the same order as Location.
    c.location = markup::LinkLocation(qBound(0, loc->currentIndex(), int(Macro)));
    c.popup = pop->isChecked();
    // The whole item text, such as "12: Title", as load() built it.
    c.topicItem = atopic->currentText();
    c.name = topicedit->text();
    c.file = filename->text();
    // Empty after load() until the user picks or types a window.
    c.window = awindow->currentText();
    c.macros = medit->toPlainText();
    return c;
}

std::optional<markup::Link> TLinkBox::link() const
{
    return markup::linkFromChoices(choices());
}
