#pragma once
// CMajTextePieceDlg: the footer text of the documents: the dossier's
// current text, read-only, above an editable proposal filled with the
// program's standard wording; OK gives the proposal as RTF (never empty),
// "Ignorer" cancels. A command bar and the edits' menu format the
// proposal (bold, italic, underline, alignment, font, text colour, red at
// first) and exchange it with the clipboard; formatting is offered while
// the proposal has the focus, copying wherever something is selected.
#include <QColor>
#include <vector>

#include "base/Chaine.h"
#include "ui/GDialog.h"

class CRichEditCtrlMajTextePiece;
class CTextes;
class QAction;
class QToolButton;

class CMajTextePieceDlg : public GDialog {
 public:
  static constexpr unsigned kTemplateId = 28178;
  static constexpr int kTexteActuel = 26367;
  static constexpr int kProposition = 26018;
  // The colour selector's notification, and the font command.
  static constexpr int kCouleurChoisie = 19037;
  static constexpr int kPolice = 57696;

  // `texteActuel`: the current footer text as RTF (empty: none).
  CMajTextePieceDlg(const Chaine& texteActuel, QWidget* parent);
  ~CMajTextePieceDlg() override;
  // The accepted proposal, as RTF.
  const Chaine& GetProposition() const { return m_proposition; }

  // Edits the open company's footer text in this dialog
  // (CTextes::ModifierTextePied): the write's result; -1 on "Ignorer" or
  // failure.
  static long ModifierTextePied(CTextes& textes, QWidget* parent = nullptr);

  // Runs one of menu 4611's commands; nothing while it is disabled.
  void OnCommand(int id);
  bool IsCommandEnabled(int id) const;
  // The colour chosen in the selector becomes the current one and is
  // applied to the proposal's selection.
  void OnCouleurChoisie(const QColor& couleur);
  const QColor& GetCouleur() const { return m_couleur; }

  CRichEditCtrlMajTextePiece* GetTexteActuel() const { return m_actuel; }
  CRichEditCtrlMajTextePiece* GetPropositionEdit() const { return m_propose; }
  // The command bar's action of command `id`; null when the bar has none.
  QAction* GetAction(int id) const;

 protected:
  bool OnInitDialog() override;
  // Stays open while the proposal is empty.
  void OnOK() override;

 private:
  // The rich edit holding the focus; null when neither does.
  CRichEditCtrlMajTextePiece* EditActif() const;
  void MettreAJourCommandes();
  void MontrerCouleur();

  Chaine m_texteActuel;
  Chaine m_proposition;
  CRichEditCtrlMajTextePiece* m_actuel;
  CRichEditCtrlMajTextePiece* m_propose;
  QColor m_couleur{255, 0, 0};
  std::vector<QAction*> m_actions;
  QToolButton* m_boutonCouleur = nullptr;
};
