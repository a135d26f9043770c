#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class Prompter;

// The footnote dialog "Topic Properties": every help property of one topic,
// applied only on OK. The context string follows ID changes while it still
// has the default form of the previous ID.
class TFootBox : public QDialog
{
    Q_OBJECT
public:
    TFootBox(Prompter& prompter, QWidget* parent = nullptr);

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
