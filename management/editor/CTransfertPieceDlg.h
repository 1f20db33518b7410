#pragma once
// CTransfertPieceDlg (sales) and CTransfertPieceFrnDlg (purchases): what
// the transfer of the selected documents makes: the target type, its
// date, the party (one document), the number (when the company numbers
// the kind by hand) and the options of the copy; on the sales side also
// supplier orders for the articles (CCmdeClientCmdeFourn). They check the
// right of the target, the chronology of invoices, the depot's inventory
// date and the party, and reserve a typed number; they create nothing.
// The option boxes are kept under "Transfert Pièces Vente" ("... Achat")
// whether the dialog ends with OK or not. User-interface thread.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "business/documents/CPiece.h"
#include "framework/palvik/ERegKey.h"
#include "management/editor/CTransfertPieces.h"
#include "ui/GDialog.h"
#include "ui/controls/EEditNoPiece.h"

class CDateEdit;
class GEditCombo;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class CTransfertPieceDlg : public GDialog {
 public:
  enum {
    IDD = 4137, IDC_LIBELLE = 27254, IDC_PIECE = 25146, IDC_DEVIS = 25982, IDC_COMMANDE = 25147, IDC_BL = 25148,
    IDC_FACTURE = 25149, IDC_RECEPTION = 25545, IDC_COMMANDE_FOURNISSEUR = 26111, IDC_GROUPE_ACHAT = 26112,
    IDC_NOUVELLE_DATE = 26101, IDC_DATE_PIECE = 28138, IDC_DATE_DELAI = 28139, IDC_QUANTITE_NULLE = 25833,
    IDC_TEXTES = 26146, IDC_TEXTES_ACHAT = 25319, IDC_COMMENTAIRE = 27578, IDC_DEPOT = 27579, IDC_DATE = 25144,
    IDC_CLIENT = 25145, IDC_FOURNISSEUR = 25546, IDC_NUMERO = 25450, IDC_PROCHAIN = 26309,
  };
  enum {
    IDS_TRANSFERT_SELECTIF = 4943, IDS_PIECES_SELECTIONNEES = 4944, IDS_TRANSFERT_EN = 5297, IDS_PROCHAIN = 6127,
    IDS_DROIT = 5805,
  };

  explicit CTransfertPieceDlg(QWidget* parent = nullptr) : CTransfertPieceDlg(false, parent) {}
  ~CTransfertPieceDlg() override;

  // The transfer dialog of the list's kind on `selection`; on OK `choix`
  // holds the model header and the options. The lists' default.
  static bool Choisir(QWidget* parent, const std::vector<long>& selection, CTransfertPieces::Choix& choix);

  const std::vector<long>* m_selection = nullptr;
  int DoModal() { return exec(); }
  // What the dialog chose, read on OK.
  void Lire(CTransfertPieces::Choix& choix) const;

  uint8_t GetTypeCible() const { return Entete()[CPiece::kTypePiece]; }
  const uint8_t* Entete() const { return static_cast<const uint8_t*>(m_entete.GetBuffer()); }
  QRadioButton* GetCible(uint8_t type) const;
  QCheckBox* GetCommandeFournisseur() const { return m_commandeFournisseur; }
  QCheckBox* GetTextes() const { return m_textes; }
  QCheckBox* GetCommentaire() const { return m_commentaire; }
  QCheckBox* GetDepot() const { return m_depot; }
  EEditNoPiece* GetNumero() const { return m_numero; }
  SNoPiece& GetNumeroValue() { return m_numeroValue; }
  GEditCombo* GetTiers() const { return m_tiers; }
  CDateEdit* GetDate() const { return m_date; }
  QPushButton* GetProchain() const { return m_prochain; }
  // The number that follows the highest one of the target type.
  void OnProchain();
  // The supplier orders' options dialog; tests put theirs.
  std::function<bool(int nbPieces, CCommandesFournisseur::Options& options, QWidget* parent)> m_optionsCommandes;

 protected:
  CTransfertPieceDlg(bool achat, QWidget* parent);
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  uint8_t PremierType() const;
  void OnCible(uint8_t type);
  void OnCommandeFournisseur(bool on);
  // Peeks the next number of the target type into the number field.
  void ProchainNumero();
  void UpdateNumero();
  void UpdateTitre();
  bool Droit() const;
  // The typed number, reserved; false when the user stays in the dialog.
  bool Numeroter();
  bool UnSeul() const { return m_selection && m_selection->size() == 1; }

  bool m_achat;
  CPiece m_entete;
  ERegKey m_reglages;
  SNoPiece m_numeroValue;
  uint8_t m_typeSource = 0;
  bool m_dejaTransferee = false;
  bool m_depotsMultiples = false;
  CCommandesFournisseur::Options m_commandes;
  std::array<bool, 4> m_ciblesActives{};

  QLabel* m_libelle;
  QLabel* m_piece;
  std::vector<std::pair<uint8_t, QRadioButton*>> m_cibles;
  QGroupBox* m_groupeAchat = nullptr;
  QCheckBox* m_commandeFournisseur = nullptr;
  QCheckBox* m_nouvelleDate;
  QRadioButton* m_datePiece = nullptr;
  QRadioButton* m_dateDelai = nullptr;
  QCheckBox* m_quantiteNulle;
  QCheckBox* m_textes;
  QCheckBox* m_commentaire = nullptr;
  QCheckBox* m_depot;
  CDateEdit* m_date;
  QLabel* m_tiersLabel;
  GEditCombo* m_tiers;
  QPushButton* m_prochain;
  EEditNoPiece* m_numero;
};

class CTransfertPieceFrnDlg : public CTransfertPieceDlg {
 public:
  enum { IDD_ACHAT = 4242 };
  explicit CTransfertPieceFrnDlg(QWidget* parent = nullptr) : CTransfertPieceDlg(true, parent) {}
};
