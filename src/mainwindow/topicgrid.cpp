/*
 * Presents the project's topics as an editable table and the grid view that shows them. The model
 * reads and writes topic fields straight from the document's topic list through the ANSI codec,
 * and its rows follow list positions, so callers reset it after adding, deleting or sorting topics
 * and refresh single rows after edits made elsewhere. The grid turns releases on its ID column
 * into openTopic, heading clicks into sortRequested and Tab in the last column into
 * leaveRequested, while keeping the shown topic's ID cell pressed.
 */
#include "topicgrid.h"

#include "document/project.h"
#include "document/topicfields.h"
#include "platform/ansicodec.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

namespace
{

// The grid's columns; the ID is the row heading.
const TopicField kColumns[3] = {TopicField::Title, TopicField::Keywords, TopicField::Comment};

} // namespace

TTopicGridModel::TTopicGridModel(TProjectDocument& doc, QObject* parent)
    : QAbstractTableModel(parent), m_doc(doc)
{
}

int TTopicGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_doc.Topics.Count();
}

int TTopicGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant TTopicGridModel::data(const QModelIndex& index, int role) const
{
    // Only display and edit roles carry text; rows beyond the list return no value.
    if (!index.isValid() || index.row() >= m_doc.Topics.Count() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.column() >= 3)
        return {};
    return ansi::decode(topicFieldText(*m_doc.Topics.Get(index.row()), kColumns[index.column()]));
}

QVariant TTopicGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Vertical headings form the ID column, showing each topic's number.
    if (orientation == Qt::Vertical)
        return section >= 0 && section < m_doc.Topics.Count()
                   ? QVariant(QString::number(m_doc.Topics.Get(section)->Number))
                   : QVariant();
    static const char* const headings[] = {"Topic", "Keywords", "Comment"};
    return section >= 0 && section < 3 ? QString::fromLatin1(headings[section]) : QVariant();
}

Qt::ItemFlags TTopicGridModel::flags(const QModelIndex& index) const
{
    // Every valid cell is editable; when editing starts is left to the grid's edit triggers.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                           : Qt::NoItemFlags;
}

bool TTopicGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_doc.Topics.Count())
        return false;
    if (index.column() >= 3)
        return false;
    // topicField gives a pointer to member; applied to the row's topic it yields the stored text
    // for that column.
    ShortText* field = &(m_doc.Topics.Get(index.row())->*topicField(kColumns[index.column()]).text);
    const QByteArray bytes = ansi::encode(value.toString());
    // Unchanged text returns false with no signal and no modified mark.
    if (field->bytes() == bytes)
        return false;
    *field = bytes;
    m_doc.SetModified(true);
    Q_EMIT dataChanged(index, index);
    // topicEdited carries this model's column (0 title, 1 keywords, 2 comment), not the TopicField
    // value.
    Q_EMIT topicEdited(index.row(), index.column());
    return true;
}

void TTopicGridModel::reset()
{
    // An empty begin/end pair makes views ask again for the row count and every cell.
    beginResetModel();
    endResetModel();
}

void TTopicGridModel::refreshRow(int position)
{
    // Covers columns 0 to 2 and the row's vertical heading, since the ID is shown there.
    Q_EMIT dataChanged(index(position, 0), index(position, 2));
    Q_EMIT headerDataChanged(Qt::Vertical, position, position);
}

TTopicGrid::TTopicGrid(QWidget* parent) : TFixedGrid(QStringLiteral("ID"), parent)
{
    // Editing starts on a click on an already selected cell, on the edit key or on any typed key.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // The ID column opens topics on the button's release; it never selects rows.
    verticalHeader()->viewport()->installEventFilter(this);
    // Clicking the Topic heading (section 0) asks for key 1, by title; the corner button above the
    // ID column asks for key 0, by number.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section == 0)
            Q_EMIT sortRequested(1);
    });
    connect(this, &TFixedGrid::cornerClicked, this, [this] { Q_EMIT sortRequested(0); });
}

bool TTopicGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalHeader()->viewport()) {
        const auto type = event->type();
        // Press, double-click and move are swallowed so the heading never starts a row selection.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
            type == QEvent::MouseMove)
            return true;
        if (type == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // On a left release the row under the pointer becomes current and is opened, the cell
            // editor being closed first so a pending edit is kept; any other release is swallowed
            // too.
            const int row = verticalHeader()->logicalIndexAt(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton && row >= 0) {
                closeCellEditor();
                setCurrentIndex(model()->index(row, 0));
                Q_EMIT openTopic(row);
            }
            return true;
        }
    }
    return TFixedGrid::eventFilter(watched, event);
}

void TTopicGrid::setCurrentTopic(int position)
{
    m_currentTopic = position;
    static_cast<TGridHeader*>(verticalHeader())->setPressedSection(position);
}

void TTopicGrid::scrollToTopic(int position)
{
    QScrollBar* bar = verticalScrollBar();
    const int rowHeight = verticalHeader()->defaultSectionSize();
    const int top = bar->value(); // first visible row (scrolling is per item)
    // Visible rows are the viewport height over the default row height, at least 1; e.g. with row
    // 10 on top and 5 rows visible, position 16 scrolls to 12 so it becomes the last row, position
    // 8 scrolls to 8, and positions 10 to 14 leave the bar alone.
    const int visible = qMax(1, viewport()->height() / qMax(1, rowHeight));
    // Rows here count from 0 for the first topic; the grid's rows count the heading too.
    if (top + visible < position + 1)
        bar->setValue(position - visible + 1);
    else if (position < top)
        bar->setValue(position);
}

void TTopicGrid::closeCellEditor()
{
    // commitData writes the editor's text to the model; clearing and restoring the current index
    // then ends editing without losing it.
    if (state() == QAbstractItemView::EditingState) {
        if (QWidget* editor = indexWidget(currentIndex()))
            commitData(editor);
        const QModelIndex current = currentIndex();
        setCurrentIndex(QModelIndex());
        setCurrentIndex(current);
    }
}

void TTopicGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // Selects the row the pop-up menu will act on, without opening it.
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && index.column() == 0)
            setCurrentIndex(index);
        // The right press never reaches the table, so clicks outside column 0 or on empty space
        // leave the current cell as it is.
        return;
    }
    QTableView::mousePressEvent(event);
}

void TTopicGrid::keyPressEvent(QKeyEvent* event)
{
    // Tab in the comment column puts the cursor back on the title column and scrolls left before
    // asking to leave, so the next visit starts at the first column; other keys keep the table's
    // handling.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier &&
        currentIndex().column() == 2) {
        setCurrentIndex(model()->index(currentIndex().row(), 0));
        horizontalScrollBar()->setValue(0);
        Q_EMIT leaveRequested();
        return;
    }
    QTableView::keyPressEvent(event);
}
