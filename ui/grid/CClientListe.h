#pragma once
// CClientListe: the list of a customer page's rows (its contacts, its
// addresses, its subscriptions): a list grid over the page's table, put on
// the page's rows before every reading (the grid moves the table as it
// draws: the page reads a row again before using it), with the columns kept under its layout key (or its
// default ones), its heights and styles; a context menu of the page's
// commands, each enabled as the page's button of the same command; and the
// display properties. The layout is kept when a list that was filled
// goes. The register's payments entry lists its tickets and payments the
// same way.
// User-interface thread.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridLayout.h"

class CGridData;
class EDataTable;
class QAbstractButton;
class QWidget;

class CClientListe : public IGridOwner {
 public:
  // A menu item: its command and text, and the button it stands for
  // (null: always enabled). Command -1 is a separator.
  struct Commande {
    int id;
    const char* texte;
    QAbstractButton* bouton;
  };

  // `range` puts `table` on the page's rows (and its order) before each
  // reading, false when the page has none to show; `defaults`: the columns without kept ones; `hidden`: fields
  // never shown, whatever the layout holds.
  CClientListe(QWidget* page, int id, EDataTable& table, std::function<bool(EDataTable&)> range,
               const char* key, std::vector<uint32_t> defaults, std::vector<uint32_t> hidden = {});
  ~CClientListe() override;

  CGridCtrl* GetGrid() const { return m_grid; }
  CGridLayout& GetLayout() { return m_layout; }
  // The menu: an item with a button clicks it, "Propriétés" (5584) opens
  // the display properties. Insert and Delete typed in the grid run
  // `nouveau` and `supprimer` as the menu would (0: nothing).
  void SetCommandes(const std::vector<Commande>& commandes, int nouveau = 0, int supprimer = 0);
  // Called with the position of the row the user makes current.
  std::function<void(long)> onSelect;
  // A menu command without a button: true when the owner carried it out
  // (else "Propriétés" opens the display properties).
  std::function<bool(int)> onCommand;

  // The rows read again, the row of `position` (when listed) current.
  void Remplir(long position);
  int GetRowCount() const;
  long GetPosition(int row) const;
  // The current row's position, or -1.
  long GetCurrentPosition() const;
  // The menu's items enabled as the page allows now.
  void UpdateMenu();
  // The display properties, over the columns saved first.
  void Proprietes();

  Kind GetGridOwnerKind() const override { return ownerView; }
  void OnGridCommand(int command) override;
  void OnGridMessage(int message, long first, long second) override;

 private:
  void CreerColonnes();
  QAbstractButton* Bouton(int command, bool& trouve) const;

  QWidget* m_page;
  EDataTable& m_table;
  std::function<bool(EDataTable&)> m_range;
  std::unique_ptr<CGridData> m_data;
  CGridLayout m_layout;
  CGridCtrl* m_grid;
  std::vector<uint32_t> m_defaults;
  std::vector<uint32_t> m_hidden;
  std::vector<std::pair<int, QPointer<QAbstractButton>>> m_boutons;
  int m_nouveau = 0;
  int m_supprimer = 0;
  bool m_filling = false;
  bool m_rempli = false;  // the layout is kept once the rows were shown
};
