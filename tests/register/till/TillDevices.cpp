#include "tests/register/till/TillDevices.h"

#include <fstream>
#include <sstream>

#include <unistd.h>

#include "base/ELoc.h"

TillDeviceCounters g_till;

namespace {

template <class T>
CDevice* Build(const Chaine& name) {
  return new T(name);
}

// Reaches the factory's class table, which only its subclasses may fill.
struct FactoryAccess : CDeviceFactory {
  static void Add(int64_t type, DeviceBuilder builder) {
    CDeviceFactory* factory = GetFactory().Get();
    (factory->*&FactoryAccess::AddDeviceClass)(type, builder);
  }
  static void RegisterAll() {
    Add(kEssaiPrinter, &Build<TillPrinter>);
    Add(kEssaiDrawer, &Build<TillDrawer>);
    Add(kEssaiDisplay, &Build<TillDisplay>);
    Add(kEssaiScanner, &Build<TillScanner>);
    Add(kEssaiReader, &Build<TillReader>);
  }
};

}  // namespace

void RegisterTillDevices() {
  static const bool registered = (FactoryAccess::RegisterAll(), true);
  (void)registered;
  CDeviceFactory::GetFactory().Get()->Clean();
  g_till = TillDeviceCounters();
}

std::string KeyText(int64_t type, const std::string& name) { return std::to_string(type) + "#" + name; }

TillSettingsFile::TillSettingsFile(const std::string& content) {
  ELoc::Instance().SetLanguage(0x040C);  // the truth words of French
  static int serial = 0;
  folder = std::filesystem::temp_directory_path() /
           ("tralon-till-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
  std::filesystem::create_directories(folder);
  path = folder / "Prefs001.ini";
  Rewrite(content);
}

TillSettingsFile::~TillSettingsFile() {
  settings.Close();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

void TillSettingsFile::Rewrite(const std::string& content) {
  settings.Close();
  std::ofstream(path, std::ios::binary) << content;
  settings.Open(path.string().c_str());
}

std::string TillSettingsFile::Read() const {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
