#pragma once

#include <QByteArrayList>
#include <QDialog>
#include <QSize>

class QCheckBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;
class Prompter;

// The window definitions dialog "Windows": the project's help windows, one
// at a time in the fields. Edits of the current window live in the fields
// until it is written back (another window chosen, a window added, the
// dialog closed). A definition the reader could not fully read is kept as it
// was unless the user changes one of its fields.
class TWindowBox : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MaxWindows = 50;
    static constexpr int MaxName = 8;
    static constexpr int MaxCaption = 50;

    explicit TWindowBox(Prompter& prompter, QWidget* parent = nullptr);

    // Takes a copy of the definitions and shows the first one (FormShow).
    void load(const QByteArrayList& definitions);
    // The dialog's copy, with the current window written back on closing.
    const QByteArrayList& definitions() const { return Definitions; }

    void WindBoxClick(int row);
    void AddClick();
    void RemoveClick();
    void NameChange();
    void DefaultBtnClick();
    void DefButtonsClick();
    void FixedBtnClick();
    void ScrollBtnClick();
    void EasyBtnClick();
    void ButtonsClick();
    void StoreWindowDefinition();
    // The colours the panels show, as 0x00BBGGRR.
    quint32 scrollColor() const { return m_scroll; }
    quint32 fixedColor() const { return m_fixed; }

    QListWidget* WindBox;
    QLineEdit* wName;
    QLineEdit* wCaption;
    QPushButton* FixedBtn;
    QPushButton* ScrollBtn;
    QFrame* sPanel;
    QFrame* fPanel;
    QLineEdit* wbuttons;
    QCheckBox* wstayontop;
    QPushButton* Buttons;
    QPushButton* DefButtons;
    QLineEdit *wx, *wy, *ww, *wh;
    QPushButton* EasyBtn;
    QPushButton* DefaultBtn;
    QPushButton* AddBtn;
    QPushButton* DeleteBtn;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    QByteArrayList Definitions;
    int Current = -1;
    // The screen the sizer maps its units to; the primary screen by default.
    QSize ScreenSize;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillNames();
    void select(int row);
    void loadWindow(int row);
    void setColors(quint32 scroll, quint32 fixed);
    bool needsWindow();
    QByteArray fieldsDefinition() const;

    Prompter& m_prompter;
    quint32 m_scroll;
    quint32 m_fixed;
    bool m_filling = false;
    // The current window as its fields gave it right after loading, and
    // whether its stored text was fully read.
    QByteArray m_loadedFields;
    bool m_wellFormed = true;
};
