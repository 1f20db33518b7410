#pragma once
// The allocation window of one payment: its left list "Echéancier " shows
// the party's open due dates, its right list "Echéances affectées à ce
// paiement " those the payment settles; four totals above them. "&Pointer"
// (a double click on the left list, or lines dragged onto the right list)
// allocates, "&Dépointer" (a double click or a drag the other way)
// deallocates. CAffectPaiementCliDlg is the customer window with its
// period; CAffectPaiementFrnDlg the supplier's, over all of its due dates.
// The rules are CAffectationPaiement's; the window shows and forwards.
// CModifDateEchDlg changes the date of one due date.
#include <QLabel>
#include <memory>
#include <vector>

#include "business/payments/CAffectationPaiement.h"
#include "ui/GDialog.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/grid/CGridLayout.h"

class CDateEdit;
class EComboDefaultDate;
class QAction;
class QPushButton;

class CAffectPaiementDlg : public GDialog, public IGridOwner {
 public:
  enum {
    IDC_TITRE = 25275,
    IDC_TOTAL_ECHU = 25782,
    IDC_SELECTION = 25191,
    IDC_TOTAL_POINTE = 25778,
    IDC_RESTE = 25194,
    IDC_PERIODE = 25379,
    IDC_DU = 25265,
    IDC_AU = 25267,
    IDC_GAUCHE = 25183,
    IDC_DROITE = 25777,
    IDC_POINTER = 4603,
    IDC_DEPOINTER = 4602,
    IDC_AIDE = 25628,
  };
  // Commands of the popup menus.
  enum {
    ID_POINTER = 6513,
    ID_DEPOINTER = 6520,
    ID_DATE_GAUCHE = 6296,
    ID_DATE_DROITE = 6297,
    ID_IGNORER_SELECTION = 20535,
    ID_IGNORER_PERIODE = 20541,
    ID_PROPRIETES_GAUCHE = 5584,
    ID_PROPRIETES_DROITE = 6288,
    ID_REPARER_LIENS = 29510,
  };
  // The rights: allocating and deallocating take the payments right of
  // the party's side (the command that opens its payments), ignoring due
  // dates its own, and the internal maintenance commands (ignoring from
  // the popup, repairing links) the internal mode's.
  static constexpr int kDroitReglementsClients = 5740, kDroitReglementsFournisseurs = 6264;
  static constexpr int kDroitIgnorer = 20535, kDroitInterne = 29512;

  ~CAffectPaiementDlg() override;

  CAffectationPaiement& Moteur() { return m_moteur; }
  CGridCtrl* GetGauche() const { return m_gauche; }
  CGridCtrl* GetDroite() const { return m_droite; }
  QPushButton* GetPointer() const { return m_pointer; }
  QPushButton* GetDepointer() const { return m_depointer; }
  // The popup of the left or the right list as it is shown now.
  std::vector<int> CommandesMenu(bool gauche) const;
  // The last refusal shown (empty when the last command went through).
  const Chaine& GetDernierMessage() const { return m_dernierMessage; }

  void OnPointer();
  void OnDepointer();
  void Rafraichir();
  void OnCommande(int id);

  // IGridOwner.
  Kind GetGridOwnerKind() const override { return ownerDialog; }
  void OnGridMessage(int message, long first, long second) override;

 protected:
  CAffectPaiementDlg(unsigned templateId, uint8_t origine, const Chaine& codeTiers, const Chaine& nomTiers,
                     const Chaine& devisePieces, long paiement, QWidget* parent);
  bool OnInitDialog() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  CGridCtrl* NouvelleGrille(int id, CGridData& data, CGridLayout& layout, const Chaine& cle, bool droite);
  std::vector<long> Selection(CGridCtrl* grille) const;
  void LireListes();
  void Totaux();
  void AfficherTotaux();
  void Afficher(const CAffectationPaiement::Resultat& r);
  void Menu(bool gauche, const QPoint& global);
  void ModifierDate(bool gauche);
  Chaine Montant(const ECurrency& montant) const;
  void SauverGrilles();

  CAffectationPaiement m_moteur;
  long m_position;
  Chaine m_titreModele, m_nomTiers, m_symbole;
  CGridData m_donneesGauche, m_donneesDroite;
  CGridLayout m_layoutGauche, m_layoutDroite;
  CGridCtrl* m_gauche = nullptr;
  CGridCtrl* m_droite = nullptr;
  QLabel* m_titre = nullptr;
  QLabel* m_montants[4] = {};
  QPushButton* m_pointer = nullptr;
  QPushButton* m_depointer = nullptr;
  EComboDefaultDate* m_periode = nullptr;
  CDateEdit* m_du = nullptr;
  CDateEdit* m_au = nullptr;
  EDate m_dateDu, m_dateAu;
  Chaine m_clePeriode;
  Chaine m_dernierMessage;
  QPoint m_departGlisser;
  CGridCtrl* m_sourceGlisser = nullptr;
  bool m_rafraichirApres = true;
  bool m_grillesSauvees = false;
};

class CAffectPaiementCliDlg : public CAffectPaiementDlg {
 public:
  enum { IDD = 4048 };
  // The payment at `paiement` of the payments table (-1: none) of customer
  // `codeClient`, over the due dates of the documents' currency.
  CAffectPaiementCliDlg(const Chaine& codeClient, const Chaine& nomClient, const Chaine& devisePieces, long paiement,
                        QWidget* parent);
};

class CAffectPaiementFrnDlg : public CAffectPaiementDlg {
 public:
  enum { IDD = 4378 };
  CAffectPaiementFrnDlg(const Chaine& codeFournisseur, const Chaine& nomFournisseur, const Chaine& devisePieces,
                        long paiement, QWidget* parent);
};

// "Modifier la date d'échéance...": the date of the due date at
// `position`, written through the allocation engine (one transaction
// under the party's lock) on OK.
class CModifDateEchDlg : public GDialog {
 public:
  enum { IDD = 4060, IDC_DATE = 25910, IDC_PIECE = 25275 };
  CModifDateEchDlg(CAffectationPaiement& moteur, long position, QWidget* parent);
  EDate GetDate() const;
  const Chaine& GetMessage() const { return m_message; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CAffectationPaiement& m_moteur;
  long m_position;
  class GDateEdit* m_date = nullptr;
  QLabel* m_piece = nullptr;
  Chaine m_message;
};
