// Tells what the device library makes of a device key in its string form
// (the type in signed decimal, "#", the configured name), as the register's
// settings store it: the class and driver kind of the type, and the class
// that the device factory builds for it.
//
//   devicectl <key>
//
// The device is built, but neither opened nor cached: nothing is sent to it.
#include <cxxabi.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "device/CDevice.h"
#include "device/CDeviceFactory.h"
#include "device/DeviceKey.h"
#include "device/config/CDevicesConfiguration.h"
#include "framework/qt/QtText.h"

namespace {

// The command line is UTF-8, the library's texts Windows-1252.
Chaine FromArgument(const char* text) { return FromQString(QString::fromUtf8(text)); }

void Write(std::FILE* out, const Chaine& text) { std::fputs(ToQString(text).toUtf8().constData(), out); }

void PrintLine(const char* label, const Chaine& value) { Write(stdout, Chaine(label) + " : " + value + "\n"); }

Chaine ClassNameOf(const CDevice& device) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(device).name(), nullptr, nullptr, &status);
  const Chaine result = status == 0 && name ? Chaine(name) : Chaine(typeid(device).name());
  std::free(name);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <type>#<nom>\n", argv[0]);
    return 2;
  }
  const Chaine text = FromArgument(argv[1]);
  const DeviceKey key = DeviceKey::FromString(text);
  if (!key.IsUsable()) {
    Chaine error;
    error.Format("%s : « %s » n'est pas une clé de périphérique : un type non nul, « # », puis un nom.\n",
                 FromArgument(argv[0]), text);
    Write(stderr, error);
    return 1;
  }
  Chaine type;
  type.Format("%" PRId64 " (0x%016" PRIX64 ")", key.deviceType, static_cast<uint64_t>(key.deviceType));
  PrintLine("Type", type);
  PrintLine("Nom", key.deviceName);
  const Chaine className = CDevicesConfiguration::GetDeviceClassName(key.deviceType);
  const Chaine kindName = CDevicesConfiguration::GetDeviceTypeName(key.deviceType);
  PrintLine("Classe", className.IsEmpty() ? Chaine("(inconnue)") : className);
  PrintLine("Pilote", kindName.IsEmpty() ? Chaine("(inconnu)") : kindName);

  // An empty name builds the device without opening or caching it.
  CDeviceFactory* factory = CDeviceFactory::GetFactory().Get();
  CDevice* device = factory->GetDevice(key.deviceType, Chaine(), false, false, true, nullptr, false);
  PrintLine("Construit", device ? ClassNameOf(*device) : Chaine("aucune classe pour ce type"));
  delete device;
  return 0;
}
