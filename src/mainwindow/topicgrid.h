#pragma once

#include "controls/fixedgrid.h"

#include <QAbstractTableModel>

class TProjectDocument;

// The topics as table rows. The ID is the row's heading (the grid's fixed
// first column); the columns are title, keywords and comment, which can be
// edited in place: every change in the cell editor is stored at once (cut to
// 255 characters) and marks the document modified.
class TTopicGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TTopicGridModel(TProjectDocument& doc, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Rebuilds every row from the topic list.
    void reset();
    // Repaints one topic's row after its properties changed elsewhere.
    void refreshRow(int position);

Q_SIGNALS:
    // A title (column 0), keywords (1) or comment (2) was changed in place.
    void topicEdited(int position, int column);

private:
    TProjectDocument& m_doc;
};

// The topic grid of the side panel.
class TTopicGrid : public TFixedGrid
{
    Q_OBJECT
public:
    explicit TTopicGrid(QWidget* parent = nullptr);

    // Position of the topic shown in the editor; its ID cell looks pressed.
    void setCurrentTopic(int position);
    int currentTopic() const { return m_currentTopic; }
    void setIdColumnWidth(int width) { setFixedColumnWidth(width); }
    int idColumnWidth() const { return fixedColumnWidth(); }
    // Keeps the row visible, scrolling as little as the grid always did.
    void scrollToTopic(int position);
    // Closes an open cell editor, keeping what was typed.
    void closeCellEditor();

Q_SIGNALS:
    void openTopic(int position); // click on an ID cell
    void sortRequested(int key);  // click on the "ID" (0) or "Topic" (1) heading
    void leaveRequested();        // Tab in the last column

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_currentTopic = -1;
};
