#pragma once
// EGridDeptComMsg: the rules of the departments grid of a sales
// representative, over his working copy. A department is typed in a combo
// of the departments of the company's country; a row without a country
// takes the company's; a department that is not in the table is refused
// (5714), and so is one the working copy holds already (4004): removing a
// department and adding it back before the save is accepted. Every written
// or deleted row makes the record window modified (2125) and marks the
// departments changed. User-interface thread.
#include <functional>

#include "management/recordviews/CGridCodeMsg.h"

class EDataTable;

class EGridDeptComMsg : public CGridCodeMsg {
 public:
  // "Code département incorrect !"
  static constexpr unsigned kDepartementInconnu = 5714;
  // `travail`: the working copy the grid shows.
  EGridDeptComMsg(QWidget& owner, int grille, EDataTable& travail);

  // Told of each written or deleted row.
  std::function<void()> modifie;

  int BeforeWriteLine() override;
  void AfterWriteLine() override;
  void AfterDeleteLine() override;
  EControl* GetControl(uint32_t column, QWidget* parent) override;
  void OnSetData(uint32_t column, EEditCombo* combo) override;
  // "&Insérer" and "&Supprimer" (greyed without a line), "&Propriétés...".
  void OnMenu(int zone, QPoint point) override;

  // The text of 4004 for `code` and its name.
  static Chaine TexteDoublon(const Chaine& code, const Chaine& nom);

 private:
  int16_t PaysSociete() const;

  QWidget& m_owner;
  EDataTable& m_travail;
  int16_t m_pays = 0;
};
