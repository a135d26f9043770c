/*
 * Dialogs that turn the user's choices into markup text. TImageBox collects an image file name, an
 * alignment and a transparency flag; TButtonBox collects a caption and the button's macro lines;
 * each hands them to the markup namespace through markup(). Before its browse button is used, the
 * image dialog needs load() to give it the project's file name and bitmap folders, because
 * BitBtn1Click reads both. After a browse, the image dialog passes the chosen file's folder to
 * addBitmapFolder with its own copy of the folder list, and sets a flag when that call reports a
 * change, so the caller knows whether to store the list back. The OK button stays disabled while
 * the file name field is empty.
 */
#include "imageb.h"

#include "controls/fields.h"
#include "document/markup.h"
#include "document/project.h"
#include "platform/ansicodec.h"
#include "platform/prompter.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

// A file's folder as the project lists bitmap folders: native separators,
// with the trailing one.
QString folderOf(const QString& path)
{
    // absolutePath() ends in a separator only at a root such as "C:/", so the separator is added
    // only when missing; on Windows "C:/pics/a.bmp" gives "C:\pics\" and "C:/a.bmp" gives "C:\".
    QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

// OK accepts and Cancel rejects the dialog; the dialog is the box's parent, and the caller puts it
// in a layout.
QDialogButtonBox* okCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

TImageBox::TImageBox(Prompter& prompter, QWidget* parent) : QDialog(parent), m_prompter(prompter)
{
    setProperty(HelpContextProperty, 220);
    setWindowTitle(QStringLiteral("Image"));
    image = new QLineEdit(this);
    BitBtn1 = browseButton(this);
    align = new QGroupBox(QStringLiteral("Alignment"), this);
    alignLeft = new QRadioButton(QStringLiteral("&Left"), align);
    alignCharacter = new QRadioButton(QStringLiteral("&Character"), align);
    alignRight = new QRadioButton(QStringLiteral("&Right"), align);
    // Left starts checked so that one alignment is always chosen; markup() also falls back to Left
    // when neither other button is checked.
    alignLeft->setChecked(true);
    auto* alignLayout = new QVBoxLayout(align);
    for (QRadioButton* b : {alignLeft, alignCharacter, alignRight})
        alignLayout->addWidget(b);
    trans = new QCheckBox(QStringLiteral("&Transparent"), this);

    auto* fileLabel = new QLabel(QStringLiteral("&Image filename:"), this);
    fileLabel->setBuddy(image);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(image, 1);
    fileRow->addWidget(BitBtn1);
    auto* options = new QHBoxLayout;
    options->addWidget(align);
    options->addWidget(trans, 0, Qt::AlignTop);
    options->addStretch();

    Buttons = okCancel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileLabel);
    layout->addLayout(fileRow);
    layout->addLayout(options);
    layout->addWidget(Buttons);
    setMinimumWidth(360);

    // OK needs a file name; the browse fills the field through setText, which also fires
    // textChanged.
    auto enableOk = [this] {
        Buttons->button(QDialogButtonBox::Ok)->setEnabled(!image->text().isEmpty());
    };
    connect(image, &QLineEdit::textChanged, this, enableOk);
    connect(BitBtn1, &QPushButton::clicked, this, &TImageBox::BitBtn1Click);
    // Run once by hand, because the field starts empty and no textChanged has fired yet, so the
    // dialog opens with OK disabled.
    enableOk();
}

void TImageBox::load(const QString& projectFileName, const QByteArrayList& bitmapRoots)
{
    m_projectFileName = projectFileName;
    m_roots = bitmapRoots;
    // Reset on every load, so a dialog that is reused reports only the folders added since this
    // load.
    m_rootsChanged = false;
}

bool TImageBox::okEnabled() const
{
    return Buttons->button(QDialogButtonBox::Ok)->isEnabled();
}

void TImageBox::BitBtn1Click()
{
    image->setFocus();
    // An untitled project has no folder: the file dialog gets no start folder, and an empty
    // project folder goes to addBitmapFolder.
    const bool named = m_projectFileName != TProjectDocument::Untitled;
    Prompter::FileDialog dialog;
    dialog.title = QStringLiteral("Find Image");
    dialog.filter = QStringLiteral("Bitmaps  (*.bmp)|*.bmp|SHG files  (*.shg)|*.shg|"
                                   "MetaFiles  (*.wmf)|*.wmf|All Images|*.bmp;*.shg;*.wmf");
    dialog.filterIndex = 3;
    dialog.mustExist = true;
    if (named)
        dialog.initialDir = QFileInfo(m_projectFileName).absolutePath();
    const auto path = m_prompter.openFile(dialog);
    if (!path)
        return;
    // Only the file's name goes into the markup; its folder reaches the project through the bitmap
    // folder list instead.
    image->setText(QFileInfo(*path).fileName());
    const QString projectFolder = named ? folderOf(m_projectFileName) : QString();
    // Both folders are encoded through the ANSI code page, because the project keeps its bitmap
    // folders as bytes.
    if (addBitmapFolder(m_roots, ansi::encode(folderOf(*path)), ansi::encode(projectFolder)))
        m_rootsChanged = true;
}

QString TImageBox::markup() const
{
    // Character is checked first, then Right, and Left is the fallback, so exactly one alignment
    // always reaches the markup.
    const markup::ImageAlign side = alignCharacter->isChecked() ? markup::ImageAlign::Character
                                    : alignRight->isChecked()   ? markup::ImageAlign::Right
                                                                : markup::ImageAlign::Left;
    return markup::imageMarkup(side, trans->isChecked(), image->text());
}

TButtonBox::TButtonBox(QWidget* parent) : QDialog(parent)
{
    setProperty(HelpContextProperty, 230);
    setWindowTitle(QStringLiteral("Button"));
    cap = new QLineEdit(this);
    macro = new QPlainTextEdit(this);
    macro->setLineWrapMode(QPlainTextEdit::NoWrap);
    macro->setTabChangesFocus(true);
    // Six lines high, whatever the content; the memo does not wrap and scrolls instead, and Tab
    // moves the focus on rather than inserting a tab.
    macro->setFixedHeight(fontMetrics().lineSpacing() * 6);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Caption:"), cap);
    form->addRow(QStringLiteral("&Macro:"), macro);
    Buttons = okCancel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Buttons);
    setMinimumWidth(360);
}

QString TButtonBox::markup() const
{
    // The caption is passed as typed; the memo's plain text goes through markup::memoLines first.
    return markup::buttonMarkup(cap->text(), markup::memoLines(macro->toPlainText()));
}
