#pragma once
// CNewPrefNumeros: the page "Numéros de pièces": the counter of each kind
// of document (prefix and last number used), of the bank remittances and
// of the disbursements, edited in the company record, with the default
// print model of each kind; the kinds are shown by category (sales,
// purchases, stock, others).
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "management/app/preferences/CNewPrefPage.h"
#include "ui/controls/EEditNoPiece.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QRadioButton;

// A counter edit bound to the 8 bytes of a counter (prefix, then a 32-bit
// number) of a record.
class CEditCompteur : public EEditNoPiece {
 public:
  CEditCompteur(int id, QWidget* parent) : EEditNoPiece(id, parent) {}
  // Binds the edit to the counter at `entry` and shows it.
  void SetCompteur(uint8_t* entry);
  void OnModifyValue() override;
  // Shows the counter again.
  void Refresh();

 private:
  uint8_t* m_entry = nullptr;
  SNoPiece m_copy;
};

// The counters of the page.
struct SCompteurPref {
  int type;       // document type; 0 remittances, -1 disbursements
  int offset;     // of the counter in the company record
  int edit;       // control of the counter
  int groupe;     // its group box
  int categorie;  // 0 Ventes, 1 Achats, 2 Stock, 3 Autres
};
// The model combos: document type, variant (0 HT, 1 TTC), control.
struct SModelePref {
  int type;
  int variant;
  int combo;
};

class CNewPrefNumeros : public CNewPrefPage {
 public:
  enum {
    IDD = 4359,
    IDC_CATEGORIES = 25905,
    IDC_HT = 25582,
    IDC_TTC = 25583,
    IDC_LABEL_MODELE = 25585,
    IDC_GROUPE_CATEGORIES = 28172,
    IDC_MODELE_PAR_TIERS = 27578,
    IDC_REMISE = 26972,
    IDC_DECAISSEMENT = 25930,
    IDS_EN_RETARD = 5817,
    IDS_TEXTE = 64932,
  };
  static const std::array<SCompteurPref, 15>& Compteurs();
  static const std::array<SModelePref, 20>& Modeles();

  explicit CNewPrefNumeros(QWidget* parent = nullptr);

  // The counter check of document `type`: refused (message 5569 or 5817
  // shown) when its number is 2147483647 or more, or negative, or when a
  // document of the type and prefix already carries a higher number.
  bool CheckNumero(int type);
  // The edit of the last counter checked.
  CEditCompteur* GetDernierControle() const { return m_dernier; }
  CEditCompteur* GetEdit(int control) const;
  QComboBox* GetCombo(int control) const;
  // The counters as the page first showed them (15 entries of 8 bytes).
  const std::vector<uint8_t>& GetCompteursInitiaux() const { return m_initiaux; }

  // Fills the print-model combo of a type and variant.
  void FillModelCombo(int type, int variant, QComboBox* combo);
  // Shows the counters and combos of the selected category.
  void AppliquerVisibilite();

 protected:
  void OnInitDialog() override;

 private:
  uint8_t* m_record = nullptr;
  std::vector<CEditCompteur*> m_edits;
  std::vector<QGroupBox*> m_groupes;
  std::vector<QComboBox*> m_combos;
  QListWidget* m_categories = nullptr;
  QRadioButton* m_ht = nullptr;
  QRadioButton* m_ttc = nullptr;
  QWidget* m_labelModele = nullptr;
  QCheckBox* m_parTiers = nullptr;
  CEditCompteur* m_dernier = nullptr;
  std::vector<uint8_t> m_initiaux;
};

// The plural name of document type `type` ("Devis", "Factures", ...).
Chaine NomPluriel(int type);
// Message 5817: a counter behind the documents of `type` and `prefix`
// that already carry `number`.
void AfficherCompteurEnRetard(QWidget* parent, int type, const char* prefix, uint32_t number);
