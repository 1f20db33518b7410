#pragma once
// What the editor's small dialogs share: an edit of a form row, labelled
// by a text of the editor's table and named by its control number; the
// dialog's OK and "Annuler" buttons; F1 for the dialog's help id.
#include <cstdint>

class QBoxLayout;
class QDialog;
class QFormLayout;
class QKeyEvent;
class QLineEdit;
class QPushButton;

// The texts of the dialogs' OK and "Annuler" buttons.
enum : unsigned { kEditorOkText = 44019, kEditorCancelText = 44020 };

QLineEdit* AddEditorEditRow(QFormLayout* form, int id, unsigned label, bool readOnly);
// OK (its object name "ctl1") and Annuler ("ctl2") below `layout`,
// connected to the dialog's accept and reject; OK returned.
QPushButton* AddEditorButtons(QDialog* dialog, QBoxLayout* layout);
// F1 asks for `helpId`; true when the key was F1.
bool EditorHelpKey(QKeyEvent* event, uint32_t helpId);
