#pragma once
// Our service objects: an ESC/POS receipt printer, the cash drawer that
// such a printer drives and a customer display of the ESC/POS command set,
// each reached through a channel (OposChannel.h).
//
// A logical device is declared in the settings store, on the machine's
// root, under "Software\OPOS\POSPrinter\<name>",
// "Software\OPOS\CashDrawer\<name>" or
// "Software\OPOS\LineDisplay\<name>": "Connexion" is the channel's
// connection text; "Largeur" the printer's line width in dots (576, an
// 80 mm paper, unless told). Open of a name that is not declared answers
// OPOS_E_NOEXIST, of one whose connection is not valid OPOS_E_NOSERVICE;
// ClaimDevice answers OPOS_E_NOHARDWARE when the device cannot be reached.
// Neither offers events.
#include <memory>

#include "framework/opos/EscPosTranslator.h"
#include "framework/opos/OposChannel.h"
#include "framework/opos/OposControls.h"

// The state and common members of our service objects.
template <class Interface>
class TEscPosService : public Interface {
 public:
  int32_t Open(const Chaine& deviceName) override;
  int32_t ClaimDevice(int32_t timeoutMs) override;
  void SetDeviceEnabled(bool enabled) override;
  int32_t GetResultCode() override { return m_resultCode; }
  int32_t GetResultCodeExtended() override { return m_resultCodeExtended; }
  int32_t ReleaseDevice() override;
  int32_t Close() override;
  int32_t CheckHealth(int32_t level) override;
  Chaine GetCheckHealthText() override { return m_healthText; }
  int32_t GetServiceObjectVersion() override { return kVersion; }
  IOposConnectionPoint* FindConnectionPoint() override { return nullptr; }

  // UnifiedPOS 1.14.
  static constexpr int32_t kVersion = 1014000;
  // Settings key of the class ("POSPrinter", "CashDrawer").
  static const char* SettingsClass();

 protected:
  // The result of a call, kept in ResultCode.
  int32_t Result(int32_t code, int32_t extended = 0);
  // OPOS_SUCCESS when output may be sent, else the code that refuses it.
  int32_t CheckEnabled();
  // The bytes of a job that tests the device.
  virtual std::string HealthJob() = 0;
  // What a Close forgets besides the state.
  virtual void Forget() {}

  std::unique_ptr<IOposChannel> m_channel;
  int32_t m_lineDots = 576;

 private:
  bool m_open = false;
  bool m_claimed = false;
  bool m_enabled = false;
  int32_t m_resultCode = OPOS_SUCCESS;
  int32_t m_resultCodeExtended = 0;
  Chaine m_healthText;
};

class CEscPosPrinter : public TEscPosService<IOPOSPOSPrinter> {
 public:
  void SetAsyncMode(bool) override { Result(OPOS_SUCCESS); }
  void SetMapMode(int32_t mode) override;
  void SetCharacterSet(int32_t characterSet) override;
  bool GetCapRecPresent() override { return true; }
  bool GetCapJrnPresent() override { return false; }
  bool GetCapSlpPresent() override { return false; }
  bool GetCapRecBold() override { return true; }
  bool GetCapRecDhigh() override { return true; }
  bool GetCapRecDwide() override { return true; }
  bool GetCapRecDwideDhigh() override { return true; }
  bool GetCapRecItalic() override { return false; }
  bool GetCapRecUnderline() override { return true; }
  bool GetCapRecBarCode() override { return true; }
  bool GetCapRecBitmap() override { return true; }
  bool GetCapRecLeft90() override { return false; }
  int32_t GetCapRecColor() override { return 1; }  // primary colour only
  bool GetCapJrnBold() override { return false; }
  bool GetCapJrnDhigh() override { return false; }
  bool GetCapJrnDwide() override { return false; }
  bool GetCapJrnDwideDhigh() override { return false; }
  bool GetCapJrnItalic() override { return false; }
  bool GetCapJrnUnderline() override { return false; }
  int32_t GetCapJrnColor() override { return 0; }
  bool GetCapSlpBold() override { return false; }
  bool GetCapSlpDhigh() override { return false; }
  bool GetCapSlpDwide() override { return false; }
  bool GetCapSlpDwideDhigh() override { return false; }
  bool GetCapSlpItalic() override { return false; }
  bool GetCapSlpUnderline() override { return false; }
  bool GetCapSlpBarCode() override { return false; }
  bool GetCapSlpBitmap() override { return false; }
  bool GetCapSlpLeft90() override { return false; }
  int32_t GetCapSlpColor() override { return 0; }
  // The receipt station alone; each call is one job: initialise, select
  // code page 858, the translated data.
  int32_t PrintNormal(int32_t station, const Chaine& data) override;
  // Normal printing alone.
  int32_t RotatePrint(int32_t station, int32_t rotation) override;
  int32_t SetBitmap(int32_t bitmapNumber, int32_t station, const Chaine& fileName, int32_t width,
                    int32_t alignment) override;
  // No slip station.
  int32_t BeginInsertion(int32_t) override { return Result(OPOS_E_ILLEGAL); }
  int32_t EndInsertion() override { return Result(OPOS_E_ILLEGAL); }
  int32_t BeginRemoval(int32_t) override { return Result(OPOS_E_ILLEGAL); }
  int32_t EndRemoval() override { return Result(OPOS_E_ILLEGAL); }

  // The first bytes of every job.
  static std::string JobStart();

 protected:
  std::string HealthJob() override;
  void Forget() override;

 private:
  int32_t m_mapMode = PTR_MM_DOTS;
  EscPosTranslator::Bitmaps m_bitmaps;
};

class CEscPosCashDrawer : public TEscPosService<IOPOSCashDrawer> {
 public:
  // The printer's drawer kick: a pulse on pin 2.
  int32_t OpenDrawer() override;
  static std::string KickCommand();

 protected:
  std::string HealthJob() override { return std::string(); }
};

class CEscPosLineDisplay : public TEscPosService<IOPOSLineDisplay> {
 public:
  // The text is sent as it comes, in the display's own code page.
  void SetCharacterSet(int32_t) override { Result(OPOS_SUCCESS); }
  // Clears the screen (CLR) and brings the cursor home.
  int32_t ClearText() override;
  // One write of the text, its line ends as given.
  int32_t DisplayText(const Chaine& data, int32_t attribute) override;
  static std::string ClearCommand();

 protected:
  std::string HealthJob() override { return ClearCommand() + "Test de l'afficheur"; }
};
