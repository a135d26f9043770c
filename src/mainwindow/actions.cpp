#include "actions.h"

#include <QAction>
#include <QApplication>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QWidget>

// Resources of a static library are registered by hand, once.
static void initIcons()
{
    Q_INIT_RESOURCE(icons);
}

QIcon appIcon(const char* name)
{
    static const bool registered = (initIcons(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/icons/") + QLatin1String(name));
}

QAction* makeAction(QObject* parent, const char* objectName, const char* caption, const char* hint,
                    const char* iconName, const QKeySequence& shortcut)
{
    auto* a = new QAction(QString::fromUtf8(caption), parent);
    a->setObjectName(QLatin1String(objectName));
    a->setStatusTip(QString::fromUtf8(hint));
    if (iconName)
        a->setIcon(appIcon(iconName));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    // The hint an earlier command left (why F9 did nothing, say) goes when the
    // next command starts, as a closing menu clears it; connected before the
    // command's own handler, so that a hint the command gives stays.
    QObject::connect(a, &QAction::triggered, a, [a] {
        if (auto* window = qobject_cast<QWidget*>(a->parent())) {
            QStatusTipEvent cleared{QString()};
            QApplication::sendEvent(window, &cleared);
        }
    });
    return a;
}

QAction* makePlaceholder(QObject* parent, const char* objectName, const char* caption,
                         const char* hint, const char* iconName, const QKeySequence& shortcut)
{
    QAction* a = makeAction(parent, objectName, caption, hint, iconName, shortcut);
    a->setEnabled(false);
    return a;
}

BusyCursor::BusyCursor(QStatusBar* bar) : m_bar(bar)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    if (m_bar)
        m_bar->clearMessage();
    QApplication::restoreOverrideCursor();
}

void BusyCursor::show(const QString& text)
{
    if (!m_bar)
        return;
    m_bar->showMessage(text);
    m_bar->repaint();
}
