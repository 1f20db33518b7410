#pragma once
// CConsultLignesView: the read-only window that lists, for one article,
// the document lines and component lines of a period, one tab per document
// type, with a currency and a depot filter, the lines grid and the
// component grid shown or not, ascending or descending, the total of the
// lines of a type, and the document of a line opened on request. The
// stock-movement consultation (CConsultMvtView) and the order-line
// consultation (CConsultCmdeView) are built on it; they name their lines,
// their tabs and their rules.
//
// Everything runs on the user-interface thread; the total is summed at
// once, under a progress dialog when it takes long.
#include <QPointer>
#include <memory>
#include <vector>

#include "business/catalogue/CFamille.h"
#include "management/recordviews/CConsultLignes.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridLayout.h"
#include "ui/views/CFichiersView.h"

class CDateEdit;
class CGridData;
class EComboHistoArt;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QTabBar;

class CConsultLignesView : public CFichiersView, public IGridOwner {
 public:
  enum {
    IDC_PERIODE = 25379, IDC_DEBUT = 25265, IDC_FIN = 25267, IDC_DEVISE = 25506, IDC_DEPOT = 26241,
    IDC_TOTAL_BOX = 26129, IDC_TOTAL = 26828, IDC_ORDRE = 25168, IDC_LIGNES = 27579, IDC_COMPOSANTS = 27578,
    IDC_TYPES = 26752, IDC_GRILLE = 27207, IDC_GRILLE_COMPO = 27208, IDC_GROUPE_COMPO = 28078
  };
  enum { ID_CONSULTER_PIECE = 20168, ID_MODIFIER = 5581 };
  static constexpr unsigned kNoRight = 5805;

  ~CConsultLignesView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  void UpdateTitle() override;
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;
  void OnUpdate(CFichiersView* sender, long hint) override;
  bool CanDelete() override { return false; }
  void OnDelete() override {}
  void OnUpdateNew(QAction* action) const;
  void OnUpdateDelete(QAction* action) const;

  // Reads the lines again, unless the type, the article and the dates are
  // those of the last reading and `force` is false.
  void Requery(bool force);
  // Sums the total of the lines of the range.
  void CalcTotal();
  // The depot of cache entry `index` (0: every depot) becomes the filter.
  void OnDepot(int index);
  void OnOrdre();
  void OnTotal();
  // A display box clicked: at least one of the two stays ticked.
  void OnDisplayBox(QCheckBox* clicked);
  // Opens the document of the line selected in the lines grid, or, failing
  // that, in the component grid; false when nothing opens.
  bool OnConsulterPiece();

  // IGridOwner.
  Kind GetGridOwnerKind() const override { return ownerView; }
  void OnGridCommand(int command) override;

  SConsultFiltre& GetFiltre() { return m_filtre; }
  const SConsultFiltre& GetFiltre() const { return m_filtre; }
  double GetTotal() const { return m_total; }
  EComboHistoArt* GetPeriode() const { return m_periode; }
  QTabBar* GetTypes() const { return m_types; }
  QComboBox* GetDevises() const { return m_devises; }
  QComboBox* GetDepots() const { return m_depots; }
  QCheckBox* GetTotalBox() const { return m_totalBox; }
  QLabel* GetTotalLabel() const { return m_totalLabel; }
  QCheckBox* GetLignesBox() const { return m_lignesBox; }
  QCheckBox* GetComposantsBox() const { return m_composantsBox; }
  CGridCtrl* GetGrid() const { return m_grid; }
  CGridCtrl* GetGridCompo() const { return m_gridCompo; }
  GDataTable* GetLignes() const { return m_lignes.get(); }
  GDataTable* GetComposants() const { return m_composants.get(); }
  // Selects tab `index` as the user does.
  void SelectType(int index);
  // The dates of the period, as the user types them.
  void SetPeriode(const EDate& debut, const EDate& fin);

 protected:
  struct Config {
    unsigned titre;             // string of the window's title
    Chaine cle;                 // registry key and grid layout names
    std::vector<uint8_t> types; // the tabs after "Tous"
    bool typesStock;            // tabs 9, 13, 25 and 27 show the lines alone
  };
  CConsultLignesView(unsigned templateId, Config config, std::unique_ptr<GDataTable> lignes,
                     std::unique_ptr<GDataTable> composants, QWidget* parent);

  // The lines of the kind summed into the total, read by a table of their
  // own over the same range; the total of one line.
  virtual std::unique_ptr<GDataTable> NewLignes() const = 0;
  virtual double TotalLigne(GDataTable& ligne) const = 0;
  // The total box is shown for the type and currency chosen.
  virtual bool IsTotalPossible() const = 0;
  // The right to open a document of type `type`.
  virtual int DroitOuverture(uint8_t type) const = 0;
  virtual bool IsPieceStock(uint8_t type) const = 0;

  const Config& GetConfig() const { return m_config; }

 private:
  bool IsTypeStock() const;
  void InitLayout();
  void FillHistoKeys();
  void RedisplayDates();
  void SetRanges();
  void ShowTotal();
  void SaveSettings();
  // Opens the document of the line in `table`'s buffer after the right
  // check; false when nothing opens.
  bool OuvrirLigne(GDataTable& table, bool composant);
  // The same for the current line of `grid`.
  bool OuvrirDepuis(CGridCtrl* grid);
  // The display properties of `grid`, its columns saved first.
  void OnProperties(CGridCtrl* grid);

  Config m_config;
  SConsultFiltre m_filtre;
  CPiece m_piece;
  CFamille m_famille;
  std::unique_ptr<GDataTable> m_lignes;
  std::unique_ptr<GDataTable> m_composants;
  std::unique_ptr<CGridData> m_dataLignes;
  std::unique_ptr<CGridData> m_dataComposants;
  CGridLayout m_layoutLignes;
  CGridLayout m_layoutComposants;
  uint8_t m_firstKey[30] = {};
  uint8_t m_lastKey[30] = {};
  struct {
    uint8_t type = 0;
    Chaine article;
    EDate debut, fin;
    bool valid = false;
  } m_derniere;
  double m_total = 0;
  bool m_affichageTotal = false;

  EComboHistoArt* m_periode = nullptr;
  CDateEdit* m_debut = nullptr;
  CDateEdit* m_fin = nullptr;
  QComboBox* m_devises = nullptr;
  QComboBox* m_depots = nullptr;
  QCheckBox* m_totalBox = nullptr;
  QLabel* m_totalLabel = nullptr;
  QCheckBox* m_ordre = nullptr;
  QCheckBox* m_lignesBox = nullptr;
  QCheckBox* m_composantsBox = nullptr;
  QTabBar* m_types = nullptr;
  CGridCtrl* m_grid = nullptr;
  CGridCtrl* m_gridCompo = nullptr;
  QGroupBox* m_groupe = nullptr;
};
