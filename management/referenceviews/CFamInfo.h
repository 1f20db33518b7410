#pragma once
// CFamInfo: the page "Infos." of the article-family record view: the
// family's memo as rich text. The record view reads and stores the memo;
// the page shows it once it has been shown itself.
#include "management/referenceviews/CFamPage.h"

class ERichEditCtrl;

class CFamInfo : public CFamPage {
 public:
  enum { IDD = 4106, IDC_MEMO = 26980 };
  explicit CFamInfo(CFichiersView& view, QWidget* parent = nullptr);
  ERichEditCtrl* GetMemo() const { return m_memo; }

 private:
  ERichEditCtrl* m_memo;
};
