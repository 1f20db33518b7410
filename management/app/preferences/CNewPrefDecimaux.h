#pragma once
// CNewPrefDecimaux: the preferences page "Décimales", the number of
// decimals of each category of data of the dossier's dictionary, edited in
// the category editor (control 25549). The page's owner asks whether
// anything changed and makes it apply the changes.
#include "management/app/preferences/CNewPrefPage.h"

class DDicoHandler;
class ECategoryEditorCtrl;

class CNewPrefDecimaux : public CNewPrefPage {
 public:
  enum { IDD = 4366, IDC_CATEGORIES = 25549 };

  explicit CNewPrefDecimaux(QWidget* parent = nullptr);
  // Lists the categories of `dictionary` (the open dossier's).
  void Init(DDicoHandler* dictionary);
  bool IsModified();
  // Writes the precisions into the dictionary and saves it at once; false,
  // the dictionary file left as it was, when it could not be written.
  bool Appliquer();
  ECategoryEditorCtrl& GetEditeur() { return *m_editeur; }

 private:
  ECategoryEditorCtrl* m_editeur = nullptr;
  DDicoHandler* m_dictionnaire = nullptr;
};

