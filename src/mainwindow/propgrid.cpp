#include "propgrid.h"

#include "document/project.h"
#include "document/topicfields.h"
#include "platform/ansicodec.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

const QStringList TPropertyModel::Labels = [] {
    QStringList labels;
    for (const TopicFieldInfo& f : topicFields())
        labels << QString::fromLatin1(f.pageLabel);
    return labels;
}();

TPropertyModel::TPropertyModel(TProjectDocument& doc, QObject* parent)
    : QAbstractTableModel(parent), m_doc(doc)
{
}

void TPropertyModel::refresh()
{
    Q_EMIT dataChanged(index(0, 0), index(9, 0));
}

int TPropertyModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 10;
}

int TPropertyModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant TPropertyModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Always the current topic: the page never shows a topic that is gone.
    if (m_doc.CurrentTopic < 0 || m_doc.CurrentTopic >= m_doc.Topics.Count())
        return QString();
    const TTopic& t = *m_doc.Topics.Get(m_doc.CurrentTopic);
    if (index.row() >= TopicFieldCount)
        return QString();
    return ansi::decode(topicFieldText(t, topicFields()[size_t(index.row())].field));
}

QVariant TPropertyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return QStringLiteral("Value");
    return Labels.value(section);
}

Qt::ItemFlags TPropertyModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                           : Qt::NoItemFlags;
}

bool TPropertyModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !onEdit)
        return false;
    onEdit(index.row(), value.toString());
    return true;
}

TPropertyGrid::TPropertyGrid(QWidget* parent) : TFixedGrid(QStringLiteral("Property"), parent)
{
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionsClickable(false);
}

void TPropertyGrid::applyFont(const QFont& font)
{
    TFixedGrid::applyFont(font);
    setFixedColumnWidth(QFontMetrics(font).horizontalAdvance(QStringLiteral("Context String")) + 6);
    fitValueColumn();
}

void TPropertyGrid::fitValueColumn()
{
    setColumnWidth(0, qMax(10, width() - fixedColumnWidth() - 6));
}

void TPropertyGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The selected value cell always has its editor open.
    if (previous.isValid() && isPersistentEditorOpen(previous)) {
        // A focused editor that closes would pass the focus on and so move
        // the selection a cell further; the grid holds it meanwhile.
        if (QWidget* old = indexWidget(previous); old && old->hasFocus())
            setFocus(Qt::OtherFocusReason);
        closePersistentEditor(previous);
    }
    TFixedGrid::currentChanged(current, previous);
    if (current.isValid())
        openPersistentEditor(current);
    // A click or Tab that selects a cell types into it: the grid itself
    // would swallow the first key to open the editor.
    if (QWidget* editor = currentEditor(); editor && hasFocus())
        editor->setFocus(Qt::OtherFocusReason);
}

void TPropertyGrid::focusInEvent(QFocusEvent* event)
{
    TFixedGrid::focusInEvent(event);
    if (QWidget* editor = currentEditor())
        editor->setFocus(event->reason());
}

void TPropertyGrid::keyPressEvent(QKeyEvent* event)
{
    // Should the grid still hold the focus, a typed character goes into the
    // open editor rather than being used up to open it.
    QWidget* editor = currentEditor();
    if (editor && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        editor->setFocus(Qt::OtherFocusReason);
        QApplication::sendEvent(editor, event);
        return;
    }
    TFixedGrid::keyPressEvent(event);
}

QWidget* TPropertyGrid::currentEditor() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && isPersistentEditorOpen(current) ? indexWidget(current) : nullptr;
}
