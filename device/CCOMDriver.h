#pragma once
// CCOMDriver: a serial driver file, the ini-style description of one device
// model: [GENERAL] (name, device type, version), [CONNEXION] (line
// settings), [TIMEOUT] (the payment terminal's waits, in milliseconds) and
// [CODES] (the bytes of each named command). Driver files decide what the
// devices send, a payment terminal's included, so they are read only by a
// bare file name from a system folder that only root can write, and from
// the drivers that come with the program (its folder "Drivers", as trusted
// as the program itself); one of the system folder wins over one of the
// program's of the same name.
#include <cstdint>
#include <memory>
#include <vector>
#include "base/FDictionnary.h"
#include "device/CDeviceInifile.h"
#include "device/ports/SCOMCommand.h"

class CCOMDriver : public CDeviceInifile {
 public:
  CCOMDriver();

  // Opens the driver named `fileName` (the device's "Driver" variable) in
  // the drivers folder, its case ignored. A name holding "/" or "..", or
  // naming no regular file there, does not open; nor does any file when the
  // folder may be written by another user than root.
  bool OpenDriver(const Chaine& fileName);

  Chaine GetName() const;
  int64_t GetType() const;
  unsigned long GetVersion() const override;
  bool IsHexadecimalDisplay() const;
  int GetRegisterReturn() const;
  int GetSpeed() const;
  int GetBits() const;
  int GetParity() const;
  int GetBitStop() const;
  int GetHandshaking() const;
  int GetTimeoutPh1Ack() const;
  int GetTimeoutPh1AckBuffer() const;
  int GetTimeoutPh2Stx() const;
  int GetTimeoutPh2Data() const;
  int GetTimeoutPh2Lrc() const;
  int GetTimeoutPh2VidBuffer() const;
  int GetTimeoutPh2AttenteUtil() const;

  void SetName(const Chaine& name);
  void SetHexadecimalDisplay(bool hexadecimal);
  void SetSpeed(int value);
  void SetBits(int value);
  void SetParity(int value);
  void SetBitStop(int value);
  void SetHandshaking(int value);
  void SetType(int64_t type);
  void SetVersion();
  void ClearCodes();
  void SetCode(const Chaine& name, const Chaine& value);

  // Every command of [CODES], in file order, a later line replacing an
  // earlier one of the same name (without case).
  FDictionnaryNoCase<SCOMCommand> ReadCodes() const;

  // The drivers folder: "/etc/<society>/<program>/Drivers/V2" unless set.
  // The driver editor writes there.
  static Chaine GetDriversFolder();
  // The drivers that come with the program: "Drivers" beside it.
  static Chaine GetShippedDriversFolder();
  // Where driver files are read from, in this order: the drivers folder,
  // then, unless the drivers folder was set, the program's drivers.
  static std::vector<Chaine> GetDriverFolders();
  // Replaces the folder (empty: back to the system's); a folder set so is
  // trusted as it is.
  static void SetDriversFolder(const Chaine& folder);
  // Whether driver files may be taken from `folder`: the drivers folder was
  // set, the folder is the program's drivers, or it is root's alone (owned
  // by root, written by no one else).
  static bool IsTrustedFolder(const Chaine& folder);

  // Values of a line of [CODES]: bytes and status fields. Longer byte
  // lists are cut at this bound.
  static constexpr int kMaxCommandBytes = 4096;
  // Reads one [CODES] value; `wrapped` tells that a byte was above 255.
  static SCOMCommand ParseCode(const Chaine& value, bool* wrapped);

 protected:
  std::unique_ptr<CMigrationBase> GetMigration() const override;
  bool IsValid() const override;

 private:
  int Connexion(const char* key) const;
  int Timeout(const char* key, int def) const;
  void SetInt(const char* section, const char* key, int64_t value);
};

// The codes of the older files' display names of [CONNEXION] (Windows-1252
// text compared byte for byte), -1 for any other text.
int ParityFromName(const Chaine& text);
int BitStopFromName(const Chaine& text);
int HandshakingFromName(const Chaine& text);
