#pragma once
// CArtFormuleCalcul: the coefficient formula page of the article record
// view: the article's formula over its width (A), length (B) and height
// (C), which are the article's own: changing one modifies the article.
#include "management/referenceviews/CFormuleCoeffPage.h"

class CArtFormuleCalcul : public CFormuleCoeffPage {
 public:
  explicit CArtFormuleCalcul(QWidget* parent = nullptr);
  // The article record whose formula and dimensions the page edits.
  void SetRecord(uint8_t* article);

 protected:
  bool VariablesDansRecord() const override { return true; }
};
