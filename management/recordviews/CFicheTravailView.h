#pragma once
// CFicheTravailView: the base of the record windows whose record carries
// rows of its own (a currency's rates, a loyalty programme's offered
// articles, a coupon's conditions) edited in working copies on temporary
// tables. The save checks the record first (ValiderFiche, with its
// questions, before anything is written), then writes the record and its
// rows (EcrireTravail) in one transaction: when the rows cannot be
// written the record's write is undone with them, the failure is said
// (5285 for a new record, else 5283) and the window keeps what was typed,
// still to be saved. User-interface thread.
#include "ui/views/CFichiersView.h"

class CFicheTravailView : public CFichiersView {
 public:
  using CFichiersView::CFichiersView;

  bool Save() override;
  // The checks of the save, asked once per save.
  bool Validate() final;
  void AfterSave() final;

 protected:
  // The record's checks; false refuses the save, nothing written.
  virtual bool ValiderFiche() { return true; }
  // Writes the rows after the record, inside the save's transaction;
  // false undoes the whole save.
  virtual bool EcrireTravail() = 0;
  // After the commit: the stored rows are those of the working copies.
  virtual void AfterCommit() {}
  // While the save runs the working copies hold what is being written:
  // UpdateControls must not load them again from the stored rows.
  bool IsGarderTravail() const { return m_garderTravail; }

 private:
  bool m_valide = false;
  bool m_ecrit = false;
  bool m_garderTravail = false;
};
