#pragma once
// CPartielleCommandeDlg: the quantities of one order to deliver or
// receive now, typed article line by article line in a grid that shows
// what was ordered, what is delivered (received) already and what will
// remain. Each line is written as it is left, its component lines
// following in proportion; the caller reads the total to carry when the
// dialog closes. Cancel after a change sets every quantity to carry of the
// order back to 0. CLivraisonPartielleDlg for a customer order,
// CReceptionPartielleDlg for a supplier order. User-interface thread.
#include <cstdint>
#include <memory>

#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "ui/GDialog.h"
#include "ui/layout/GLayoutSettings.h"

class CPartielleCommandeDlg;
class CPiece;
class EGrid;
class GGridWnd;
class QLabel;

// The order's article lines.
class CLigneCommandePartielle : public CLigne {
 public:
  bool IsInFilter() override;
};

class EPartielleCommandeGridMsg : public EGridMsg {
 public:
  explicit EPartielleCommandeGridMsg(CPartielleCommandeDlg& dialogue) : m_dialogue(dialogue) {}
  int IsEditCol(uint32_t column) override;
  int BeforeWriteLine() override;
  void AfterWriteLine() override;
  void OnSetFocuscontrol(QWidget* window) override;
  void OnModifyControl(uint32_t column, long value) override;
  void OnCancel(int row) override;
  void OnMenu(int zone, QPoint point) override;
  Chaine GetTitleCol(uint32_t column) override;

 private:
  CPartielleCommandeDlg& m_dialogue;
  double m_ancienne = 0;
};

class CPartielleCommandeDlg : public GDialog {
 public:
  enum { IDC_NOM = 25477, IDC_DATE = 25234, ID_PROPRIETES = 5584 };
  ~CPartielleCommandeDlg() override;

  // The total of the quantities to carry entered.
  double GetTotal() const { return m_total; }
  EGrid& GetGrille() { return *m_grille; }
  CLigneCommandePartielle& GetLignes() { return m_lignes; }
  QLabel* GetCodeClient() const { return m_codeClient; }
  // The title of a column the dialog names itself; empty for the others.
  virtual Chaine TitreColonne(uint32_t) const { return Chaine(); }

  // A line written: its former quantity to deliver leaves the total and
  // its components, the new one comes in.
  void LigneEcrite(double ancienne);
  void OnProprietes();

 protected:
  // `commande`: the order table positioned on the order; `titre`: the
  // caption before the order's, also the key of the layout; `grille`, `code`:
  // the controls of the grid and of the party's code.
  CPartielleCommandeDlg(CPiece& commande, unsigned idd, const char* titre, int grille, int code, QWidget* parent);
  bool OnInitDialog() override;
  // Quantities to carry given before the grid is filled; none here.
  virtual void PreRemplir() {}
  // Gives the line at `position` the quantity to carry `quantite`, as if
  // typed: the total and the line's components follow.
  void Porter(long position, double quantite);
  void OnOK() override;
  void OnCancel() override;
  void done(int result) override;

 private:
  CPiece& m_commande;
  const char* m_titre;
  std::vector<uint8_t> m_entete;
  CLigneCommandePartielle m_lignes;
  CLigneComp m_composants;
  EPartielleCommandeGridMsg m_msg;
  std::unique_ptr<EGrid> m_grille;
  GGridWnd* m_fenetre = nullptr;
  QLabel* m_codeClient = nullptr;
  QLabel* m_nom = nullptr;
  QLabel* m_date = nullptr;
  GLayoutSettings m_layout;
  double m_total = 0;
  bool m_ouvert = false;
  bool m_annulation = false;
};

