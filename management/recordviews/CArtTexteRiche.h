#pragma once
// CArtTexteRiche: the rich edit of one free text of the article record
// view (notes, long description, web description). It shows the record
// view's text (CArticleFiche::GetTexte) and gives every change back to
// it, and to the record view as a change of the record; an edit left empty
// gives an empty text, which the save deletes.
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "management/recordviews/CArticleFiche.h"

class EPropertyPage;

class CArtTexteRiche : public ERichEditCtrl {
 public:
  enum { IDC_TEXTE = 26980 };
  // At most `limite` characters (0: no limit).
  CArtTexteRiche(CArticleFiche& fiche, CArticleFiche::Texte texte, EPropertyPage* page, int limite = 0);

  // The record view's text shown.
  void Charger();

 private:
  void OnChange();

  CArticleFiche& m_fiche;
  CArticleFiche::Texte m_texte;
  EPropertyPage* m_page;
  int m_limite;
  bool m_chargement = false;
};
