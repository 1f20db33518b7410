#include "ui/controls/gammes/GammeLevels.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "business/catalogue/CGamme.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"

int AddGammeLevel(EDataExplorerLevels& levels, const Chaine& tableName, int axis, const char* valueFormat) {
  Chaine value, display;
  value.Format(valueFormat, axis);
  display.Format("%s>Gamme%d.Libelle", tableName.GetString(), axis);
  return levels.AddLevel(CGamme1::GetLibelleGamme(axis), value, display,
                         std::make_shared<EDataExplorerLevels::LevelUI>(QIcon(), true), false);
}

std::vector<int> GammeAxisOrder(const Chaine& order, int count) {
  std::vector<int> axes;
  const PTableau<Chaine> items = order.Split(";");
  for (int i = 0; i < items.GetSize() && static_cast<int>(axes.size()) < count; ++i) {
    const int axis = items[i].ToInt();
    if (axis >= 1 && axis <= count && std::find(axes.begin(), axes.end(), axis) == axes.end()) axes.push_back(axis);
  }
  for (int axis = 1; axis <= count; ++axis)
    if (std::find(axes.begin(), axes.end(), axis) == axes.end()) axes.push_back(axis);
  return axes;
}

int GammeAxisCount() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return 0;
  int16_t count = 0;
  std::memcpy(&count, societe + dict::Societe::NbGammes.offset, sizeof count);
  return std::clamp<int>(count, 0, 3);
}
