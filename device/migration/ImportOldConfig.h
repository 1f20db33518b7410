#pragma once
// ImportOldConfig: carries the serial peripherals of the previous
// generation of the register over to "device.xml" and to the drivers
// folder. The older version kept its devices in "Drivers.ini" (section
// "Devices", one line per device: its port's name, then "#"-separated an
// unused field, its driver file and its device code) beside its driver
// files, whose [CONNEXION] held the port's settings as display texts.
//
// Update imports the list once per installation: the value "v12.1" of the
// key "Migration" in the machine's settings marks it done, and is written
// only once "device.xml" holds the import, so that an import cut short
// (a crash, a power cut) is done again at the next start. The older
// devices are merged into the store: a device it holds already keeps its
// variables, a port's setting it holds already stays. DriversUpdate copies
// to the drivers folder the imported driver files it lacks and converts
// each copy to the current layout; a file already there is never touched.
//
// "Drivers.ini" and the older driver files are outside input: read under
// the bounds below, their names taken as bare file names only. No file is
// ever written over: the copies are made whole under a name that is free.
// Nothing is shown to the user. User-interface thread, at start-up.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Chaine.h"

class CDevicesConfiguration;

class ImportOldConfig {
 public:
  // The most devices read from the older list.
  static constexpr int kMaxDevices = 256;
  // The longest device name taken.
  static constexpr int kMaxNameLength = 255;
  // The most entries of a folder looked at.
  static constexpr int kMaxFolderFiles = 10000;

  // Imports the older list into `store`, or, without one, into
  // "device.xml" read as it is. True when devices were added and the store
  // saved; false when the marker is set already, when there is no older
  // list or it adds nothing (the marker is then set), or when the store
  // could not be read or saved (the marker is not set).
  static bool Update(CDevicesConfiguration* store);
  // Copies and converts the imported driver files that the drivers folder
  // lacks; always false.
  static bool DriversUpdate();

  // Where the older version kept "Drivers.ini" and its driver files: the
  // program's special folder 3, else the text "Dossier" of the key
  // "Migration" of the machine's settings (written by the administrator or
  // the installer), then "Drivers"; empty when neither names a folder.
  static Chaine GetOlderDriversFolder();
  // Where Update puts the imported driver files: the folder above the
  // drivers folder.
  static Chaine GetImportFolder();

  // One line of the older list, as read.
  struct SOlderDevice {
    Chaine name;    // the port's name, "COM1" to "COM4" made the serial line
    Chaine driver;  // the driver file's name; empty when it was no bare name
    int64_t type = 0;
  };
  // The devices of the text of "Drivers.ini", in file order; lines with no
  // name, a name too long or an unknown device code are left out.
  static std::vector<SOlderDevice> ReadDeviceList(const std::string& text);
  // The port's settings of an older driver file's text, as "Ports COM"
  // keeps them: the speed and data bits as written, the parity, stop bits
  // and flow control as codes (-1 for a text that is none).
  struct SOlderPort {
    Chaine speed;
    Chaine bits;
    int parity = -1;
    int stopBit = -1;
    int handShake = -1;
  };
  static SOlderPort ReadOlderPort(const std::string& text);

  // Called once the import is saved, before the marker is written; null:
  // none. For the tests of a start cut short there.
  static void SetSavedHook(void (*hook)());
};
