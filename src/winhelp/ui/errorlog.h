#pragma once

#include "platform/logsink.h"

#include <QWidget>

class QPlainTextEdit;

// The error log window: a read-only list of lines that the builds write,
// kept on top of the program's windows. Closing it only hides it.
class TErrorBox : public QWidget, public LogSink
{
    Q_OBJECT
public:
    explicit TErrorBox(QWidget* parent = nullptr);

    // Appends a line and repaints at once, so that a line written during a
    // long build is visible straight away.
    void AddLogLine(const QByteArray& line) override;
    void Clear();
    QStringList lines() const;

    QPlainTextEdit* Memo;

Q_SIGNALS:
    void visibilityChanged(bool visible);
    // A line was double-clicked; `line` counts from 0.
    void lineActivated(int line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
