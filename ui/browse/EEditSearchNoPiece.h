#pragma once
// EEditSearchNoPiece: the document-number box of the search panes. In
// prefix mode it is the document-number edit ("Préfixe: AAA N°:...");
// out of it the number alone is typed (nothing shown for 0).
#include "ui/controls/EEditNoPiece.h"

class EEditSearchNoPiece : public EEditNoPiece {
 public:
  EEditSearchNoPiece(int id, QWidget* parent, bool prefixMode = true);

  bool IsPrefixMode() const { return m_prefixMode; }
  // A new mode sets the mask up again and shows the value anew.
  void SetPrefixMode(bool on);
  void SetNoPiece(SNoPiece* identity);
  void OnModifyValue() override;

 private:
  bool m_prefixMode;
  SNoPiece* m_value = nullptr;
};
