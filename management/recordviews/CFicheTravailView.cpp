#include "management/recordviews/CFicheTravailView.h"

#include <cstring>
#include <vector>

#include "data/GDataTable.h"
#include "framework/orvasse/controls/EControl.h"

bool CFicheTravailView::Validate() { return m_valide || ValiderFiche(); }

void CFicheTravailView::AfterSave() { m_ecrit = EcrireTravail(); }

bool CFicheTravailView::Save() {
  GDataTable* table = GetTable();
  if (!IsModified() || GetLastAnswer() != kYes || !table) return CFichiersView::Save();
  // The questions come before the transaction, which they would hold open.
  if (!ValiderFiche()) return false;
  const bool nouveau = GetPosition() == -1;
  const std::vector<uint8_t> saisie(GetBuffer(), GetBuffer() + table->GetSizeBuffer());
  if (!table->StartTransaction()) {
    ShowError(nouveau ? IDS_INSERT_FAILED : IDS_UPDATE_FAILED);
    return false;
  }
  m_valide = true;
  m_ecrit = false;
  m_garderTravail = true;
  const bool saved = CFichiersView::Save();
  m_garderTravail = false;
  m_valide = false;
  if (saved && m_ecrit && table->CloseTransaction()) {
    AfterCommit();
    UpdateControls();
    return true;
  }
  if (table->IsInTransaction()) table->AbortTransaction();
  if (!saved) return false;
  ShowError(nouveau ? IDS_INSERT_FAILED : IDS_UPDATE_FAILED);
  m_garderTravail = true;
  if (nouveau) OnUpdate(this, -1);
  std::memcpy(GetBuffer(), saisie.data(), saisie.size());
  EControl::SetOrigin(this, GetBuffer());
  UpdateControls();
  m_garderTravail = false;
  SetModified(true);
  return false;
}
