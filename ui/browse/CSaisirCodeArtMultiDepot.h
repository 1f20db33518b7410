#pragma once
// CSaisirCodeArtMultiDepot: the code of an article's copy when the dossier
// has several depots, with the copy's initial quantity and its date in
// each depot, one grid line per depot (each at 0 and today to start). The
// grid is hidden for a package or an article out of stock: no quantity is
// asked. Escape in the grid cancels the copy; OK takes the cell being
// typed first. The grid's layout is kept under
// "Grilles/Article/QteInitDupli", the dialog's placement with it.
#include <vector>

#include "ui/browse/CGrilleQtesInitiales.h"
#include "ui/browse/CSaisirCodeDlg.h"

class EGridWnd;
class QGroupBox;

// Line titles as the initial quantities' grid gives them; Escape goes to
// the dialog, which closes as by "Annuler".
class CGridQteInitialeDupliMsg : public CGridQtesInitialesMsg {
 public:
  explicit CGridQteInitialeDupliMsg(QWidget* dialog) : m_dialog(dialog) {}
  int OnKeyDown(int key, int repeat, unsigned flags) override;

 private:
  QWidget* m_dialog;
};

class CSaisirCodeArtMultiDepot : public CSaisirCodeDlg {
 public:
  enum { IDD = 4642, IDC_GRILLE = 25142, IDC_GROUPE_DEPOTS = 27040 };
  enum { IDS_GROUPE_DEPOTS = 28910 };  // "Pour chacun  des dépôts, Saisissez la quantité et la date : "
  static constexpr const char* kCleLayout = "Grilles/Article/QteInitDupli";

  // `genre`: the source article's kind (CArticle::typeForfait and
  // typeHorsStock ask no quantity).
  CSaisirCodeArtMultiDepot(uint32_t tableId, const uint8_t* source, uint8_t genre, QWidget* parent = nullptr);
  ~CSaisirCodeArtMultiDepot() override;

  EGrid& GetGrid() { return m_grille.GetGrid(); }
  EGridWnd* GetGridWindow() const { return m_fenetre; }
  QGroupBox* GetDepotsGroup() const { return m_groupeDepots; }
  const std::vector<CLigne::QteInitialeDepot>& GetLignes() const { return m_lignes; }

 protected:
  bool OnInitDialog() override;
  bool AvantEcriture() override;
  void done(int result) override;

 private:
  std::vector<CLigne::QteInitialeDepot> m_lignes;
  uint8_t m_genre;
  CGridQteInitialeDupliMsg m_msg;
  CGrilleQtesInitiales m_grille;
  QGroupBox* m_groupeDepots = nullptr;
  EGridWnd* m_fenetre = nullptr;
  bool m_ferme = false;
};
