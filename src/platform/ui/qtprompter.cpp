/*
 * Asks each Prompter question through a modal Qt standard dialog parented to m_parent, and maps
 * the answer back: a cancelled dialog becomes nullopt and chosen paths get native separators. The
 * program's "Description|*.ext" filters are rewritten by qtFilter into Qt's "Description
 * (*.ext);;..." form. initialFilter picks the entry an open dialog starts on, before filterIndex
 * may override it. dialogFont fixes a style name so the font dialog starts on the font's own
 * weight and slant.
 */
#include "qtprompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

Prompter::Button QtPrompter::message(const QString& text, const QString& caption, Buttons buttons,
                                     Icon icon)
{
    // Indexed by Icon's value, so this array must follow the order of the Icon enumerators: None,
    // Information, Warning, Error, Question.
    static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                              QMessageBox::Warning, QMessageBox::Critical,
                                              QMessageBox::Question};
    QMessageBox box(icons[int(icon)], caption, text, QMessageBox::NoButton, m_parent);
    const std::pair<Button, QMessageBox::StandardButton> map[] = {{Yes, QMessageBox::Yes},
                                                                  {No, QMessageBox::No},
                                                                  {Ok, QMessageBox::Ok},
                                                                  {Cancel, QMessageBox::Cancel}};
    // Only the flags set in buttons add a button, always in the fixed order Yes, No, Ok, Cancel.
    for (const auto& [ours, qt] : map)
        if (buttons & ours)
            box.addButton(qt);
    const int result = box.exec();
    for (const auto& [ours, qt] : map)
        if (result == qt)
            return ours;
    // A result matching none of the offered buttons falls back to Cancel when offered, else No,
    // else Ok; so Yes|No gives No.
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

namespace
{

#ifdef Q_OS_WIN
constexpr bool ProgramsHaveExe = true;
#else
constexpr bool ProgramsHaveExe = false;
#endif

const QString AllFiles = QStringLiteral("All files (*)");

} // namespace

QString QtPrompter::qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    bool programs = false;
    bool all = false;
    // Walks description/pattern pairs; a trailing part with no pattern after it is dropped.
    // Example: "Programs|*.exe;*.*" off Windows gives "Programs (*.exe *)" and no extra all-files
    // entry, since "*" is already there.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            programs = programs || p.compare(QLatin1String("*.exe"), Qt::CaseInsensitive) == 0;
            if (!ProgramsHaveExe && p == QLatin1String("*.*"))
                p = QStringLiteral("*");
            all = all || p == QLatin1String("*");
        }
        const QString list = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        const QString description = parts[i].trimmed();
        // A description already ending in its own pattern list, like "Text (*.txt)", is kept as it
        // is rather than getting the list twice.
        out << (description.endsWith(list) ? description : description + QLatin1Char(' ') + list);
    }
    if (!ProgramsHaveExe && programs && !all)
        out << AllFiles;
    return out.join(QStringLiteral(";;"));
}

QString QtPrompter::initialFilter(const QString& qtFilter)
{
    const QStringList entries = qtFilter.split(QStringLiteral(";;"));
    // Only off Windows and only when some entry names *.exe: the first entry whose whole pattern
    // list is "(*)" wins, such as the added "All files (*)".
    if (!ProgramsHaveExe && qtFilter.contains(QLatin1String("*.exe"), Qt::CaseInsensitive))
        for (const QString& entry : entries)
            if (entry.endsWith(QLatin1String("(*)")))
                return entry;
    // split always yields at least one part, so an empty filter gives an empty entry here.
    return entries.value(0);
}

namespace
{

void selectFilter(QFileDialog& dlg, int index)
{
    const QStringList filters = dlg.nameFilters();
    // Index 0 leaves whatever entry is already selected, and out-of-range indexes are ignored; in
    // openFile this runs after initialFilter, so a nonzero index overrides that start.
    if (index > 0 && index < filters.size())
        dlg.selectNameFilter(filters[index]);
}

} // namespace

std::optional<QString> QtPrompter::openFile(const FileDialog& d)
{
    const QString filter = qtFilter(d.filter);
    QFileDialog dlg(m_parent, d.title, d.initialDir, filter);
    dlg.selectNameFilter(initialFilter(filter));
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
    // An empty result means the dialog was cancelled.
    if (dir.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dir);
}

QFont QtPrompter::dialogFont(const QFont& font)
{
    QFont f = font;
    const QString family = f.family();
    QString best;
    // Among the family's styles whose slant matches and whose weight agrees with the bold flag
    // (bold meaning at least DemiBold), keeps the shortest name; a tie keeps the one listed first.
    // For example, "Book" (4 letters) beats "Condensed" (9).
    for (const QString& style : QFontDatabase::styles(family)) {
        if (QFontDatabase::italic(family, style) != f.italic() ||
            (QFontDatabase::weight(family, style) >= QFont::DemiBold) != f.bold())
            continue;
        if (best.isEmpty() || style.size() < best.size())
            best = style;
    }
    if (!best.isEmpty())
        f.setStyleName(best);
    return f;
}

std::optional<QFont> QtPrompter::chooseFont(const QFont& initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, dialogFont(initial), m_parent);
    if (!ok)
        return std::nullopt;
    return font;
}

std::optional<QColor> QtPrompter::chooseColor(const QColor& initial)
{
    const QColor color = QColorDialog::getColor(initial, m_parent);
    // An invalid colour is the dialog's cancel result.
    if (!color.isValid())
        return std::nullopt;
    return color;
}

void QtPrompter::beep()
{
    QApplication::beep();
}
