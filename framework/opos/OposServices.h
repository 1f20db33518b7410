#pragma once
// The OPOS devices that service objects registered on the workstation, as
// the machine's settings file keeps them (written by the administrator or
// the installer of a service object), under
// "Software\OLEforRetail\ServiceOPOS\<category>": each sub-key of a
// category is a device, its value "Description" the device's description;
// each value of the category whose text names one of its sub-keys is a
// logical name standing for that device.
#include <string>
#include <utility>
#include <vector>

#include "base/Chaine.h"

// The devices of `category` ("POSPrinter", "CashDrawer"...) and the logical
// names, each with the description of its device, in byte order of the
// names; a value naming no sub-key is left out. Empty for a category that
// is not one key name, or that holds nothing. At most kMaxOposServices
// names.
std::vector<std::pair<Chaine, Chaine>> ReadOposServiceDevices(const Chaine& category);
constexpr size_t kMaxOposServices = 1000;
