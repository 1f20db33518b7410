#pragma once
// CArtTexteRiche: the rich edit of one free text of an article or an
// article family (notes, long description, web texts). It shows the record
// view's text (given by `texte`) and gives every change back to it, and to
// the record view as a change of the record; an edit left empty gives an
// empty text, which the save deletes.
#include <functional>

#include "base/Chaine.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"

class EPropertyPage;

class CArtTexteRiche : public ERichEditCtrl {
 public:
  enum { IDC_TEXTE = 26980 };
  // `texte` gives the record view's text (RTF) of the record shown; at
  // most `limite` characters (0: no limit).
  CArtTexteRiche(std::function<Chaine&()> texte, EPropertyPage* page, int limite = 0);

  // The record view's text shown.
  void Charger();

 private:
  void OnChange();

  std::function<Chaine&()> m_texte;
  EPropertyPage* m_page;
  int m_limite;
  bool m_chargement = false;
};
