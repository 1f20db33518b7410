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
class CPieceComposantsDlg;
class CFactureDoc;
class CLigneComp;
class EGrid;
class GGridWnd;
class QLabel;
class QMenu;

// The rules of the package's grid, on the component in the grid's buffer.
class CComposantsForfaitMsg : public EGridMsg {
 public:
  explicit CComposantsForfaitMsg(CComposantsForfaitDlg& dialogue) : m_dialogue(dialogue) {}
  int IsEditCol(uint32_t column) override;
  void BeforeInsertLine(const void* previous, const void* next) override;
  int BeforeWriteLine() override;
  void OnSetFocusLine(long line, uint32_t column) override;
  void OnModifyControl(uint32_t column, long value) override;
  // The article code in a combo of the articles, the depot and the weight
  // unit in lists of their codes.
  EControl* GetControl(uint32_t column, QWidget* parent) override;
  // The article code's list: the chooser of the simple articles.
  long OnOpenList(uint32_t column, EControl* edit) override;
  // An article chosen for the code fills the component.
  void OnSetData(uint32_t column, EEditCombo* combo) override;
  // A new component is typed from its article code.
  void OnSetFocuscontrol(QWidget* window) override;
  void OnMenu(int zone, QPoint point) override;

 private:
  CComposantsForfaitDlg& m_dialogue;
  // An article was chosen in the code's list: the component is filled.
  bool m_articleChoisi = false;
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
  // The component in the buffer takes the data of its code's article (read
  // into the article table), under its own key; false when there is none.
  bool RemplirComposant();
  // A new component `c` of the package: its key with number `numero`, the
  // header's party, date and (when it has none) depot.
  void PreparerComposant(uint8_t* c, int16_t numero) const;
  // The number after the package's highest component number.
  int16_t NumeroSuivant();

  EGrid& GetGrille() { return *m_grille; }
  QLabel* GetStock() const { return m_stock; }
  CLigneComp& GetComposants() { return *m_composants; }
  const uint8_t* Entete() const;
  const uint8_t* GetLigne() const { return m_ligne.data(); }
  CFactureDoc& GetDocument() { return m_document; }
  // A command of the dialog or of its grid's menu.
  bool OnCommande(int commande);
  // The grid's menu for `zone` (1 the column titles: the properties;
  // elsewhere, when the grid has components, delete and properties); null
  // when there is none. The caller shows and deletes it.
  QMenu* CreerMenu(int zone);
  // New components of the articles at `positions` (article records),
  // inserted at the focused line in the order given; how many were.
  int InsererArticles(const std::vector<int32_t>& positions);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void done(int result) override;
  // Articles chosen in a list (2136), a list closed (2130).
  bool event(QEvent* event) override;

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
  explicit CComposantsMsg(CPieceComposantsDlg& dialogue) : m_dialogue(dialogue) {}
  int IsEditCol(uint32_t column) override;
  void OnModifyControl(uint32_t column, long value) override;
  // Components are neither added nor removed here.
  int OnDelete() override;
  // The weight unit in a list of the units.
  EControl* GetControl(uint32_t column, QWidget* parent) override;
  // The properties of the grid, anywhere.
  void OnMenu(int zone, QPoint point) override;

 private:
  CPieceComposantsDlg& m_dialogue;
};

class CPieceComposantsDlg : public GDialog {
 public:
  enum { IDD = 4066, IDC_GRILLE = 27207 };

  CPieceComposantsDlg(CFactureDoc& document, const uint8_t* ligne, QWidget* parent);
  ~CPieceComposantsDlg() override;

  // Whether a weight or a weight unit was changed.
  bool IsModifie() const { return m_modifie; }
  void SetModifie() { m_modifie = true; }
  EGrid& GetGrille() { return *m_grille; }
  // The grid's menu: the properties alone; the caller shows and deletes it.
  QMenu* CreerMenu();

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
