#pragma once
// CPiedFactureAcompteView: the footer tab of a deposit invoice: the
// payment the invoice acknowledges (its mode and amount), its amount
// excluding tax, the company's VAT rates shown for information and the
// document's free text, with the standard texts to insert into it.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "management/editor/CFacturePage.h"
#include "ui/views/ERichEditFormView.h"

class CFactureDoc;
class ERichEditCtrl;
class QComboBox;

class CPiedFactureAcompteView : public CFacturePageOf<ERichEditFormView> {
 public:
  enum { IDD = 4575 };
  enum {
    IDC_DATE = 25234, IDC_GROUPE_TIERS = 25422, IDC_TIERS = 26311, IDC_BOUTON_REGLEMENT = 26319,
    IDC_MODE_REGLEMENT = 25108, IDC_REGLEMENT = 27154, IDC_LIBELLE_TVA = 26408, IDC_TVA = 26238,
    IDC_LIBELLE_HT = 26406, IDC_HT = 26407, IDC_GROUPE_INFOS = 25421, IDC_TEXTE = 26980, IDC_TEXTES = 25565
  };

  CPiedFactureAcompteView(CFactureDoc* document, QWidget* parent);
  // The page of a document window, initialised (the tabbed view's factory).
  static CFacturePage* Creer(CFactureDoc* document, QWidget* parent);

  void OnInitialUpdate();
  // This tab becomes the current one, or (`active` false) stops being it:
  // the text goes into the document.
  void OnActivateView(bool active, CFacturePage* other) override;
  void OnUpdate(CFacturePage* sender, long hint) override;

  // A footer value changed (message 2125 of control `control`).
  void OnPiedChange(int control);
  void OnKillFocus(int control);
  void OnComboChoisi(int control);
  // The standard text `rtf` into the document's text: in place of an
  // empty text, else after it. The document is modified.
  void InsererTexteStandard(const Chaine& rtf);
  // The text of the rich edit becomes the document's.
  void PrendreTexte();
  ERichEditCtrl* GetTexte() const { return m_texte; }

 protected:
  bool event(QEvent* event) override;
  // The context menu shared by the document's tabs.
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  uint8_t* Entete() const;
  void Rafraichir(int id);
  // The chooser of the standard texts; on OK, the chosen one inserted.
  void OnTextesStandard();

  std::vector<uint8_t> m_instantane;
  ERichEditCtrl* m_texte;
  QComboBox* m_tva;
};
