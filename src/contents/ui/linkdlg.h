#pragma once

#include "listdlg.h"

class Prompter;

// "Help Link Files": help files searched for links, one file name per entry,
// asked for with the one-line prompt. The index files show read-only below.
class TCLinkBox : public TCntListBox
{
    Q_OBJECT
public:
    TCLinkBox(Prompter& prompter, const QByteArrayList& indexEntries, QWidget* parent = nullptr);

    QListWidget* IndexList;

protected:
    std::optional<QByteArray> editEntry(const QByteArray& entry, bool adding) override;

private:
    Prompter& m_prompter;
};
