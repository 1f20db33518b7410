#pragma once
// Reopening the last validated inventory of a depot: each article and
// depot of its lines must have an inventory before it to fall back on;
// then, once the user confirms, the inventory is reopened and the
// articles, the rotating-inventory records and the depots recomputed, all
// in one transaction. User-interface thread.
#include "business/company/IAlgoModif.h"

class CPiece;
class QWidget;

class CParamDevaliderInventaire : public IParamAlgoModif {
 public:
  // `inventaire` stands on the inventory's header record.
  CParamDevaliderInventaire(CPiece* inventaire, QWidget* parent = nullptr) : m_inventaire(inventaire), m_parent(parent) {}
  CPiece* GetInventaire() const { return m_inventaire; }
  QWidget* GetParent() const { return m_parent; }

 private:
  CPiece* m_inventaire;
  QWidget* m_parent;
};

class CAlgoDevaliderInventaire : public IAlgoModif {
 public:
  void SetParam(IParamAlgoModif* param) override { m_param = dynamic_cast<CParamDevaliderInventaire*>(param); }
  // 0 when the inventory was reopened and its figures recomputed; -1 when
  // it was refused (articles without an earlier inventory, listed to the
  // user and in the event log), cancelled, or could not be written
  // (nothing changed then; the failure is logged).
  int Execute() override;

 private:
  CParamDevaliderInventaire* m_param = nullptr;
};
