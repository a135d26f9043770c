#pragma once

#include "listdlg.h"

// "Edit Help Index": a help file of the combined index, its title and name.
class TIndexEdit : public TPairEdit
{
    Q_OBJECT
public:
    explicit TIndexEdit(QWidget* parent = nullptr);
};

// "Index Files": the help files whose keywords join the combined index,
// entries "title=file".
class TIndexBox : public TCntListBox
{
    Q_OBJECT
public:
    explicit TIndexBox(QWidget* parent = nullptr);

protected:
    std::optional<QByteArray> editEntry(const QByteArray& entry, bool adding) override;
};
