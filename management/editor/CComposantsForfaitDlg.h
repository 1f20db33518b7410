#pragma once
// The component lines of a document line: CComposantsForfaitDlg edits the
// free content of a package line (its articles, quantities, prices and
// depots), checks each component against the stock and price rules of
// sales and gives the two totals the package line takes; Annuler puts
// back the components as they were when it opened. CPieceComposantsDlg
// shows the components of a composed-article line, of which only the
// weight and its unit may change. Both work on the working copy's
// component table of the document window. User-interface thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "ui/GDialog.h"
#include "ui/layout/GLayoutSettings.h"

class CComposantsForfaitDlg;
class CFactureDoc;
class CLigneComp;
class EGrid;
class GGridWnd;
class QLabel;

// The rules of the package's grid, on the component in the grid's buffer.
class CComposantsForfaitMsg : public EGridMsg {
 public:
  explicit CComposantsForfaitMsg(CComposantsForfaitDlg& dialogue) : m_dialogue(dialogue) {}
  int IsEditCol(uint32_t column) override;
  void BeforeInsertLine(const void* previous, const void* next) override;
  int BeforeWriteLine() override;
  void OnSetFocusLine(long line, uint32_t column) override;
  void OnModifyControl(uint32_t column, long value) override;

 private:
  CComposantsForfaitDlg& m_dialogue;
};

class CComposantsForfaitDlg : public GDialog {
 public:
  enum { IDD = 4086, IDC_GRILLE = 26742, IDC_LIB_STOCK = 25922, IDC_STOCK = 25172 };

  // `ligne`: the package line's record (its key restricts the components).
  CComposantsForfaitDlg(CFactureDoc& document, const uint8_t* ligne, QWidget* parent);
  ~CComposantsForfaitDlg() override;

  // The sales and cost totals of the package's components, rounded to
  // the price decimals.
  void CalculerTotaux();
  double GetTotalPrix() const { return m_totalPrix; }
  double GetTotalRevient() const { return m_totalRevient; }
  // The rules of the component in the component table's buffer; with a
  // grid the focus goes back to it after a refusal.
  bool ControlerLigne(EGrid* grille);
  // The stock shown for the component in the buffer.
  void AfficherStock();

  EGrid& GetGrille() { return *m_grille; }
  QLabel* GetStock() const { return m_stock; }
  CLigneComp& GetComposants() { return *m_composants; }
  const uint8_t* Entete() const;
  const uint8_t* GetLigne() const { return m_ligne.data(); }
  CFactureDoc& GetDocument() { return m_document; }
  // A command of the dialog or of its grid's menu.
  bool OnCommande(int commande);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void done(int result) override;

 private:
  // The article of the component in the buffer into the article table.
  bool LireArticle();
  uint8_t* Composant() const;
  // A component short of stock whose article names a replacement that the
  // line's depot holds enough of: the replacement is offered (6129). Not
  // offered, kept as typed (No), or the replacement's data taken under the
  // component's key with its quantity and discount (Yes).
  enum Remplacement { kSansRemplacement, kGarde, kRemplace };
  Remplacement ProposerRemplacement(const Chaine& depot, double quantite, const Chaine& code);

  CFactureDoc& m_document;
  std::vector<uint8_t> m_ligne;
  CLigneComp* m_composants = nullptr;
  std::vector<std::vector<uint8_t>> m_sauvegarde;
  CArticle m_articles;
  CComposantsForfaitMsg m_msg;
  std::unique_ptr<EGrid> m_grille;
  GGridWnd* m_fenetre = nullptr;
  QLabel* m_stock = nullptr;
  GLayoutSettings m_layout;
  double m_stockAffiche = 0;
  double m_totalPrix = 0;
  double m_totalRevient = 0;
  bool m_ouvert = false;
};

// The rules of the composed line's grid.
class CComposantsMsg : public EGridMsg {
 public:
  explicit CComposantsMsg(bool& modifie) : m_modifie(modifie) {}
  int IsEditCol(uint32_t column) override;
  void OnModifyControl(uint32_t column, long value) override;
  // Components are neither added nor removed here.
  int OnDelete() override;

 private:
  bool& m_modifie;
};

class CPieceComposantsDlg : public GDialog {
 public:
  enum { IDD = 4066, IDC_GRILLE = 27207 };

  CPieceComposantsDlg(CFactureDoc& document, const uint8_t* ligne, QWidget* parent);
  ~CPieceComposantsDlg() override;

  // Whether a weight or a weight unit was changed.
  bool IsModifie() const { return m_modifie; }
  EGrid& GetGrille() { return *m_grille; }

 protected:
  bool OnInitDialog() override;
  void done(int result) override;

 private:
  CFactureDoc& m_document;
  std::vector<uint8_t> m_ligne;
  bool m_modifie = false;
  CComposantsMsg m_msg;
  std::unique_ptr<EGrid> m_grille;
  GGridWnd* m_fenetre = nullptr;
  GLayoutSettings m_layout;
  bool m_ouvert = false;
};
