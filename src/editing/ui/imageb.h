#pragma once

#include <QByteArrayList>
#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class Prompter;

// The image dialog "Image": an image file, its alignment and transparency.
// An image chosen through the browse button from outside the project's
// folder adds its folder to the project's bitmap folders, so that the help
// compiler finds it.
class TImageBox : public QDialog
{
    Q_OBJECT
public:
    TImageBox(Prompter& prompter, QWidget* parent = nullptr);

    // The project's file name ("Untitled" while it has none) and its bitmap
    // folders.
    void load(const QString& projectFileName, const QByteArrayList& bitmapRoots);
    // The bitmap folders with those the browse added.
    const QByteArrayList& bitmapRoots() const { return m_roots; }
    bool bitmapRootsChanged() const { return m_rootsChanged; }
    // The image markup of the choices.
    QString markup() const;

    void BitBtn1Click();
    bool okEnabled() const;

    QLineEdit* image;
    QGroupBox* align;
    QRadioButton* alignLeft;
    QRadioButton* alignCharacter;
    QRadioButton* alignRight;
    QCheckBox* trans;
    QPushButton* BitBtn1;
    QDialogButtonBox* Buttons;

private:
    Prompter& m_prompter;
    QString m_projectFileName;
    QByteArrayList m_roots;
    bool m_rootsChanged = false;
};

// The button dialog "Button": a caption and the macros the button runs.
class TButtonBox : public QDialog
{
    Q_OBJECT
public:
    explicit TButtonBox(QWidget* parent = nullptr);

    // The button markup of the choices.
    QString markup() const;

    QLineEdit* cap;
    QPlainTextEdit* macro;
    QDialogButtonBox* Buttons;
};
