/*
 * A tool window holds a read-only, non-wrapping text view that collects log lines, decoded from
 * the ANSI code page, and reports double-clicks on them as zero-based line numbers. Lines arrive
 * through AddLogLine, the LogSink entry point, and lines() gives the current text back split at
 * line breaks. Show and hide events are passed on as visibilityChanged, so other windows can
 * follow whether the log is open.
 */
#include "errorlog.h"

#include "controls/fields.h"
#include "platform/ansicodec.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TErrorBox::TErrorBox(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setProperty(HelpContextProperty, 250);
    setWindowTitle(QStringLiteral("Error Log"));
    resize(435, 210);
    Memo = new QPlainTextEdit(this);
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setContextMenuPolicy(Qt::PreventContextMenu);
    Memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QPalette p = Memo->palette();
    // The text area's background takes the palette's button colour in place of the usual base
    // colour.
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    Memo->setPalette(p);
    // The box starts with this one line; AddLogLine appends below it and only Clear removes it.
    Memo->setPlainText(QStringLiteral("No message"));
    // Mouse events reach the viewport, not the edit itself, so the filter is installed on the
    // viewport.
    Memo->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo);
}

void TErrorBox::AddLogLine(const QByteArray& line)
{
    // repaint paints at once, while update would wait for the event loop that a running build
    // keeps busy.
    Memo->appendPlainText(ansi::decode(line));
    if (isVisible())
        Memo->viewport()->repaint();
}

void TErrorBox::Clear()
{
    Memo->clear();
}

QStringList TErrorBox::lines() const
{
    const QString text = Memo->toPlainText();
    // An empty box gives no lines, where split would give one empty string.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

bool TErrorBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The block under the click is its paragraph; with wrapping off, one block is one shown
        // line, so blockNumber is the zero-based line.
        const auto* click = static_cast<QMouseEvent*>(event);
        if (click->button() == Qt::LeftButton)
            Q_EMIT lineActivated(
                Memo->cursorForPosition(click->position().toPoint()).blockNumber());
    }
    // The event is not consumed, so the edit still does its own double-click word selection.
    return QWidget::eventFilter(watched, event);
}

void TErrorBox::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Q_EMIT visibilityChanged(true);
}

void TErrorBox::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    Q_EMIT visibilityChanged(false);
}
