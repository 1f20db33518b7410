#pragma once
// CNewPrefDecimaux: the preferences page "Décimales", the number of
// decimals of each category of data of the dossier's dictionary, edited in
// the category editor (control 25549). The page's owner asks whether
// anything changed and makes it apply the changes.
#include <QWidget>

class DDicoHandler;
class ECategoryEditorCtrl;

class CNewPrefDecimaux : public QWidget {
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

class CTralonApp;
// The dossier's preferences that exist so far, the decimals page, in a
// dialog: on OK a change is saved in the dictionary and reaches the
// calculations at once (CTralonApp::ReloadPrecisions); Cancel changes
// nothing. False when nothing was saved.
bool ModifierPreferences(CTralonApp& app, QWidget* parent);
