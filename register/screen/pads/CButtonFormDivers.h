#pragma once
// CButtonFormDivers: the sales screen's function keys. The keys are those
// of the "Divers" section of the button layout file, in order, or the 35
// built-in keys when the section holds none; each key's id is the command
// it runs and the string of its caption. Every command, from a key or from
// a keyboard shortcut, runs here: readers suspended, the user's right
// checked, and in layout-edit mode only the few commands that act there.
#include <vector>

#include "business/documents/CModeRegl.h"
#include "register/screen/pads/CButtonForm.h"

class CButtonFormDivers : public CButtonForm {
  Q_OBJECT

 public:
  // The built-in keys, in display order.
  static const std::vector<int>& TouchesFonctionsParDefaut();
  // Whether the pad runs command `commande` (one of its 43 commands).
  static bool EstCommande(int commande);

  CButtonFormDivers(CEcranVenteFrame* frame, CXTPDockingPaneCaisse* pane);

  // Builds every key again from the settings and the layout; `raz` is not
  // used.
  void CreerBoutons(bool raz) override;
  bool ChargerParametrage() override { return false; }
  bool EnregistrerParametrage() override { return false; }

  // Runs command `commande`: nothing for a command the pad does not run, in
  // layout-edit mode for a command that does not act there, or when the
  // user lacks its right (the refusal is shown).
  void OnCommand(int commande);

  // The key of command `commande`; null when the pad has none.
  CHoverButtonEx* GetTouche(int commande) const;
  // The keys' enabled and checked states from the frame's last computation.
  void AppliquerEtatTouches();

 protected:
  EDataTable& Table() override { return m_modes; }
  long Suivant(bool) override { return -1; }
  long Remplir(int, CHoverButtonEx&) override { return -1; }
  void OnBouton(int i) override;
  void LegenderParametre(CHoverButtonEx&, const Chaine&) override {}
  void contextMenuEvent(class QContextMenuEvent* event) override;

 private:
  // The caption that a key shows before its picture: the string of its
  // id, the payment mode's label or the price list's name.
  QString Legende(int commande, const Chaine& donnee, bool parametre);
  void CocherInitial(CHoverButtonEx& bouton, int commande);
  std::vector<int> m_commandes;
  CModeRegl m_modes;
};
