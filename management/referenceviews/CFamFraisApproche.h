#pragma once
// CFamFraisApproche: the page "Frais d'approche" of the article-family
// record view: the family's landed-cost formula, which its articles take
// over. A change is passed on to the record view only while the page
// listens: not while it is being built, nor while the view reloads the
// family.
#include "management/referenceviews/CFamPage.h"

class CFraisApprocheGrille;

class CFamFraisApproche : public CFamPage {
 public:
  enum { IDD = 4027 };

  explicit CFamFraisApproche(CFichiersView& view, QWidget* parent = nullptr);
  void OnSetActive() override;
  void SetListening(bool listening) { m_listening = listening; }
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;
  CFraisApprocheGrille* GetGrille() const { return m_grille; }

 private:
  CFraisApprocheGrille* m_grille;
  bool m_listening = false;
};
