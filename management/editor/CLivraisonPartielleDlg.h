#pragma once
// CLivraisonPartielleDlg: the quantities of one customer order to deliver
// now, typed article line by article line in a grid that shows what was
// ordered, what is delivered already and what will remain. Each line is
// written as it is left, its component lines following in proportion;
// the caller reads the total to deliver when the dialog closes. Cancel
// after a change sets every quantity to deliver of the order back to 0.
// User-interface thread.
#include <cstdint>
#include <memory>

#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "ui/GDialog.h"
#include "ui/layout/GLayoutSettings.h"

class CLivraisonPartielleDlg;
class CPiece;
class EGrid;
class GGridWnd;
class QLabel;

// The order's article lines.
class CLigneLivraisonPartielle : public CLigne {
 public:
  bool IsInFilter() override;
};

class ELivraisonPartielleGridMsg : public EGridMsg {
 public:
  explicit ELivraisonPartielleGridMsg(CLivraisonPartielleDlg& dialogue) : m_dialogue(dialogue) {}
  int IsEditCol(uint32_t column) override;
  int BeforeWriteLine() override;
  void AfterWriteLine() override;
  void OnSetFocuscontrol(QWidget* window) override;
  void OnModifyControl(uint32_t column, long value) override;
  void OnCancel(int row) override;
  void OnMenu(int zone, QPoint point) override;

 private:
  CLivraisonPartielleDlg& m_dialogue;
  double m_ancienne = 0;
};

class CLivraisonPartielleDlg : public GDialog {
 public:
  enum {
    IDD = 4029, IDC_GRILLE = 25475, IDC_CODE_CLIENT = 25476, IDC_NOM = 25477, IDC_DATE = 25234, ID_PROPRIETES = 5584,
  };
  static constexpr const char* kTitre = "Livraison partielle de la  ";

  // `commande`: the order table positioned on the order to deliver.
  CLivraisonPartielleDlg(CPiece& commande, QWidget* parent);
  ~CLivraisonPartielleDlg() override;

  // The total of the quantities to deliver entered.
  double GetTotal() const { return m_total; }
  EGrid& GetGrille() { return *m_grille; }
  CLigneLivraisonPartielle& GetLignes() { return m_lignes; }
  QLabel* GetCodeClient() const { return m_codeClient; }

  // A line written: its former quantity to deliver leaves the total and
  // its components, the new one comes in.
  void LigneEcrite(double ancienne);
  void OnProprietes();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void done(int result) override;

 private:
  CPiece& m_commande;
  std::vector<uint8_t> m_entete;
  CLigneLivraisonPartielle m_lignes;
  CLigneComp m_composants;
  ELivraisonPartielleGridMsg m_msg;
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
