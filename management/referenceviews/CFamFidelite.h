#pragma once
// CFamFidelite: the page "Fidélité" of the article-family record view:
// whether every article of the family is excluded from loyalty (the same
// setting the general page's points follow).
#include "management/referenceviews/CFamPage.h"

class RecordCheck;

class CFamFidelite : public CFamPage {
 public:
  enum { IDD = 28184, IDC_EXCLURE = 28357 };
  explicit CFamFidelite(CFichiersView& view, QWidget* parent = nullptr);
  void OnSetActive() override;
  RecordCheck* GetExclure() const { return m_exclure; }

 private:
  RecordCheck* m_exclure = nullptr;
};
