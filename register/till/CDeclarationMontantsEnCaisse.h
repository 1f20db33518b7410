#pragma once
// CDeclarationMontantsEnCaisse: before a Z, the amounts the cashier finds
// in the drawer of each register ("Déclaration des montants en caisse"),
// by kind: cash, cheques, cards, meal and holiday vouchers, compared with
// what the register should hold. A user without right 257 sees nothing of
// the theoretical amounts. The rules are ModeleDeclaration's.
// User-interface thread.
#include <vector>

#include "base/Chaine.h"
#include "base/ETimeStamp.h"
#include "register/till/XZCaisse.h"
#include "ui/GDialog.h"

class GEdit;
class QPushButton;
class QTabBar;

class ModeleDeclaration {
 public:
  static constexpr int kDroitTheorique = 257;

  // The theoretical amounts of each register up to `fin` (cash with the
  // register's float), declared amounts starting equal, or all at 0 when
  // the user may not see them.
  ModeleDeclaration(const ETimeStamp& fin, const std::vector<Chaine>& caisses, bool droitTheorique);

  const std::vector<Chaine>& Caisses() const { return m_caisses; }
  bool MasquerTheorique() const { return m_masquer; }
  const DeclarationCaisses& Declaration() const { return m_declaration; }
  int Courante() const { return m_courante; }
  // The register shown: the edits' values are its declared ones.
  void Selectionner(int caisse);
  const MontantsCaisse& Saisie() const { return m_saisie; }
  // A value typed for kind `i` of the register shown.
  void SetSaisie(int i, double montant);

  // The count found `compte` for the cash shown: true when the two differ
  // at the amounts' precision (then the question 7390 is asked, with the
  // two texts in `texteTheorique` and `texteCompte`).
  bool CompteDiffere(double compte, Chaine& texteTheorique, Chaine& texteCompte) const;
  // The count is taken: the cash shown and declared become it.
  void PrendreCompte(double compte);

  // The kinds whose declared amount differs from the theoretical one in
  // some register, each once, in kind order, each followed by ", ";
  // empty when nothing differs or the user may not see the amounts.
  Chaine Ecarts() const;

 private:
  std::vector<Chaine> m_caisses;
  DeclarationCaisses m_declaration;
  bool m_masquer = false;
  int m_courante = 0;
  MontantsCaisse m_saisie;
};

class CDeclarationMontantsEnCaisse : public GDialog {
 public:
  enum { IDD = 4596, IDC_ONGLETS = 28309, IDC_COMPTAGE = 25314 };
  static constexpr int kEdits[MontantsCaisse::kNombre] = {4566, 27315, 27316, 27317, 27319};
  static constexpr unsigned kUtiliserComptage = 7390, kEcartsDeclares = 6637;

  CDeclarationMontantsEnCaisse(const ETimeStamp& fin, const std::vector<Chaine>& caisses, QWidget* parent = nullptr);
  ~CDeclarationMontantsEnCaisse() override;

  ModeleDeclaration& GetModele() { return m_modele; }
  QTabBar* GetOnglets() const { return m_onglets; }
  GEdit* Edit(int i) const { return m_edits[i]; }
  QPushButton* GetComptage() const { return m_comptage; }
  // "...": the cash count, whose total may replace the cash.
  void OnComptage();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool event(QEvent* event) override;

 private:
  void Afficher();

  ModeleDeclaration m_modele;
  QTabBar* m_onglets = nullptr;
  GEdit* m_edits[MontantsCaisse::kNombre] = {};
  QPushButton* m_comptage = nullptr;
  double m_valeurs[MontantsCaisse::kNombre] = {};  // what the edits show and set
};
