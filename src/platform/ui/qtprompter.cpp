#include "qtprompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

Prompter::Button QtPrompter::message(const QString& text, const QString& caption, Buttons buttons,
                                     Icon icon)
{
    static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                              QMessageBox::Warning, QMessageBox::Critical,
                                              QMessageBox::Question};
    QMessageBox box(icons[int(icon)], caption, text, QMessageBox::NoButton, m_parent);
    const std::pair<Button, QMessageBox::StandardButton> map[] = {{Yes, QMessageBox::Yes},
                                                                  {No, QMessageBox::No},
                                                                  {Ok, QMessageBox::Ok},
                                                                  {Cancel, QMessageBox::Cancel}};
    for (const auto& [ours, qt] : map)
        if (buttons & ours)
            box.addButton(qt);
    const int result = box.exec();
    for (const auto& [ours, qt] : map)
        if (result == qt)
            return ours;
    return buttons & Cancel ? Cancel : (buttons & No ? No : Ok);
}

std::optional<QString> QtPrompter::inputBox(const QString& caption, const QString& prompt,
                                            const QString& defaultText)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(m_parent, caption, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtPrompter::qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i].trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

namespace
{

void selectFilter(QFileDialog& dlg, int index)
{
    const QStringList filters = dlg.nameFilters();
    if (index > 0 && index < filters.size())
        dlg.selectNameFilter(filters[index]);
}

} // namespace

std::optional<QString> QtPrompter::openFile(const FileDialog& d)
{
    QFileDialog dlg(m_parent, d.title, d.initialDir, qtFilter(d.filter));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    selectFilter(dlg, d.filterIndex);
    dlg.setFileMode(d.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontResolveSymlinks, d.keepLinks);
    if (!d.initialName.isEmpty())
        dlg.selectFile(d.initialName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dlg.selectedFiles().constFirst());
}

std::optional<QString> QtPrompter::saveFile(const FileDialog& d)
{
    QFileDialog dlg(m_parent, d.title, d.initialDir, qtFilter(d.filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    selectFilter(dlg, d.filterIndex);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(d.defaultSuffix);
    if (!d.confirmOverwrite)
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (!d.initialName.isEmpty())
        dlg.selectFile(d.initialName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dlg.selectedFiles().constFirst());
}

std::optional<QString> QtPrompter::chooseFolder(const QString& title, const QString& initial)
{
    const QString dir = QFileDialog::getExistingDirectory(m_parent, title, initial);
    if (dir.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dir);
}

std::optional<QFont> QtPrompter::chooseFont(const QFont& initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, m_parent);
    if (!ok)
        return std::nullopt;
    return font;
}

std::optional<QColor> QtPrompter::chooseColor(const QColor& initial)
{
    const QColor color = QColorDialog::getColor(initial, m_parent);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

void QtPrompter::beep()
{
    QApplication::beep();
}
