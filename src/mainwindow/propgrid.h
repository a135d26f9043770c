#pragma once

#include "mainwindow/topicgrid.h"

#include <functional>

class TProjectDocument;

// The current topic's ten help properties as rows: Topic ID, Title, Context
// String, Keywords, A-Keywords, Build Tag, Browse Seq., Window, Entry Macro,
// Comment. Every change in a value cell goes to the edit handler at once.
class TPropertyModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static const QStringList Labels;

    explicit TPropertyModel(TProjectDocument& doc, QObject* parent = nullptr);

    // The values again, after the current topic or its properties changed.
    void refresh();
    // Row (0 = Topic ID) and the typed text.
    std::function<void(int row, const QString& value)> onEdit;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    TProjectDocument& m_doc;
};

// The property grid of the properties page: labels in the fixed column and
// a cell editor always open on the selected value.
class TPropertyGrid : public TFixedGrid
{
    Q_OBJECT
public:
    explicit TPropertyGrid(QWidget* parent = nullptr);
    // Label column as wide as "Context String" + 6 in the font; the value
    // column takes the rest less 6 pixels.
    void applyFont(const QFont& font);
    void fitValueColumn();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The open cell editor of the selected value, or null.
    QWidget* currentEditor() const;
};
