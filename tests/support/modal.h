#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

// Runs `act` on the modal dialog of type D that the caller opens next (once
// the dialog's event loop runs), then cancels the dialog if `act` left it open.
// `shown`, when given, is set once the dialog was found.
template <class D>
void onModal(QObject* context, std::function<void(D&)> act, bool* shown = nullptr)
{
    QTimer::singleShot(0, context, [act, shown] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "the expected dialog did not open");
        if (shown)
            *shown = true;
        act(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Opens a dialog with `open` and runs `act` on the modal dialog of type D
// that shows, then cancels the dialog if `act` left it open. Returns whether
// such a dialog showed; a timer that found none does not fire into what the
// caller does next.
template <class D>
bool runModal(QObject* context, const std::function<void(D&)>& act,
              const std::function<void()>& open)
{
    bool shown = false;
    QTimer::singleShot(0, context, [&] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        act(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    open();
    QCoreApplication::processEvents();
    return shown;
}
