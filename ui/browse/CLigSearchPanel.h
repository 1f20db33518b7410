#pragma once
// CLigSearchPanel: the search pane of the line search: "Date" (the
// period), "Code Article", "Numéro de pièce", "Autre recherche" (another
// sort of the lines and the value searched) and "Filtres" (the saved
// filters of the lines). The open group makes the search index; the filter
// chosen last is kept under "FiltresLignes" ("Filtre").
#include <memory>

#include "ui/controls/EEditNoPiece.h"
#include "ui/browse/CSearchPanel.h"

class CRechercheLignesView;
class CSearchDateDlg;
class CTriVariableCombo;
class EEditVariable;
class EFilters;
class GEditCombo;
class QComboBox;

class CLigSearchPanel : public CSearchPanel {
 public:
  enum { kGroupeArticle = 6573 };
  enum { IDC_ARTICLE = 5528, IDC_NUMERO = 25165, IDC_TRI = 5538, IDC_RECHERCHE = 26085, IDC_FILTRE = 25152 };
  // The pane leaves these keys to the groups of their own.
  enum { kCleExclue1 = 10, kCleExclue2 = 11 };

  explicit CLigSearchPanel(QWidget* parent = nullptr);
  ~CLigSearchPanel() override;

  // The list view the pane works for (before CreateGroups).
  void SetView(CRechercheLignesView* view) { m_view = view; }

  void CreateGroups() override;
  EIxIndex* BuildSearchIndex() override;
  bool ExpandOtherSearchGroup() override { return ExpandOnlyGroup(kGroupeAutre); }
  bool ExpandDefaultGroup() override { return ExpandOnlyGroup(kGroupeNumero); }
  void ExpandGroupForField(uint32_t fieldId) override;
  void OnDocumentTypeChanged() override;
  void ApplyControlFonts() override;

  CSearchDateDlg* GetDates() const { return m_dates; }
  GEditCombo* GetArticle() const { return m_article; }
  EEditNoPiece* GetNumero() const { return m_numero; }
  const SNoPiece& GetNoPiece() const { return m_noPiece; }
  CTriVariableCombo* GetSortCombo() const { return m_tri; }
  EEditVariable* GetSearchBox() const { return m_recherche; }
  QComboBox* GetFilterCombo() const { return m_filtre; }

 protected:
  void OnGroupExpanded(Group* group) override;
  void OnFilterSelected(QComboBox* combo) override;

 private:
  CRechercheLignesView* m_view = nullptr;
  EEditNoPiece* m_numero = nullptr;
  CSearchDateDlg* m_dates = nullptr;
  GEditCombo* m_article = nullptr;
  QComboBox* m_filtre = nullptr;
  CTriVariableCombo* m_tri = nullptr;
  EEditVariable* m_recherche = nullptr;
  std::unique_ptr<EFilters> m_filtres;
  ERegKey m_cleFiltres;
  SNoPiece m_noPiece;
};
