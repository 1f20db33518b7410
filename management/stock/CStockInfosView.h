#pragma once
// CStockInfosView: the information page of a stock document window: the
// document's free notes (rich text, kept as the document's text) and its
// external link (127 characters at most). Both go into the working copy
// and reach the stored document with its save.
#include <QWidget>

#include "management/stock/CStockDoc.h"

class ERichEditCtrl;
class QLineEdit;
class QPushButton;

class CStockInfosView : public QWidget, public CStockPage {
 public:
  enum { IDD = 4263, IDC_TEXTE = 26980, IDC_GROUPE_LIEN = 28231, IDC_LIEN = 28159, IDC_OUVRIR = 28161 };
  enum { kTailleLien = 127, kLienTropLong = 7042 };

  CStockInfosView(CStockDoc* document, QWidget* parent);
  ~CStockInfosView() override;

  void OnUpdate(long hint) override;
  void OnEtat(int garde) override;
  // The notes of the rich edit into the document's text.
  void EnregistrerNotes();
  // The link edit's text changed.
  void OnLienModifie();
  // "Accéder au document": opens the link once the user saw it; false when
  // nothing was opened.
  bool OuvrirLien();

 private:
  CStockDoc* m_document;
  ERichEditCtrl* m_texte;
  QLineEdit* m_lien;
  QPushButton* m_ouvrir;
  bool m_remplissage = false;
};
