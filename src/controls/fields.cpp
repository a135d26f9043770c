#include "fields.h"

#include "controls/updown.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

QWidget* withArrows(QLineEdit* edit, TUpDown* arrows, int editWidth)
{
    auto* box = new QWidget(edit->parentWidget());
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    edit->setParent(box);
    arrows->setParent(box);
    edit->setFixedWidth(editWidth);
    row->addWidget(edit);
    row->addWidget(arrows);
    row->addStretch();
    return box;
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
    auto* buttons = new QDialogButtonBox(dialog);
    *ok = buttons->addButton(QDialogButtonBox::Ok);
    *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    (*ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
