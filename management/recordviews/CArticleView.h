#pragma once
// CArticleView: the record window of one article: code, designation and
// family above a sheet of pages (prices, new prices, coefficient formula)
// chosen by the record (CArticleFiche). A new article opened from the
// article list takes the list's search text as code and designation.
// Choosing a family offers to apply its settings. Without right 50 the
// article cannot be changed; an article is never deleted from here. The
// register program shows fewer pages, does not edit the code, designation
// and family, and hides purchase data from a user without right 258
// while a save keeps the stored ones.
#include <memory>
#include <vector>

#include "management/recordviews/CArticleFiche.h"
#include "ui/views/CFichiersView.h"

class CArtComposants;
class CArtFormuleCalcul;
class CArtTarifs;
class QAction;
class EEdit;
class EPropertySheet;
class IStatistiquesArticle;

class CArticleView : public CFichiersView {
 public:
  enum { IDD = 4119, IDC_CODE = 25113, IDC_DESIGNATION = 25114, IDC_FAMILLE = 25115 };
  enum { WM_VALUE_CHOSEN = 2132 };
  enum { ID_DELETE = 5580 };
  static constexpr int kRightArticles = 50;

  // `statistiques`: the article statistics the statistics pages fill (not
  // owned; null: none).
  explicit CArticleView(IStatistiquesArticle* statistiques = nullptr, QWidget* parent = nullptr);
  ~CArticleView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  // Hidden purchase data: the stored ones are put back before the update
  // and hidden again after it, whatever its outcome.
  bool Save() override;
  // The delete command stays disabled: nothing is deleted.
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;

  // The pages follow the record; every page hears that the record changed
  // (2129); the shown page is refreshed.
  void RefreshPages(bool keepGrids);

  CArticleFiche* GetFiche() const { return m_fiche.get(); }
  EPropertySheet* GetSheet() const { return m_sheet; }
  // The template numbers of the pages in the sheet, in order.
  std::vector<int> GetPagesShown() const;
  CArtTarifs* GetTarifsPage() const { return m_tarifs; }
  CArtTarifs* GetNouveauxTarifsPage() const { return m_nouveauxTarifs; }
  CArtFormuleCalcul* GetFormulePage() const { return m_formule; }
  CArtComposants* GetComposantsPage() const { return m_composants; }
  EEdit* GetCodeEdit() const { return m_code; }
  EEdit* GetDesignationEdit() const { return m_designation; }
  EEdit* GetFamilleEdit() const { return m_famille; }

 protected:
  bool event(QEvent* event) override;

 private:
  // The text typed in the search box of the document's list window.
  Chaine SearchText() const;
  QWidget* PageOf(int templateId) const;
  // The code, designation and family edits as the record and the program
  // allow.
  void EnableHeader();

  IStatistiquesArticle* m_statistiques;
  std::unique_ptr<CArticleFiche> m_fiche;
  EPropertySheet* m_sheet = nullptr;
  EEdit* m_code = nullptr;
  EEdit* m_designation = nullptr;
  EEdit* m_famille = nullptr;
  CArtTarifs* m_tarifs = nullptr;
  CArtTarifs* m_nouveauxTarifs = nullptr;
  CArtFormuleCalcul* m_formule = nullptr;
  CArtComposants* m_composants = nullptr;
};
