#pragma once
// CValiderRegDlg: the proposals of a payment generation in an editable
// grid, ticked one by one (a click or Space in the tick column) or all at
// once, with the count and total of the ticked ones kept as every tick,
// untick and edit goes (an edited line is taken out as it was before its
// write and added back as written), shown with the dossier's amount
// decimals. OK, once something is ticked and confirmed, hands the ticks
// and edits to the run's transfer; Cancel or Escape leaves everything
// unwritten. The grid's layout is kept apart for the runs whose proposals
// carry bills' or direct debits' columns. User-interface thread.
#include <QPoint>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "ui/GDialog.h"
#include "ui/layout/GLayoutSettings.h"

class CValiderRegDlg;
class GGridWnd;
class GenerationReglements;
class QLabel;
class QPushButton;

class EValiderReglMsg : public EGridMsg {
 public:
  explicit EValiderReglMsg(CValiderRegDlg& dialogue) : m_dialogue(dialogue) {}
  int IsEditCol(uint32_t column) override;
  int BeforeWriteLine() override;
  void AfterWriteLine() override;
  void OnSetFocusLine(long line, uint32_t column) override;
  void OnCancel(int row) override;
  void OnClick(long line, uint32_t column) override;
  int OnKeyDown(int key, int repeat, unsigned flags) override;
  void OnMenu(int zone, QPoint point) override;

 private:
  CValiderRegDlg& m_dialogue;
};

class CValiderRegDlg : public GDialog {
 public:
  enum { IDD = 4767, IDC_GRILLE = 27207, IDC_POINTER = 28047, IDC_DEPOINTER = 28048, IDC_CADRE = 28049,
         IDC_TOTAL = 25239, ID_TOUT_POINTER = 6521, ID_TOUT_DEPOINTER = 6522, ID_PROPRIETES = 5584,
         ID_MODIFIER_BANQUE = 4114 };
  static constexpr unsigned kTitre = 61767;  // "Génération automatique des paiements"

  CValiderRegDlg(GenerationReglements& run, QWidget* parent);
  ~CValiderRegDlg() override;

  // The key of the grid's layout: the list layouts' prefix, the title,
  // then "2" for bills of exchange and direct debits, else "1".
  static Chaine CleDisposition(int type);
  // The default columns of a run of that payment-mode type.
  static std::vector<uint32_t> ColonnesParDefaut(int type);

  // Ticks or unticks every proposal (`pointer`), or inverts the one at
  // grid line `line`; the count and total follow.
  void PointerTout(bool pointer);
  void Basculer(long line);
  void MajBoutons();
  // The bank details of the proposal that has the focus (none: nothing),
  // written back on OK.
  void ModifierBanque();
  void OnMenu(QPoint point, bool titres);

  long GetNombre() const { return m_nombre; }
  double GetTotal() const { return m_total; }
  QLabel* GetTotalLabel() const { return m_totalLabel; }
  QPushButton* GetBouton(int id) const;
  EGrid& GetGrille() { return *m_grille; }
  // The entries of the last menu shown: command and whether enabled.
  const std::vector<std::pair<int, bool>>& GetDernierMenu() const { return m_dernierMenu; }
  // Chooses in the menu in place of the user (tests): the command, or 0.
  std::function<int(const std::vector<std::pair<int, bool>>& entrees, QPoint point)> m_choisirMenu;

  // The count and total as a line leaves or comes back.
  void Retirer(const uint8_t* paiement);
  void Ajouter(const uint8_t* paiement);
  // The count and the total of the ticked proposals as stored.
  void Compter();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void done(int result) override;

 private:
  GenerationReglements& m_run;
  std::unique_ptr<EGrid> m_grille;
  EValiderReglMsg m_msg;
  GLayoutSettings m_layout;
  GGridWnd* m_fenetre = nullptr;
  QLabel* m_totalLabel = nullptr;
  std::vector<std::pair<int, QPushButton*>> m_boutons;
  std::vector<std::pair<int, bool>> m_dernierMenu;
  long m_nombre = 0;
  double m_total = 0;
  bool m_layoutCharge = false;
};
