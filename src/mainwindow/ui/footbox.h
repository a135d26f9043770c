#pragma once

#include <QDialog>

#include <QByteArrayList>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class Prompter;
class TTopic;

// The footnote dialog "Topic Properties": every help property of one topic,
// applied only on OK. The context string follows ID changes while it still
// has the default form of the previous ID.
class TFootBox : public QDialog
{
    Q_OBJECT
public:
    TFootBox(Prompter& prompter, QWidget* parent = nullptr);

    // Fills the lists (the project's build tags and window names) and every
    // field from the topic.
    void load(const TTopic& topic, const QByteArrayList& buildTags,
              const QByteArrayList& windowNames);
    // OK: every field back into the topic.
    void store(TTopic& topic) const;

    QLineEdit* id1;
    QLineEdit* title1;
    QLineEdit* anchor1;
    QLineEdit* keywords1;
    QLineEdit* awords1;
    QComboBox* build1;
    QLineEdit* browse1;
    QComboBox* window1;
    QLineEdit* macro1;
    QComboBox* comment1;
    QDialogButtonBox* Buttons;

    int PrevNumber = 0;

    void id1Change();
    void anchor1Change();
    bool okEnabled() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Prompter& m_prompter;
};
