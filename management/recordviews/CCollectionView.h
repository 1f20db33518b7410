#pragma once
// CCollectionView: the record window of one article collection: its code
// (typed once, for a new collection) and label above the pages of its
// statistics, month by month, and, with at least two depots, of its stock
// depot by depot. A new collection opened from the list takes the list's
// search text as label and its first six characters as code, unless a
// collection has that code already. An empty code is refused at the save;
// changes need right 68; a collection is never deleted from here.
#include <memory>

#include "ui/views/CFichiersView.h"

class CCollectionEtatStock;
class CCollectionStat;
class EEdit;
class EPropertySheet;
class IStatistiquesFiche;
class QAction;

class CCollectionView : public CFichiersView {
 public:
  enum { IDD = 4719, IDC_CODE = 25262, IDC_LIBELLE = 25264, IDC_PAGES = 27249 };
  static constexpr int kRightCollections = 68;
  static constexpr unsigned kCodeVide = 5652;

  // `statistiques`: the collection statistics (not owned; null: none, the
  // pages show zeros).
  explicit CCollectionView(IStatistiquesFiche* statistiques = nullptr, QWidget* parent = nullptr);
  ~CCollectionView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  bool Validate() override;
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;
  // A copy keeps the label and takes a code of its own.
  void ClearCopiedFields(uint8_t* record) override;

  // Every page hears that the record changed (2129); the page shown
  // computes again.
  void RefreshPages();

  EEdit* GetCodeEdit() const { return m_code; }
  EEdit* GetLibelleEdit() const { return m_libelle; }
  EPropertySheet* GetSheet() const { return m_sheet; }
  CCollectionStat* GetStatPage() const { return m_stat; }
  // Null in a dossier of one depot.
  CCollectionEtatStock* GetEtatStockPage() const { return m_etatStock; }

 private:
  IStatistiquesFiche* m_statistiques;
  EEdit* m_code = nullptr;
  EEdit* m_libelle = nullptr;
  EPropertySheet* m_sheet = nullptr;
  CCollectionStat* m_stat = nullptr;
  CCollectionEtatStock* m_etatStock = nullptr;
};
