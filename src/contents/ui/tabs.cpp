/*
 * Specialises the header-list dialog for custom tabs: each Add or Edit opens a fresh TTabEdit,
 * which edits a tab name and a DLL file name joined as "name=file".
 */
#include "tabs.h"

TTabEdit::TTabEdit(QWidget* parent)
    : TPairEdit(QStringLiteral("Edit Tab"), QStringLiteral("Tab name:"),
                QStringLiteral("DLL filename:"), parent)
{
}

TTabBox::TTabBox(QWidget* parent)
    : TCntListBox(QStringLiteral("Custom Tabs"), QStringLiteral("Display these custom tabs:"),
                  parent)
{
}

std::optional<QByteArray> TTabBox::editEntry(const QByteArray& entry, bool)
{
    TTabEdit editor(this);
    return editor.edit(entry);
}
