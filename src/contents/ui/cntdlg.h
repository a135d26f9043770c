#pragma once

#include "contents/contents.h"
#include "contents/ui/cnticons.h"
#include "document/topic.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QToolBar;
class Prompter;
class SettingsStore;
class TRowDrag;

// The contents editor: a modal window on one contents document, with the
// project's topics to drag into its tree. It keeps its place in the settings
// section "ContentEd".
class TContentsBox : public QDialog
{
    Q_OBJECT
public:
    // Reads the stored place (FormCreate).
    TContentsBox(SettingsStore& settings, Prompter& prompter, QWidget* parent = nullptr);
    // Writes it (FormDestroy).
    ~TContentsBox() override;

    // The project's topics (titles to drag, context strings to offer) and
    // window names.
    void setProject(const TTopicList& topics, const QByteArrayList& windowNames);
    // Opens the contents file when it exists; otherwise a new document with
    // the project's help title and help file name.
    void openOrStart(const QString& path, const QByteArray& helpTitle,
                     const QByteArray& helpFileName);

    TContentsDocument Doc;

    // Commands. Those returning bool give false when the user cancelled.
    bool ConfirmSave();
    void NewBtnClick();
    void OpenBtnClick();
    bool SaveBtnClick();
    bool SaveAs();
    void AddBtnClick();
    void DeleteBtnClick();
    void EditBtnClick();
    void UpBtnClick();
    void DownBtnClick();
    void LeftBtnClick();
    void RightBtnClick();
    void IndexBtnClick();
    void LinkBtnClick();
    void TabsBtnClick();
    // Drops: a topic (row of TopicsList) or a contents row onto a contents
    // row, -1 meaning below the last row.
    void dropTopic(int topicRow, int targetRow);
    void dropEntry(int fromRow, int targetRow);

    // The selected entry, or -1.
    int selectedEntry() const;

    QToolBar* CntTbar;
    QAction *NewBtn, *OpenBtn, *SaveBtn, *AddBtn, *DeleteBtn, *EditBtn, *UpBtn, *DownBtn, *LeftBtn,
        *RightBtn;
    QListWidget* TopicsList;
    QSplitter* GrabBar1;
    QListWidget* cntlist;
    QLineEdit* xTitle;
    QLineEdit* xFile;
    QComboBox* xWindow;
    QPushButton* IndexBtn;
    QPushButton* LinkBtn;
    QPushButton* TabsBtn;
    TRowDrag* Dragging;

    void reject() override; // closing asks to save first

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list and the header fields from the document, `select` selected.
    void fillFromDoc(int select);
    void fillEntries(int select);
    void entriesChanged(int select);
    void updateCaption();
    void headerEdited();
    bool saveTo(const QString& path);
    QByteArray topicLine(int topicRow, int level) const;

    SettingsStore& m_settings;
    Prompter& m_prompter;
    TContentsIcons m_icons;
    QStringList m_contexts; // the topics' context strings, for the entry dialog
    QStringList m_windows;
    QList<QByteArray> m_topicTitles, m_topicContexts;
    bool m_filling = false; // header fields set from the document are no edits
    bool m_maximized = false;
};
