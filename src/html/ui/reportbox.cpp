/*
 * Dialog that gathers the report settings: a checkable column list built from initialReportColumns
 * and reordered by dragging through TRowDrag, the output type, the label-row switch and a file
 * path chosen through the Prompter save dialog. Each item carries its TopicField in FieldRole, so
 * columns() rebuilds the order and marks from the items alone. OK is enabled only while a path is
 * set, and the read-only field gets a path only from the save dialog.
 */
#include "reportbox.h"

#include "controls/fields.h"
#include "controls/rowdrag.h"
#include "platform/process.h"
#include "platform/prompter.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{
// The item data role that holds a column's TopicField as an int.
constexpr int FieldRole = Qt::UserRole;
}

TReportBox::TReportBox(Prompter& prompter, QWidget* parent) : QDialog(parent), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Project Report"));
    setProperty(HelpContextProperty, 1160);

    CheckList = new QListWidget(this);
    CheckList->setObjectName(QStringLiteral("CheckList"));
    CheckList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The items get their first order and marks; each dialog starts from these.
    for (const ReportColumn& c : initialReportColumns()) {
        auto* item = new QListWidgetItem(QLatin1String(topicField(c.field).reportLabel), CheckList);
        item->setData(FieldRole, int(c.field));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(c.marked ? Qt::Checked : Qt::Unchecked);
    }
    // Every label shows without a scroll bar.
    CheckList->setMinimumHeight(CheckList->sizeHintForRow(0) * CheckList->count() +
                                2 * CheckList->frameWidth() + 4);
    CheckListDrag = new TRowDrag(CheckList, this);
    CheckListDrag->addSource(CheckList);
    // The handler also receives the view, which is ignored since the dialog has one list.
    connect(CheckListDrag, &TRowDrag::dropped, this,
            [this](QAbstractItemView*, int from, int to) { CheckListDragDrop(from, to); });

    auto* otype = new QGroupBox(QStringLiteral("Output type"), this);
    otypeText = new QRadioButton(QStringLiteral("Tab delimited plain text"), otype);
    otypeHtml = new QRadioButton(QStringLiteral("HTML table"), otype);
    // HTML is the default output type.
    otypeHtml->setChecked(true);
    auto* typeLayout = new QVBoxLayout(otype);
    typeLayout->addWidget(otypeText);
    typeLayout->addWidget(otypeHtml);

    labels = new QCheckBox(QStringLiteral("Include column labels"), this);
    labels->setChecked(true);

    fname = new QLineEdit(this);
    // Read-only, so the path comes only from the save dialog.
    fname->setReadOnly(true);
    fname->setMinimumWidth(260);
    BitBtn1 = browseButton(this);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);

    auto* right = new QVBoxLayout;
    right->addWidget(otype);
    right->addWidget(labels);
    right->addStretch();
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Fields to include:"), this), 0, 0);
    lists->addWidget(CheckList, 1, 0);
    lists->addLayout(right, 1, 1);
    auto* file = new QHBoxLayout;
    file->addWidget(fname, 1);
    file->addWidget(BitBtn1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(new QLabel(QStringLiteral("Save as file:"), this));
    layout->addLayout(file);
    layout->addLayout(buttons);
    // The dialog takes the fixed size of its layout's size hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(fname, &QLineEdit::textChanged, this, &TReportBox::fnameChange);
    connect(BitBtn1, &QPushButton::clicked, this, &TReportBox::BitBtn1Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Runs once so that OK starts disabled while the name is empty.
    fnameChange();
}

QList<ReportColumn> TReportBox::columns() const
{
    QList<ReportColumn> out;
    for (int i = 0; i < CheckList->count(); ++i) {
        const QListWidgetItem* item = CheckList->item(i);
        // The field comes from the role data, the mark from the check state.
        out.append({TopicField(item->data(FieldRole).toInt()), item->checkState() == Qt::Checked});
    }
    return out;
}

ReportType TReportBox::outputType() const
{
    return otypeText->isChecked() ? ReportType::Text : ReportType::Html;
}

void TReportBox::BitBtn1Click()
{
    Prompter::FileDialog dialog;
    dialog.title = QStringLiteral("Save Report As");
    dialog.filter = QStringLiteral("Text file  (*.txt)|*.txt|HTML file  (*.htm)|*.htm; *.html");
    const bool text = outputType() == ReportType::Text;
    // Index 0 is the text filter and 1 the HTML filter, matching the order of the filter pairs.
    dialog.filterIndex = text ? 0 : 1;
    // A name typed without extension gets the one of the chosen type.
    dialog.defaultSuffix = text ? QStringLiteral("txt") : QStringLiteral("htm");
    dialog.confirmOverwrite = true;
    // With a path already set, the dialog opens in its folder with that name filled in.
    if (!fname->text().isEmpty()) {
        dialog.initialDir = QFileInfo(toLocalPath(fname->text())).absolutePath();
        dialog.initialName = fname->text();
    }
    // A cancelled dialog gives no path, and the current name stays.
    if (const auto path = m_prompter.saveFile(dialog))
        fname->setText(*path);
}

void TReportBox::fnameChange()
{
    Button1->setEnabled(!fname->text().isEmpty());
}

void TReportBox::CheckListDragDrop(int from, int to)
{
    // Negative rows, a move to the same row and a source past the end are ignored.
    if (to < 0 || from < 0 || to == from || from >= CheckList->count())
        return;
    // After takeItem the rows close up, so the item ends at row to in the new order; the selection
    // follows it.
    QListWidgetItem* item = CheckList->takeItem(from);
    CheckList->insertItem(to, item);
    CheckList->setCurrentItem(item);
}
