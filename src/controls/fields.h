#pragma once

class QDialog;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QWidget;
class TUpDown;

// Pieces of dialog rows shared by the dialogs.

// The property that gives a window or page its topic in the program's help,
// the context number F1 opens.
inline constexpr char HelpContextProperty[] = "helpContext";

// An edit with its arrows right beside it, as one field.
QWidget* withArrows(QLineEdit* edit, TUpDown* arrows, int editWidth);

// Makes the edit show what will be stored of its text: a typed, pasted or
// dropped character the code page cannot hold turns at once into its best
// fit or "?", as in the topic editor.
void showStorableText(QLineEdit* edit);

// The folder button beside a path edit.
QPushButton* browseButton(QWidget* parent);

// The "OK" (default, accepts) and "Cancel" (rejects) buttons of a dialog.
QDialogButtonBox* okCancelButtons(QDialog* dialog, QPushButton** ok, QPushButton** cancel);
