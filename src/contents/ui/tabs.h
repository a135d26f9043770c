#pragma once

#include "listdlg.h"

// "Edit Tab": a custom tab of the help viewer, its name and DLL.
class TTabEdit : public TPairEdit
{
    Q_OBJECT
public:
    explicit TTabEdit(QWidget* parent = nullptr);
};

// "Custom Tabs": the viewer's extra tabs, entries "name=file.dll".
class TTabBox : public TCntListBox
{
    Q_OBJECT
public:
    explicit TTabBox(QWidget* parent = nullptr);

protected:
    std::optional<QByteArray> editEntry(const QByteArray& entry, bool adding) override;
};
