#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class TThesaurus;

// The thesaurus window "Thesaurus": the looked-up word, its meanings, the
// synonyms of the chosen meaning and the word to put in its place.
class TThesBox : public QDialog
{
    Q_OBJECT
public:
    TThesBox(TThesaurus& thesaurus, QWidget* parent = nullptr);

    // Shows the word's meanings, the first one chosen.
    void lookUp(const QString& word);
    QString replacement() const;

    QLineEdit* LookedUp;
    QListWidget* Meanings;
    QListWidget* Synonyms;
    QLineEdit* ReplaceWith;
    QPushButton* LookUpBtn;
    QPushButton* ReplaceBtn;
    QPushButton* CancelBtn;

private:
    void showMeaning(int row);

    TThesaurus& m_thesaurus;
    QList<QStringList> m_synonyms;
};
