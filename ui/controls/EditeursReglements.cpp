#include "ui/controls/EditeursReglements.h"

#include <QAbstractItemView>

#include "base/Chaine.h"
#include "business/parties/MandatSepa.h"
#include "dict/Devises.h"
#include "dict/ModeRegl.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/qt/QtText.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDepart.h"
#include "ui/controls/GEditCombo.h"

namespace editeurs_reglements {

namespace {

EControl* EditeurTableReglements(int id, QWidget* parent, const DFieldLayout& champ, uint32_t table,
                                 uint32_t code) {
  auto* combo = new GEditCombo(id, parent);
  combo->Bind(FieldDesc(champ));
  if (combo->Init(table, 0, 1, code)) return combo;
  delete combo;
  return nullptr;
}

}  // namespace

EControl* DateReglement(int id, QWidget* parent, const DFieldLayout& champ) {
  auto* date = new CDateCellule(id, parent);
  date->Bind(FieldDesc(champ));
  date->SetLargeurCalendrier(200);
  return date;
}

EControl* ModeReglement(int id, QWidget* parent, const DFieldLayout& champ) {
  return EditeurTableReglements(id, parent, champ, dict::ModeRegl::kTableId, dict::ModeRegl::Code.id);
}

EControl* Devise(int id, QWidget* parent, const DFieldLayout& champ) {
  return EditeurTableReglements(id, parent, champ, dict::Devises::kTableId, dict::Devises::Code.id);
}

EControl* SequenceMandat(int id, QWidget* parent, const DFieldLayout& champ, bool avecVide) {
  auto* liste = new EComboDepart(id, parent);
  liste->SetItemsHaveData(true);
  if (avecVide) liste->addItem(QString(), 0);
  for (int s = 1; s <= mandat::kDerniereSequence; ++s) liste->addItem(ToQString(Chaine(mandat::kSequences[s])), s);
  liste->Bind(FieldDesc(champ));
  liste->view()->setMinimumWidth(200);
  return liste;
}

}  // namespace editeurs_reglements
