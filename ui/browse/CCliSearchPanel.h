#pragma once
// CCliSearchPanel: the search pane of the sales document list. Its groups
// ("Date", "Code Client", "Raison Sociale", "Numéro de pièce",
// "Commercial/Vendeur", "Autre recherche") each give the list a sort and
// the one criterion that bounds its search; "Filtres" (always open) holds
// the saved filters, the currency, the quote status and the three-state
// boxes, whose values are kept under "FiltresPiecesVente".
#include <QCheckBox>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "framework/palvik/ERegKey.h"
#include "ui/browse/CSearchPanel.h"
#include "ui/controls/EEditNoPiece.h"

class CSearchDateDlg;
class CTriVariableCombo;
class DRubric;
class EDataTable;
class EEditSearchNoPiece;
class EEditVariable;
class EFilters;
class GEditCombo;
class IListePieces;
class QComboBox;

// A box whose clicks go unchecked, checked, indeterminate, as the lists'
// state boxes do.
class CCaseTroisEtats : public QCheckBox {
 public:
  CCaseTroisEtats(int id, const QString& text, QWidget* parent);
  // 0 clear, 1 checked, 2 indeterminate.
  int GetEtat() const;
  void SetEtat(int state);

 protected:
  void nextCheckState() override;
};

class CCliSearchPanel : public CSearchPanel {
 public:
  enum {
    kGroupeCode = 5407, kGroupeNom = 6971, kGroupeRepresentant = 4806,
    IDC_CODE = 25162, IDC_NOM = 25164, IDC_NUMERO = 25165, IDC_REPRESENTANT = 25207, IDC_FILTRE = 25152,
    IDC_TRI = 5538, IDC_RECHERCHE = 26085, IDC_DEVISE = 25506, IDC_ETAT_DEVIS = 26241,
    IDC_REGLEES = 26099, IDC_IMPRIMEES = 25442, IDC_TRANSFEREES = 25443, IDC_PARTIEL = 25478, IDC_AVOIRS = 25444,
    IDC_VALIDEES = 27674,
    // The purchase list's own.
    kGroupeCodeFournisseur = 6970, IDC_CODE_FOURNISSEUR = 25518, IDC_PARTIEL_ACHAT = 25517,
  };

  explicit CCliSearchPanel(QWidget* parent = nullptr);
  ~CCliSearchPanel() override;

  // The list's title (the key of its saved values) and its table, given
  // before the groups are made.
  void SetListe(const Chaine& title, EDataTable* table, uint8_t type);

  void CreateGroups() override;
  // The groups made, their controls back to what CreateGroups gives them:
  // the criteria empty, the date period and the saved values read again
  // (a list kept between openings).
  virtual void RestoreValues();
  EIxIndex* BuildSearchIndex() override;
  bool ExpandOtherSearchGroup() override { return ExpandOnlyGroup(kGroupeAutre); }
  bool ExpandDefaultGroup() override { return ExpandOnlyGroup(kGroupeNumero); }
  void ExpandGroupForField(uint32_t fieldId) override;
  void OnDocumentTypeChanged() override;

  CSearchDateDlg* GetDates() const { return m_dates; }
  GEditCombo* GetCode() const { return m_code; }
  GEditCombo* GetNom() const { return m_nom; }
  GEditCombo* GetRepresentant() const { return m_representant; }
  EEditSearchNoPiece* GetNumero() const { return m_numeroEdit; }
  const SNoPiece& GetNumeroValue() const { return m_numero; }
  CTriVariableCombo* GetTri() const { return m_tri; }
  EEditVariable* GetRecherche() const { return m_recherche; }
  QComboBox* GetFiltre() const { return m_filtre; }
  QComboBox* GetDevise() const { return m_devise; }
  QComboBox* GetEtatDevis() const { return m_etatDevis; }
  // The state box `id` (null when the panel has none).
  CCaseTroisEtats* GetCase(int id) const;
  const ERegKey& GetSettingsKey() const { return m_settings; }

 protected:
  // `achat`: the pane of the purchase list.
  CCliSearchPanel(QWidget* parent, bool achat);
  void OnGroupExpanded(Group* group) override;
  void OnFilterSelected(QComboBox* combo) override;

 private:
  IListePieces* GetListe() const;
  // A group holding one edit combo on `variable` of `table`, read on `key`.
  GEditCombo* AddCombo(int group, int id, uint32_t table, int key, uint32_t variable);
  void AddCase(int id, unsigned text, const char* value);
  void OnCaseClicked(CCaseTroisEtats* box, const char* value);
  // Tells the list of a combo's new choice and keeps its text.
  void OnComboChanged(QComboBox* combo, const char* value);
  // The saved filters listed, "Aucun" selected, then the filter saved
  // under "Filtre" selected and applied.
  void RestoreFilter();

  CSearchDateDlg* m_dates = nullptr;
  GEditCombo* m_code = nullptr;
  GEditCombo* m_nom = nullptr;
  GEditCombo* m_representant = nullptr;
  QComboBox* m_filtre = nullptr;
  CTriVariableCombo* m_tri = nullptr;
  EEditVariable* m_recherche = nullptr;
  EEditSearchNoPiece* m_numeroEdit = nullptr;
  QComboBox* m_devise = nullptr;
  QComboBox* m_etatDevis = nullptr;
  std::array<CCaseTroisEtats*, 6> m_cases{};
  std::array<const char*, 6> m_caseValues{};  // the name each box's state is kept under
  std::unique_ptr<EFilters> m_filtres;
  // The dossier's data stamp, the rubric and the number of entries when the
  // filter combo was last filled.
  std::pair<uint64_t, uint64_t> m_filtresStamp{};
  DRubric* m_filtresRubrique = nullptr;
  int m_filtresNombre = 0;
  bool m_filtresListes = false;
  ERegKey m_settings;
  SNoPiece m_numero;
  Chaine m_titre;
  EDataTable* m_table = nullptr;
  uint8_t m_type = 0;
  bool m_achat = false;
  int m_groupeCode = kGroupeCode;
};

// CFrnSearchPanel: the search pane of the purchase document list: the
// groups of the sales one with the supplier in place of the customer and
// no representative; "Filtres" holds the saved filters, the currency and
// five state boxes, kept under "FiltresPiecesAchat".
class CFrnSearchPanel : public CCliSearchPanel {
 public:
  explicit CFrnSearchPanel(QWidget* parent = nullptr) : CCliSearchPanel(parent, true) {}
};
