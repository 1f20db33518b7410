#pragma once
// ECategoryEditorCtrl: the grid of the decimals page: one row per category
// of numeric fields of the dictionary, its name and its precision chosen in
// a drop-down list ("Par défaut", "Aucun chiffre", "1 chiffre" ... "5
// chiffres"). The page asks it whether anything changed and, on OK, lets
// it write the precisions into the dictionary.
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "ui/layout/GGridWnd.h"
#include "ui/layout/GLayoutSettings.h"

class DDicoHandler;

class ECategoryEditorCtrl : public GGridWnd {
 public:
  enum { kColCategorie = 1, kColPrecision = 2 };
  static constexpr unsigned kGridOptions = 1u << 20;
  static constexpr const char* kLayoutKey = "Grilles/Nb Décimales";

#pragma pack(push, 1)
  struct Row {
    char id[128];
    char name[128];
    int32_t choice;  // precision + 1: 0 default, 1 no decimal, 2 to 6: 1 to 5
    int32_t first;
  };
#pragma pack(pop)

  class ECategoryEditorMsg : public EGridMsg {
   public:
    EControl* GetControl(uint32_t column, QWidget* parent) override;
    DDicoHandler* dictionary = nullptr;
  };

  explicit ECategoryEditorCtrl(QWidget* parent = nullptr);
  ~ECategoryEditorCtrl() override;

  // Lists the categories of `dictionary` with their precisions.
  void Init(DDicoHandler* dictionary);
  bool IsModified();
  // Writes every row's precision into the dictionary handler.
  void Save();

  EGrid& GetGrid() { return m_grid; }
  std::vector<Row>& GetRows() { return m_rows; }
  // The texts of the choices, by stored value.
  static const char* const kChoices[7];

 private:
  GLayoutSettings m_layout;
  // The grid, which speaks to its message until it goes, goes first.
  ECategoryEditorMsg m_msg;
  EGrid m_grid;
  std::vector<Row> m_rows;
};
