#pragma once
// CPieceTabInfosView: the information tab of a document window: the
// document's date and party, its free text (rich text, kept as the
// document's text) and an external link (a web address, a file or a
// folder) that the tab opens after showing it. Text and link go into the
// working copy and reach the stored document when it is validated.
#include "base/Chaine.h"
#include "management/editor/CFacturePage.h"
#include "ui/views/ERichEditFormView.h"

class ERichEditCtrl;
class GFileNameEdit;
class GStatic;
class GURLButton;
class QLabel;

class CPieceTabInfosView : public CFacturePageOf<ERichEditFormView> {
 public:
  enum {
    IDD = 4258, IDC_DATE = 25234, IDC_GROUPE_DATE = 25423, IDC_GROUPE_TIERS = 25422, IDC_TIERS = 26311,
    IDC_TEXTE = 26980, IDC_LIEN = 28159, IDC_GROUPE_LIEN = 28231, IDC_OUVRIR = 28161
  };
  enum { ID_TEXTE_STANDARD = 20243, kEnregistrer = 20242 };
  // The header's link: 127 characters and its zero.
  enum { kTailleLien = 127 };
  enum {
    kCaisse = 4003, kFournisseur = 4665, kLienTropLong = 7042, kOuvrirLien = 65010,
    kLienRefuse = 65011
  };

  CPieceTabInfosView(CFactureDoc* document, QWidget* parent);

  void OnActivateView(bool active, CFacturePage* other) override;
  bool OnCommandePage(int command) override;
  // The link edit's text changed.
  void OnLienModifie();
  // Opens the link after the user saw it: web addresses (http, https) and
  // files or folders only, never with raised rights. False when nothing
  // was opened.
  bool OuvrirLien();
  // The standard-text chooser; true when a text was taken.
  bool ChoisirTexteStandard();
  // The text of the standard text at `position` of the texts table into
  // the document: in place of an empty text, else after it.
  void AppliquerTexteStandard(long position);
  // The party caption, by the document's kind.
  Chaine GetLibelleTiers() const;

 protected:
  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  uint8_t* Entete() const;
  void EnregistrerTexte();
  void AfficherTiersEtDate();

  GStatic* m_date;
  QLabel* m_groupeTiers;
  GURLButton* m_tiers;
  ERichEditCtrl* m_texte;
  GFileNameEdit* m_lien;
  GURLButton* m_ouvrir;
  bool m_remplissage = false;
};
