#pragma once
// CAjoutComEtatDevisDlg "Commentaire Etat du devis": the comment given to
// a change of a quote's state, chosen among the saved comments or typed
// (32 characters at most). OK saves a typed comment for next time;
// "Ignorer" changes the state without a comment.
#include "base/Chaine.h"
#include "business/documents/CDetailsEtatDevis.h"
#include "ui/GDialog.h"

class QComboBox;

class CAjoutComEtatDevisDlg : public GDialog {
 public:
  enum { IDD = 4779, IDC_COMMENTAIRE = 26507, kTailleMax = 32 };
  explicit CAjoutComEtatDevisDlg(QWidget* parent = nullptr);

  // Set by the caller before the dialog shows (both to the quote's
  // current comment); the comment read after OK.
  Chaine m_commentaire;
  Chaine m_commentaireInitial;

  QComboBox* GetCombo() const { return m_combo; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnEditChange(const QString& text);
  void OnSelChange(int index);

  QComboBox* m_combo;
  CDetailsEtatDevis m_comments;
  bool m_filling = false;
};
