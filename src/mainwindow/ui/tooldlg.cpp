/*
 * Builds a small dialog with two edits, one for a tool's title and one for its file. The file can
 * be typed or chosen through the browse button. Browsing starts at the current file when that file
 * exists, and it fills the title from the chosen file's name only while the title is empty.
 */
#include "tooldlg.h"

#include "controls/fields.h"
#include "platform/process.h"
#include "platform/prompter.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

QString fileNameOf(const QString& path)
{
    // The name after the last '/' or '\\'. With no separator, slash is -1 and mid(0) gives the
    // whole path, so "tools/run.exe" gives "run.exe" and "run.exe" stays as it is.
    const qsizetype slash =
        qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

} // namespace

TToolEdit::TToolEdit(Prompter& prompter, QWidget* parent) : QDialog(parent), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Edit Tool Item"));
    // Uses the same help context number as the Tools page of the Options dialog.
    setProperty(HelpContextProperty, 970);
    title = new QLineEdit(this);
    fname = new QLineEdit(this);
    BitBtn1 = browseButton(this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Title:"), this), 0, 0);
    grid->addWidget(title, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Filename:"), this), 1, 0);
    grid->addWidget(fname, 1, 1);
    grid->addWidget(BitBtn1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn1, &QPushButton::clicked, this, &TToolEdit::BitBtn1Click);
}

void TToolEdit::BitBtn1Click()
{
    Prompter::FileDialog dialog;
    dialog.title = QStringLiteral("Select Tool File");
    dialog.filter = QStringLiteral("Programs|*.exe|All files|*.*");
    dialog.mustExist = true;
    dialog.keepLinks = true;
    const QFileInfo current(toLocalPath(fname->text()));
    // Only an edit that names an existing file seeds the starting folder and name; otherwise the
    // dialog uses its defaults.
    if (!fname->text().isEmpty() && current.isFile()) {
        dialog.initialDir = current.absolutePath();
        dialog.initialName = fname->text();
    }
    if (const auto path = m_prompter.openFile(dialog)) {
        fname->setText(*path);
        // A title the user already typed is kept.
        if (title->text().isEmpty())
            title->setText(fileNameOf(*path));
    }
    // The edit takes the focus whatever the dialog's outcome.
    fname->setFocus();
}
