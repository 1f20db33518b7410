#include "framework/opos/OposServices.h"

#include <map>

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"

std::vector<std::pair<Chaine, Chaine>> ReadOposServiceDevices(const Chaine& category) {
  std::vector<std::pair<Chaine, Chaine>> devices;
  if (category.IsEmpty() || category.Find("\\") >= 0 || category.Find("/") >= 0) return devices;
  const ERegKey key(Chaine("Software\\OLEforRetail\\ServiceOPOS\\") + category, EREG_ROOT_MACHINE);
  std::map<std::string, Chaine> found;
  std::map<std::string, Chaine> described;
  for (const Chaine& sub : key.GetSubKeys()) {
    if (found.size() >= kMaxOposServices) break;
    const Chaine description = key.SubKey(sub)["Description"].Get(Chaine());
    described[sub.GetString()] = description;
    found[sub.GetString()] = description;
  }
  for (const Chaine& name : key.GetValueNames()) {
    if (found.size() >= kMaxOposServices) break;
    const auto device = described.find(key[name].Get(Chaine()).GetString());
    if (device != described.end()) found[name.GetString()] = device->second;
  }
  for (const auto& [name, description] : found) devices.emplace_back(Chaine(name.c_str()), description);
  return devices;
}
