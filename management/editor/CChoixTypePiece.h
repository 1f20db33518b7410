#pragma once
// The choice of the type of a new document: CChoixTypePiece for the sales
// types (buttons 20 to 23, the type itself), CChoixPieceAchatDlg for the
// purchase types (buttons 60 to 62, the type + 50). OK (1) keeps the
// current type, Cancel (2) gives the new document up.
#include <QDialog>
#include <map>

#include "base/Chaine.h"

class QAbstractButton;
class QPushButton;

class CChoixTypePieceDlg : public QDialog {
 public:
  enum { IDOK = 1, IDCANCEL = 2 };
  // Command buttons with their ids, each captioned with the name of the
  // type (id - `decalage`).
  CChoixTypePieceDlg(QWidget* parent, unsigned instruction, std::initializer_list<int> ids, int decalage);

  void SetDefaultButton(int id);
  int GetDefaultButton() const { return m_default; }
  // Runs the dialog: the id of the button that ended it.
  int DoModal();
  int GetSelectedButtonId() const { return m_selected; }
  // Ends the dialog as the button `id` does.
  void Choisir(int id);
  QAbstractButton* GetButton(int id) const;

 private:
  std::map<int, QAbstractButton*> m_buttons;
  int m_default = IDOK;
  int m_selected = IDCANCEL;
};

class CChoixTypePiece : public CChoixTypePieceDlg {
 public:
  explicit CChoixTypePiece(QWidget* parent);
};

class CChoixPieceAchatDlg : public CChoixTypePieceDlg {
 public:
  static constexpr int kDecalage = 50;
  explicit CChoixPieceAchatDlg(QWidget* parent);
};

// The type a chooser's answer gives: the button's type, the current one
// for OK, 0 for Cancel.
uint8_t TypeChoisi(int bouton, uint8_t courant, int decalage);
