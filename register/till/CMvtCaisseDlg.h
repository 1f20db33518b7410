#pragma once
// CMvtCaisseDlg: the cash-movement entry ("Mouvements de caisse"). The
// cashier types money put into the drawer or taken out of it, one line per
// movement, and sees the cash the drawer should hold. The lines are kept
// in a working table until OK, which writes them all at once (Cancel
// writes nothing); the rules are CMvtCaisseModele's. User-interface thread.
#include <QPoint>
#include <cstdint>
#include <memory>

#include "framework/orvasse/grid/EGridMsg.h"
#include "register/till/CMvtCaisseModele.h"
#include "ui/GDialog.h"
#include "ui/layout/GLayoutSettings.h"

class CMvtCaisseDlg;
class CRegisterSettings;
class EGrid;
class GDataTable;
class GGridWnd;
class QLabel;
class QMenu;

// The grid's rules, on the line in the grid's buffer.
class EGridMvtCaisseMsg : public EGridMsg {
 public:
  explicit EGridMvtCaisseMsg(CMvtCaisseModele& modele) : m_modele(modele) {}
  void SetDialogue(CMvtCaisseDlg* dialogue) { m_dialogue = dialogue; }

  // Every column but the movement's moment.
  int IsEditCol(uint32_t column) override;
  void OnModifyControl(uint32_t column, long value) override;
  // The Insert key adds no line: lines come from the grid's new-line row.
  int OnKeyDown(int key, int repeat, unsigned flags) override;
  int OnInsert() override;
  void OnMenu(int zone, QPoint point) override;
  // A new line: its number in the dialog, the register and the first
  // money-in type.
  void BeforeInsertLine(const void* previous, const void* next) override;
  int BeforeWriteLine() override;
  int BeforeDeleteLine() override;
  // The type column shows the type's label, not its id.
  Chaine GetTextCell(long line, uint32_t column, const Chaine& text) override;
  // The type column: a drop-down list of the money-in and money-out types.
  EControl* GetControl(uint32_t column, QWidget* parent) override;

 private:
  CMvtCaisseModele& m_modele;
  CMvtCaisseDlg* m_dialogue = nullptr;
  int32_t m_numero = 0;
};

class CMvtCaisseDlg : public GDialog {
 public:
  enum { IDD = 4598, IDC_GRILLE = 26742, IDC_LIBELLE = 27040, IDC_CAISSE = 27396 };
  enum { ID_INSERER = 5608, ID_SUPPRIMER = 5607, ID_PROPRIETES = 5584 };
  static constexpr unsigned kEnregistrementImpossible = 64873, kModeEspecesManquant = 6636;

  // The cash-movement command: the window, modal, when the register's
  // settings name its cash payment mode; without one, only the message
  // that asks for it (false).
  static bool Ouvrir(const CRegisterSettings& reglages, QWidget* parent);

  explicit CMvtCaisseDlg(QWidget* parent = nullptr);
  ~CMvtCaisseDlg() override;

  CMvtCaisseModele& GetModele() { return m_modele; }
  EGrid& GetGrille() { return *m_grille; }
  GGridWnd* GetFenetreGrille() const { return m_fenetre; }
  QLabel* GetTexteCaisse() const { return m_caisse; }
  // The cash text shows the model's cash again.
  void AfficherCaisse();
  // The grid's menu: delete (greyed without a line) and properties. The
  // caller shows and deletes it.
  QMenu* CreerMenu();
  // A command of the menu; false for an unknown one.
  bool OnCommande(int commande);

 protected:
  bool OnInitDialog() override;
  // Writes the lines, or refuses a negative cash and stays open.
  void OnOK() override;
  void done(int result) override;

 private:
  CMvtCaisseModele m_modele;
  EGridMvtCaisseMsg m_msg;
  std::unique_ptr<GDataTable> m_lignes;
  std::unique_ptr<EGrid> m_grille;
  GLayoutSettings m_layout;
  GGridWnd* m_fenetre = nullptr;
  QLabel* m_caisse = nullptr;
  bool m_ouvert = false;
};
