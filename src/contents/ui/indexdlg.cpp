/*
 * Specialises the header-list dialog for index files: each Add or Edit opens a fresh TIndexEdit,
 * which splits the entry into help title and file name and joins them back with "=".
 */
#include "indexdlg.h"

TIndexEdit::TIndexEdit(QWidget* parent)
    : TPairEdit(QStringLiteral("Edit Help Index"), QStringLiteral("Help title:"),
                QStringLiteral("Help filename:"), parent)
{
}

TIndexBox::TIndexBox(QWidget* parent)
    : TCntListBox(QStringLiteral("Index Files"),
                  QStringLiteral("Files to be included in the combined index:"), parent)
{
}

std::optional<QByteArray> TIndexBox::editEntry(const QByteArray& entry, bool)
{
    TIndexEdit editor(this);
    return editor.edit(entry);
}
