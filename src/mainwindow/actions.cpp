#include "actions.h"

#include <QAction>
#include <QApplication>
#include <QStatusBar>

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
