#pragma once
// CTransfertCommandeVenteDlg: "Traitement des commandes", the run that
// turns the customer orders the delivery dialog marked into delivery notes
// or invoices. A pointed order goes with everything it still has to
// deliver, a partial one with the quantities to deliver its lines carry;
// each document is made with its order's updates in one transaction by
// the document copy, so that a refusal leaves that order, its lines and
// the stock as they were. The order is then closed, or left open and
// partly delivered, and its marks and lock go. The option boxes are kept
// under "Livraison Commandes Vente" whether the dialog ends with OK or
// not. User-interface thread.
#include <cstdint>
#include <vector>

#include "business/documents/CPiece.h"
#include "framework/palvik/ERegKey.h"
#include "ui/GDialog.h"

class CDateEdit;
class CLivraisonGlobaleDlg;
class QCheckBox;
class QRadioButton;

// The orders of the run: marked partial, or pointed and not transferred;
// with the search of the delivery dialog when it is the filter object.
class CPieceCommande : public CPiece {
 public:
  bool IsInFilter() override;
};

class CTransfertCommandeVenteDlg : public GDialog {
 public:
  enum {
    IDD = 28022, IDC_BL = 25358, IDC_FACTURE = 25359, IDC_DATE = 25144, IDC_NOUVELLE_DATE = 26101,
    IDC_TEXTES = 26146, IDC_LIGNES_LIVREES = 28059, IDC_LIGNES_NON_LIVREES = 25834,
  };
  enum { kDroitBL = 118, kDroitFacture = 123 };
  enum { IDS_DROIT = 5805, IDS_CONFIRMER = 5654, IDS_GENEREES = 62000, IDS_IMPRIMER_MODIFIER = 62001 };
  static constexpr const char* kTitre = "Traitement des commandes";

  // `choix`: 1 opened for delivery notes, 0 for invoices.
  CTransfertCommandeVenteDlg(CLivraisonGlobaleDlg& livraison, uint8_t choix, QWidget* parent);
  ~CTransfertCommandeVenteDlg() override;

  uint8_t GetTypeCible() const { return m_typeCible; }
  QRadioButton* GetBL() const { return m_bl; }
  QRadioButton* GetFacture() const { return m_facture; }
  CDateEdit* GetDate() const { return m_date; }
  QCheckBox* GetTextes() const { return m_textes; }
  QCheckBox* GetNouvelleDate() const { return m_nouvelleDate; }
  QCheckBox* GetLignesLivrees() const { return m_lignesLivrees; }
  QCheckBox* GetLignesNonLivrees() const { return m_lignesNonLivrees; }
  // The documents the last run made (record positions), in order.
  const std::vector<long>& GetGenerees() const { return m_generees; }

 protected:
  bool OnInitDialog() override;
  // The run.
  void OnOK() override;

 private:
  // Transfers the order current in `commandes`; the new document's
  // position or -1.
  long TransfererCommande(CPieceCommande& commandes, const EDate& date);

  CLivraisonGlobaleDlg& m_livraison;
  uint8_t m_choix;
  uint8_t m_typeCible;
  ERegKey m_reglages;
  std::vector<long> m_generees;
  QRadioButton* m_bl = nullptr;
  QRadioButton* m_facture = nullptr;
  CDateEdit* m_date = nullptr;
  QCheckBox* m_nouvelleDate = nullptr;
  QCheckBox* m_textes = nullptr;
  QCheckBox* m_lignesLivrees = nullptr;
  QCheckBox* m_lignesNonLivrees = nullptr;
};
