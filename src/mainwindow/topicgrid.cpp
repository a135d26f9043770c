#include "topicgrid.h"

#include "document/project.h"
#include "platform/ansicodec.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace
{

const QColor kSilver(192, 192, 192);
const QColor kGrey(128, 128, 128);
const QColor kNavy(0, 0, 128);

void drawRaised(QPainter* p, const QRect& r)
{
    p->fillRect(r, kSilver);
    p->setPen(Qt::white);
    p->drawLine(r.topLeft(), r.topRight());
    p->drawLine(r.topLeft(), r.bottomLeft());
    p->setPen(kGrey);
    p->drawLine(r.bottomLeft(), r.bottomRight());
    p->drawLine(r.topRight(), r.bottomRight());
}

void drawCellText(QPainter* p, const QRect& r, const QString& text)
{
    p->save();
    p->setClipRect(r);
    const QFontMetrics fm(p->font());
    p->drawText(r.left() + 2, r.top() + 2 + fm.ascent(), text);
    p->restore();
}

// Draws the cells as the grid always looked and gives every cell editor a
// 255-character limit and a commit at each keystroke.
class GridDelegate : public QStyledItemDelegate
{
public:
    explicit GridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        const QString text = index.data().toString();
        p->save();
        p->setFont(option.font);
        if (option.state & QStyle::State_Selected) {
            p->fillRect(r, kNavy);
            p->setPen(Qt::white);
            if (option.state & QStyle::State_HasFocus) {
                QPen dotted(Qt::white, 1, Qt::DotLine);
                p->save();
                p->setPen(dotted);
                p->drawRect(r.adjusted(0, 0, -1, -1));
                p->restore();
            }
        } else {
            p->fillRect(r, option.palette.base());
            p->setPen(option.palette.color(QPalette::Text));
        }
        drawCellText(p, r, text);
        p->restore();
    }

    // An editor whose text is already the stored value keeps its caret:
    // every keystroke is stored, and the refresh that follows must not undo
    // the typing position.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor);
            line && line->text() == index.data(Qt::EditRole).toString())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        auto* editor =
            qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (editor) {
            editor->setMaxLength(255);
            editor->setFrame(false);
            connect(editor, &QLineEdit::textEdited, this,
                    [this, editor] { Q_EMIT const_cast<GridDelegate*>(this)->commitData(editor); });
        }
        return editor;
    }
};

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
    if (!index.isValid() || index.row() >= m_doc.Topics.Count() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const TTopic& t = *m_doc.Topics.Get(index.row());
    switch (index.column()) {
    case 0:
        return ansi::decode(t.Title.bytes());
    case 1:
        return ansi::decode(t.Keywords.bytes());
    case 2:
        return ansi::decode(t.Comment.bytes());
    }
    return {};
}

QVariant TTopicGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section >= 0 && section < m_doc.Topics.Count()
                   ? QVariant(QString::number(m_doc.Topics.Get(section)->Number))
                   : QVariant();
    static const char* const headings[] = {"Topic", "Keywords", "Comment"};
    return section >= 0 && section < 3 ? QString::fromLatin1(headings[section]) : QVariant();
}

Qt::ItemFlags TTopicGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                           : Qt::NoItemFlags;
}

bool TTopicGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_doc.Topics.Count())
        return false;
    TTopic& t = *m_doc.Topics.Get(index.row());
    ShortText* field = index.column() == 0   ? &t.Title
                       : index.column() == 1 ? &t.Keywords
                                             : &t.Comment;
    const QByteArray bytes = ansi::encode(value.toString());
    if (field->bytes() == bytes)
        return false;
    *field = bytes;
    m_doc.SetModified(true);
    Q_EMIT dataChanged(index, index);
    Q_EMIT topicEdited(index.row(), index.column());
    return true;
}

void TTopicGridModel::reset()
{
    beginResetModel();
    endResetModel();
}

void TTopicGridModel::refreshRow(int position)
{
    Q_EMIT dataChanged(index(position, 0), index(position, 2));
    Q_EMIT headerDataChanged(Qt::Vertical, position, position);
}

TGridHeader::TGridHeader(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TGridHeader::setPressedSection(int section)
{
    m_pressed = section;
    viewport()->update();
}

void TGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    if (logicalIndex == m_pressed) {
        painter->fillRect(rect, kGrey);
        painter->setPen(kSilver);
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
    } else {
        drawRaised(painter, rect);
    }
    painter->setPen(Qt::black);
    drawCellText(painter, rect,
                 model() ? model()->headerData(logicalIndex, orientation()).toString() : QString());
    painter->restore();
}

TFixedGrid::TFixedGrid(const QString& cornerText, QWidget* parent)
    : QTableView(parent), m_cornerText(cornerText)
{
    setHorizontalHeader(new TGridHeader(Qt::Horizontal, this));
    setVerticalHeader(new TGridHeader(Qt::Vertical, this));
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setWordWrap(false);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The corner above the first column is that column's heading.
    setCornerButtonEnabled(true);
    m_corner = findChild<QAbstractButton*>();
    if (m_corner) {
        disconnect(m_corner, nullptr, this, nullptr);
        connect(static_cast<QAbstractButton*>(m_corner), &QAbstractButton::clicked, this,
                &TFixedGrid::cornerClicked);
        m_corner->installEventFilter(this);
    }
}

bool TFixedGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_corner && event->type() == QEvent::Paint) {
        QPainter p(m_corner);
        p.setFont(font());
        drawRaised(&p, m_corner->rect().adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        drawCellText(&p, m_corner->rect(), m_cornerText);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void TFixedGrid::applyFont(const QFont& font)
{
    setFont(font);
    horizontalHeader()->setFont(font);
    verticalHeader()->setFont(font);
    const int height = QFontMetrics(font).height() + 4;
    verticalHeader()->setDefaultSectionSize(height);
    verticalHeader()->setMinimumSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

void TFixedGrid::setFixedColumnWidth(int width)
{
    verticalHeader()->setFixedWidth(qMax(1, width));
}

int TFixedGrid::fixedColumnWidth() const
{
    return verticalHeader()->width();
}

TTopicGrid::TTopicGrid(QWidget* parent) : TFixedGrid(QStringLiteral("ID"), parent)
{
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // The ID column opens topics on the button's release; it never selects rows.
    verticalHeader()->viewport()->installEventFilter(this);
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
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
            type == QEvent::MouseMove)
            return true;
        if (type == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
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
    const int visible = qMax(1, viewport()->height() / qMax(1, rowHeight));
    // Rows here count from 0 for the first topic; the grid's rows count the heading too.
    if (top + visible < position + 1)
        bar->setValue(position - visible + 1);
    else if (position < top)
        bar->setValue(position);
}

void TTopicGrid::closeCellEditor()
{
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
        return;
    }
    QTableView::mousePressEvent(event);
}

void TTopicGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier &&
        currentIndex().column() == 2) {
        setCurrentIndex(model()->index(currentIndex().row(), 0));
        horizontalScrollBar()->setValue(0);
        Q_EMIT leaveRequested();
        return;
    }
    QTableView::keyPressEvent(event);
}
