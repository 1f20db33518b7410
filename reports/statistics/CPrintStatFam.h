#pragma once
// The report dialog of the family statistics (articles, customers or
// suppliers, as the provider's kind): the period and ranking page, the
// family page (the collection page for the article collections), and for
// the article families and collections the depot page when the dossier
// has several depots. The model family follows the period ("!sur
// 12 Mois" or "!Périodique"). The register program's article-family form
// offers no advanced export.
#include "framework/orvasse/EDate.h"
#include "reports/statistics/MonthlyStatDlg.h"

class COptionCollection;
class COptionPrintDepots;
class COptionRanges;
class COptionStatClassement;
class SStatistiquesFam;

class CPrintStatFam : public CMonthlyStatDlg {
 public:
  explicit CPrintStatFam(SStatistiquesFam* provider, QWidget* parent = nullptr, bool registerProgram = false);

  bool OnInitDialog() override;
  bool ApplyOptions() override;
  void OnPeriodeModified(intptr_t control) override;

  COptionStatClassement* GetGeneralPage() const { return m_general; }
  COptionRanges* GetFamilyPage() const { return m_families; }
  COptionCollection* GetCollectionPage() const { return m_collections; }
  COptionPrintDepots* GetDepotsPage() const { return m_depots; }

 private:
  SStatistiquesFam* m_provider;
  COptionStatClassement* m_general = nullptr;
  COptionRanges* m_families = nullptr;
  COptionCollection* m_collections = nullptr;
  COptionPrintDepots* m_depots = nullptr;
  EDate m_start, m_end;
  bool m_register;
};
