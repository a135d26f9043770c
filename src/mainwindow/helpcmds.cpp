// The program's own help: Help Topics and F1.

#include "main.h"

#include "controls/fields.h"
#include "editing/ui/srichedit.h"
#include "mainwindow/propgrid.h"
#include "mainwindow/topicgrid.h"
#include "platform/programhelp.h"
#include "platform/prompter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QStandardPaths>

namespace
{

// The help context number of a widget: its own or its nearest parent's.
int helpContextOf(const QObject* object)
{
    // Walks from the object itself up through its parents. A property that is missing, not an
    // integer or not above zero is passed over, so the nearest positive number wins.
    for (; object; object = object->parent()) {
        bool ok = false;
        const int context = object->property(HelpContextProperty).toInt(&ok);
        if (ok && context > 0)
            return context;
    }
    // Zero means no widget in the chain has a number, which is the same value Help Topics passes.
    return 0;
}

} // namespace

void TMainForm::createHelpCommands()
{
    // These numbers cover the window as a whole, the editor, the property page and the topic list.
    // A key press in any child finds the closest one through helpContextOf.
    setProperty(HelpContextProperty, 10);
    RichEdit1->setProperty(HelpContextProperty, 120);
    grid2->setProperty(HelpContextProperty, 100);
    grid->setProperty(HelpContextProperty, 130);
    HelpProgramFolder = QCoreApplication::applicationDirPath();
    HelpTopicsAct->setEnabled(true);
    connect(HelpTopicsAct, &QAction::triggered, this, &TMainForm::Contents1Click);
    // F1 reaches every window of the program, modal dialogs included, which a
    // shortcut of the main window would not.
    qApp->installEventFilter(this);
}

void TMainForm::Contents1Click()
{
    ShowProgramHelp(0);
}

void TMainForm::ShowProgramHelp(int context)
{
#ifdef Q_OS_WIN
    const HelpPlatform platform = HelpPlatform::Windows;
#else
    const HelpPlatform platform = HelpPlatform::Other;
#endif
    // The help files are looked for from HelpProgramFolder, so createHelpCommands must have set it
    // first.
    const ProgramHelpFiles files = findProgramHelp(HelpProgramFolder);
    const std::optional<HelpCall> call =
        programHelpCall(files, context, platform,
                        [](const QString& name) { return QStandardPaths::findExecutable(name); });
    // With no call there is no usable help. With the program in /usr/bin, for example, the message
    // names /usr/share/quillory/help.
    if (!call) {
        reportError(QStringLiteral("The help is not installed: no help files were found "
                                   "beside the program or in %1.")
                        .arg(QDir::toNativeSeparators(QDir::cleanPath(
                            HelpProgramFolder + QStringLiteral("/../share/quillory/help")))));
        return;
    }
    // If the viewer cannot be started, the message shows the call's last argument.
    if (!ShellOpen(call->program, call->arguments))
        reportError(
            QStringLiteral("The help could not be opened: %1")
                .arg(QDir::toNativeSeparators(call->arguments.value(call->arguments.size() - 1))));
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a bare F1 is taken; Shift+F1 or Ctrl+F1 pass on.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            // Windows of another main window (tests make several) are theirs.
            const QObject* owner = watched;
            // Climbs parents until a main window is met. A window with no main window above it
            // counts as this one's.
            while (owner && !qobject_cast<const TMainForm*>(owner))
                owner = owner->parent();
            if (!owner || owner == this) {
                ShowProgramHelp(helpContextOf(watched));
                // The event is consumed so the focused widget does not also get F1.
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
