// Serial driver files: the input is the file; it is opened from a drivers
// folder of the process's own, every accessor is read and [CODES] is parsed;
// the input as a text is also read as one [CODES] value and as the older
// files' display names.
#include <string>

#include "device/CCOMDriver.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = InputFile(data, size, "pilote.ini");
  CCOMDriver::SetDriversFolder(Chaine(path.substr(0, path.rfind('/')).c_str()));
  CCOMDriver driver;
  if (driver.OpenDriver("PILOTE.INI")) {
    driver.GetName();
    driver.GetType();
    driver.GetVersion();
    driver.IsHexadecimalDisplay();
    driver.GetRegisterReturn();
    driver.GetSpeed();
    driver.GetBits();
    driver.GetParity();
    driver.GetBitStop();
    driver.GetHandshaking();
    driver.GetTimeoutPh1Ack();
    driver.GetTimeoutPh2AttenteUtil();
    FDictionnaryNoCase<SCOMCommand> codes = driver.ReadCodes();
    for (int i = 0; i < codes.GetSize(); ++i)
      if (codes[i].value.bytes.GetSize() > CCOMDriver::kMaxCommandBytes) __builtin_trap();
  }
  const Chaine text = InputText(data, size);
  bool wrapped = false;
  CCOMDriver::ParseCode(text, &wrapped);
  ParityFromName(text);
  BitStopFromName(text);
  HandshakingFromName(text);
  return 0;
}
