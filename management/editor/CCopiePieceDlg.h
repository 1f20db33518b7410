#pragma once
// CCopiePieceDlg (sales) and CCopiePieceFrnDlg (purchases): what the copy
// of the selected documents makes. For one document: its date, its
// customer (supplier) and, when the company numbers the kind by hand, its
// number; for several the date only. The options: copy the text lines,
// turn an invoice into a credit note (and back), take the depot of the
// party's record. OK checks the depot's inventory date and reserves a
// typed number; the dialog creates nothing. "Copier Textes" and "Dépôt
// Tiers" are kept under "Transfert Pièces Vente" ("... Achat") whether
// the dialog ends with OK or not. User-interface thread.
#include <cstdint>
#include <vector>

#include "business/documents/CPiece.h"
#include "framework/palvik/ERegKey.h"
#include "ui/GDialog.h"
#include "ui/controls/EEditNoPiece.h"

class CDateEdit;
class GEditCombo;
class GStatic;
class QCheckBox;
class QLabel;
class QPushButton;

class CCopiePieceDlg : public GDialog {
 public:
  enum {
    IDD = 4138, IDC_LIBELLE = 27254, IDC_PIECE = 25146, IDC_DATE = 26841, IDC_CLIENT = 25145,
    IDC_LIBELLE_CLIENT = 25718, IDC_PROCHAIN = 26309, IDC_NUMERO = 25450, IDC_TEXTES = 26146,
    IDC_TRANSFORMER = 25151, IDC_DEPOT = 27579,
  };
  enum { IDS_PROCHAIN = 6127, IDS_COPIE_SELECTIVE = 62400, IDS_PIECES_SELECTIONNEES = 62401 };

  explicit CCopiePieceDlg(QWidget* parent = nullptr) : CCopiePieceDlg(false, parent) {}
  // The sales dialog, or the purchase one with `achat`.
  CCopiePieceDlg(bool achat, QWidget* parent);
  ~CCopiePieceDlg() override;

  // The record positions of the documents to copy; at least one.
  const std::vector<long>* m_selection = nullptr;
  int DoModal() { return exec(); }

  // The header of the new documents, read on OK: type, date, party and,
  // when typed, prefix and number.
  const uint8_t* Entete() const { return static_cast<const uint8_t*>(m_entete.GetBuffer()); }
  // The header's prefix and number were typed (or taken in their place).
  bool IsNumeroChoisi() const { return NumeroOffert(); }
  bool GetCopierTextes() const { return m_copierTextes; }
  bool GetTransformer() const { return m_transformer != 0; }
  bool GetDepotTiers() const { return m_depotsMultiples && m_depotTiers; }

  QLabel* GetLibelle() const { return m_libelle; }
  GStatic* GetPiece() const { return m_piece; }
  CDateEdit* GetDate() const { return m_date; }
  GEditCombo* GetTiers() const { return m_tiers; }
  QLabel* GetLibelleTiers() const { return m_libelleTiers; }
  QPushButton* GetProchain() const { return m_prochain; }
  EEditNoPiece* GetNumero() const { return m_numero; }
  SNoPiece& GetNumeroValue() { return m_numeroValue; }
  QCheckBox* GetTextes() const { return m_textes; }
  QCheckBox* GetTransformerBox() const { return m_transformerBox; }
  QCheckBox* GetDepot() const { return m_depot; }
  // "N° de Pièce :": the number that follows the last document of the type.
  void OnProchain();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool event(QEvent* event) override;

 private:
  bool UnSeul() const { return m_selection && m_selection->size() == 1; }
  // One document of a type whose number the user may type.
  bool NumeroOffert() const;

  bool m_achat;
  CPiece m_entete;
  ERegKey m_reglages;
  bool m_copierTextes = false;
  int m_transformer = 0;
  bool m_depotTiers = false;
  bool m_depotsMultiples = false;
  SNoPiece m_numeroValue;
  Chaine m_titrePiece;

  QLabel* m_libelle;
  GStatic* m_piece;
  CDateEdit* m_date;
  QLabel* m_libelleTiers;
  GEditCombo* m_tiers;
  QPushButton* m_prochain;
  EEditNoPiece* m_numero;
  QCheckBox* m_textes;
  QCheckBox* m_transformerBox;
  QCheckBox* m_depot;
};

class CCopiePieceFrnDlg : public CCopiePieceDlg {
 public:
  enum { IDD_ACHAT = 4243, IDC_FOURNISSEUR = 25546, IDC_LIBELLE_FOURNISSEUR = 25373, IDC_DATE_ACHAT = 25144,
         IDC_TEXTES_ACHAT = 25319 };
  explicit CCopiePieceFrnDlg(QWidget* parent = nullptr) : CCopiePieceDlg(true, parent) {}
};
