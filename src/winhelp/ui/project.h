#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class Prompter;
struct TProjectData;

// The project settings dialog "Project Options": titles, file names, bitmap
// folders, extra RTF files, template, configuration macros, build tags and
// switches. It works on copies; the project changes only through store().
class TProjectBox : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MaxTitle = 50;
    static constexpr int MaxText = 255;
    static constexpr int MaxListEntries = 10;

    // `projectFileName` is the project's path, "Untitled" while never saved:
    // the browse dialogs start in its folder.
    TProjectBox(Prompter& prompter, const QString& projectFileName, QWidget* parent = nullptr);

    // Fills every control from the project.
    void load(const TProjectData& project);
    // OK: every field back into the project; empty macro lines are dropped.
    void store(TProjectData& project) const;

    void BitBtn1Click();
    void BitBtn2Click();
    void AddBitClick();
    void EditBitClick();
    void DelBitClick();
    void addrtfClick();
    void editrtfClick();
    void delrtffClick();

    QTabWidget* Notebook;
    // General
    QLineEdit* title;
    QComboBox* contents;
    QCheckBox* error;
    QCheckBox* showhelp;
    QLineEdit* copyright;
    QLineEdit* citation;
    // Files
    QLineEdit* helpfile;
    QLineEdit* cntfile;
    QPushButton* BitBtn1;
    QComboBox* bitbox;
    QPushButton *AddBit, *EditBit, *DelBit;
    QComboBox* rtfbox;
    QPushButton *addrtf, *editrtf, *delrtff;
    QLineEdit* templ; // "template"
    QPushButton* BitBtn2;
    // Advanced
    QPlainTextEdit* cMemo;
    QComboBox* include;
    QComboBox* exclude;
    QCheckBox* compress;

    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The project file's folder; empty while the project was never saved.
    QString projectFolder() const;
    // Deletes the selected entry and selects the one now at its place, or the
    // new last one.
    static void deleteSelected(QComboBox* box);
    static bool listed(const QComboBox* box, const QString& entry);

    Prompter& m_prompter;
    QString m_projectFileName;
};
