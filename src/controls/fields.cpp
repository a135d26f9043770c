/*
 * Helpers for dialog fields. They put a line edit and its arrow control in one row, attach a
 * validator that rewrites typed text into what the code page can store, make a browse button with
 * an icon, and build an OK/Cancel box wired to the dialog's accept and reject.
 */
#include "fields.h"

#include "controls/updown.h"
#include "platform/ansicodec.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QValidator>

namespace
{

// Accepts every text, after turning it into what the code page keeps of it;
// the line edit takes the changed text and caret over.
class StorableValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        // The result is always Acceptable. Text that the code page would change is replaced, and
        // the caret is recounted by converting only the part left of it.
        const QString stored = ansi::storable(input);
        if (stored != input) {
            // A surrogate pair turns into one character: the caret follows.
            pos = int(ansi::storable(QStringView(input).left(pos)).size());
            input = stored;
        }
        return Acceptable;
    }
};

} // namespace

QWidget* withArrows(QLineEdit* edit, TUpDown* arrows, int editWidth)
{
    // The box takes the edit's old parent before the edit and arrows are moved into it. The caller
    // still has to place the box in a layout.
    auto* box = new QWidget(edit->parentWidget());
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    edit->setParent(box);
    arrows->setParent(box);
    edit->setFixedWidth(editWidth);
    row->addWidget(edit);
    row->addWidget(arrows);
    // The stretch keeps the fixed-width edit and its arrows together at the left of the row.
    row->addStretch();
    return box;
}

void showStorableText(QLineEdit* edit)
{
    // The edit owns the validator, so it is deleted along with the edit.
    edit->setValidator(new StorableValidator(edit));
}

QPushButton* browseButton(QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setIcon(parent->style()->standardIcon(QStyle::SP_DirOpenIcon));
    b->setToolTip(QStringLiteral("Browse"));
    return b;
}

QDialogButtonBox* okCancelButtons(QDialog* dialog, QPushButton** ok, QPushButton** cancel)
{
    // ok and cancel must point to valid storage; they receive the created buttons. OK is the
    // default button, so Enter accepts the dialog.
    auto* buttons = new QDialogButtonBox(dialog);
    *ok = buttons->addButton(QDialogButtonBox::Ok);
    *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    (*ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
