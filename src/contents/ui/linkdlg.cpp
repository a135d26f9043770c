/*
 * The link-files list dialog: its entries are single file names asked for through the Prompter's
 * one-line input, with the index files listed read-only in the base dialog's extra area.
 */
#include "linkdlg.h"

#include "platform/ansicodec.h"
#include "platform/prompter.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TCLinkBox::TCLinkBox(Prompter& prompter, const QByteArrayList& indexEntries, QWidget* parent)
    : TCntListBox(QStringLiteral("Help Link Files"),
                  QStringLiteral("Files to include in link searches:"), parent),
      m_prompter(prompter)
{
    IndexList = new QListWidget(this);
    // Shown for reference only, with no selection or focus, so it cannot be taken for the list
    // being edited.
    IndexList->setSelectionMode(QAbstractItemView::NoSelection);
    IndexList->setFocusPolicy(Qt::NoFocus);
    for (const QByteArray& e : indexEntries)
        IndexList->addItem(ansi::decode(e));
    IndexList->setMaximumHeight(90);
    extraArea()->addWidget(new QLabel(QStringLiteral("Index files already included:"), this));
    extraArea()->addWidget(IndexList);
}

std::optional<QByteArray> TCLinkBox::editEntry(const QByteArray& entry, bool adding)
{
    const auto file = m_prompter.inputBox(adding ? QStringLiteral("Add Link to Help File")
                                                 : QStringLiteral("Edit Link to Help File"),
                                          QStringLiteral("Help filename:"), ansi::decode(entry));
    // A cancelled prompt and a blank or all-space reply both count as no entry; otherwise the name
    // is stored trimmed.
    if (!file || file->trimmed().isEmpty())
        return std::nullopt;
    return ansi::encode(file->trimmed());
}
