#pragma once
// What a dialog built in code owes its user once its layouts are made: its
// labels' mnemonics ("&Statut") lead to their fields, and Tab goes through
// the controls in the order the layouts show them.
class QLabel;
class QWidget;

// Each label of the form layouts under `root` (root's own and those of
// its children) that has no buddy gets the field of its row: the field
// itself, or the first control of a row of several. A label with a buddy
// draws its "&" as a shortcut instead of showing it.
void SetLabelBuddies(QWidget* root);

// A label whose text holds a mnemonic mark ("&Libellé") and that has no
// buddy gets the control that follows it in its layout (its form row's
// field, its grid row's next cell, its box's next item); with none, it
// shows its text without the mark. Rich text is left as it is.
void MendLabel(QLabel* label);
// Mends every label of the application as it first shows: the windows
// built in code need no call of their own.
void InstallLabelMnemonics();

// Orders the tab chain of the controls in `root`'s layout as the layout
// shows them: top to bottom, then left to right (a form row's label, then
// its field; a grid by row, then column; a box in its order). A widget
// that takes no tab focus is gone into through its own layout.
void SetTabOrderFromLayout(QWidget* root);
