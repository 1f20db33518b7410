#pragma once
// CMajTextePieceDlg: the footer text of the documents: the dossier's
// current text, read-only, above an editable proposal filled with the
// program's standard wording; OK gives the proposal as RTF (never empty),
// "Ignorer" cancels.
#include "base/Chaine.h"
#include "ui/GDialog.h"

class CTextes;
class ERichEditCtrl;

class CMajTextePieceDlg : public GDialog {
 public:
  static constexpr unsigned kTemplateId = 28178;
  static constexpr int kTexteActuel = 26367;
  static constexpr int kProposition = 26018;

  // `texteActuel`: the current footer text as RTF (empty: none).
  CMajTextePieceDlg(const Chaine& texteActuel, QWidget* parent);
  // The accepted proposal, as RTF.
  const Chaine& GetProposition() const { return m_proposition; }

  // Edits the open company's footer text in this dialog
  // (CTextes::ModifierTextePied): the write's result; -1 on "Ignorer" or
  // failure.
  static long ModifierTextePied(CTextes& textes, QWidget* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  // Stays open while the proposal is empty.
  void OnOK() override;

 private:
  Chaine m_texteActuel;
  Chaine m_proposition;
  ERichEditCtrl* m_actuel;
  ERichEditCtrl* m_propose;
};
