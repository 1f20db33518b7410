#pragma once
// CGridCodeMsg: the rules of an editable grid of working rows that each
// name an article or an article family by its code (the offered articles
// of a loyalty programme, the conditions of a coupon). The code is typed
// in a combo on its table; a row with an empty code is refused without a
// word, a code that is not in its table with its message; every written
// or deleted row makes the record window modified (2125, sent at once). The context
// menu deletes the focused row and opens the grid's display properties.
// A row is typed from its code: its other cells wait for it.
// The rows of records chosen at once in a list are added at the focused
// row, in the list's order. User-interface thread.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/grid/EGridMsg.h"

class QWidget;

class CGridCodeMsg : public EGridMsg {
 public:
  struct Regle {
    // The code's variable (its column) and its place in the row.
    DFieldLayout code;
    // The table the codes are looked up in, on the first bytes of key 0,
    // and the code in its records.
    uint32_t table = 0;
    int longueurCle = 0;
    DFieldLayout codeTable;
    // "Code article incorrect !" or "Code famille incorrect !"; a text
    // made by the owner in its place when not empty.
    unsigned inconnu = 0;
    Chaine texteInconnu;
  };
  // `owner`: the record window told of the changes; `grille`: the id of
  // the grid's window, carried by 2125.
  CGridCodeMsg(QWidget& owner, int grille, const Regle& regle);

  const Regle& GetRegle() const { return m_regle; }
  // The owner's part of a new row (a programme number, a coupon code and
  // the condition's kind); the rest of the row is zero.
  std::function<void(uint8_t* row)> preparer;
  // The owner may take rows; false refuses a row (the owner tells why).
  std::function<bool(const uint8_t* row)> accepter;
  // The grid's display properties command.
  std::function<void()> proprietes;
  // The owner's commands, after "&Supprimer" in the menu of the rows.
  std::vector<std::pair<Chaine, std::function<void()>>> commandes;

  // The row of every record of `positions` in the lookup table, added
  // before the focused row, the last first so that they keep their order.
  // Positions whose record is gone are passed over. The rows written.
  int AjouterChoisis(const std::vector<int32_t>& positions);
  // The code `code` is in the lookup table.
  bool Existe(const char* code) const;

  void BeforeInsertLine(const void* previous, const void* next) override;
  int BeforeWriteLine() override;
  void AfterWriteLine() override;
  void AfterDeleteLine() override;
  void OnSetFocuscontrol(QWidget* window) override;
  EControl* GetControl(uint32_t column, QWidget* parent) override;
  void OnMenu(int zone, QPoint point) override;

 protected:
  // The owner hears that its rows changed (2125).
  void Modifie();

 private:
  QWidget& m_owner;
  int m_grille;
  Regle m_regle;
};
