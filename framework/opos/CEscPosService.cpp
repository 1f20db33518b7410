#include "framework/opos/CEscPosService.h"

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"

namespace {

// The narrowest and widest lines a receipt printer has, in dots.
constexpr uint32_t kMinLineDots = 64;
constexpr uint32_t kMaxLineDots = 2048;

}  // namespace

template <>
const char* TEscPosService<IOPOSPOSPrinter>::SettingsClass() {
  return "POSPrinter";
}
template <>
const char* TEscPosService<IOPOSCashDrawer>::SettingsClass() {
  return "CashDrawer";
}

template <>
const char* TEscPosService<IOPOSLineDisplay>::SettingsClass() {
  return "LineDisplay";
}

template <class Interface>
int32_t TEscPosService<Interface>::Result(int32_t code, int32_t extended) {
  m_resultCode = code;
  m_resultCodeExtended = extended;
  return code;
}

template <class Interface>
int32_t TEscPosService<Interface>::CheckEnabled() {
  if (!m_open) return OPOS_E_CLOSED;
  if (!m_claimed) return OPOS_E_NOTCLAIMED;
  if (!m_enabled) return OPOS_E_DISABLED;
  return OPOS_SUCCESS;
}

template <class Interface>
int32_t TEscPosService<Interface>::Open(const Chaine& deviceName) {
  if (m_open) return Result(OPOS_E_ILLEGAL);
  // A name is one key of the settings, never a path to another.
  if (deviceName.IsEmpty() || deviceName.Find("\\") >= 0 || deviceName.Find("/") >= 0)
    return Result(OPOS_E_NOEXIST);
  const ERegKey key(Chaine("Software\\OPOS\\") + SettingsClass() + "\\" + deviceName, EREG_ROOT_MACHINE);
  const ERegValue connection = key["Connexion"];
  if (!connection.Exist()) return Result(OPOS_E_NOEXIST);
  m_channel = OpenOposChannel(connection.Get(Chaine()));
  if (!m_channel) return Result(OPOS_E_NOSERVICE);
  m_lineDots = static_cast<int32_t>(std::min(kMaxLineDots, std::max(kMinLineDots, key["Largeur"].Get(576u))));
  m_open = true;
  return Result(OPOS_SUCCESS);
}

template <class Interface>
int32_t TEscPosService<Interface>::ClaimDevice(int32_t) {
  if (!m_open) return Result(OPOS_E_CLOSED);
  if (m_claimed) return Result(OPOS_SUCCESS);
  if (!m_channel->Connect()) return Result(OPOS_E_NOHARDWARE);
  m_claimed = true;
  return Result(OPOS_SUCCESS);
}

template <class Interface>
void TEscPosService<Interface>::SetDeviceEnabled(bool enabled) {
  if (!m_open) {
    Result(OPOS_E_CLOSED);
  } else if (!m_claimed) {
    Result(OPOS_E_NOTCLAIMED);
  } else {
    m_enabled = enabled;
    Result(OPOS_SUCCESS);
  }
}

template <class Interface>
int32_t TEscPosService<Interface>::ReleaseDevice() {
  if (!m_open) return Result(OPOS_E_CLOSED);
  if (!m_claimed) return Result(OPOS_E_ILLEGAL);
  m_enabled = false;
  m_claimed = false;
  m_channel->Disconnect();
  return Result(OPOS_SUCCESS);
}

template <class Interface>
int32_t TEscPosService<Interface>::Close() {
  if (!m_open) return Result(OPOS_E_CLOSED);
  if (m_claimed) ReleaseDevice();
  m_channel.reset();
  m_open = false;
  Forget();
  return Result(OPOS_SUCCESS);
}

template <class Interface>
int32_t TEscPosService<Interface>::CheckHealth(int32_t level) {
  const int32_t state = CheckEnabled();
  if (state != OPOS_SUCCESS) return Result(state);
  switch (level) {
    case OPOS_CH_INTERNAL:
      m_healthText = "Contrôle interne : réussi";
      return Result(OPOS_SUCCESS);
    case OPOS_CH_EXTERNAL: {
      const std::string job = HealthJob();
      const bool reached = job.empty() ? m_channel->Connect() : m_channel->Send(job);
      m_healthText = reached ? "Contrôle externe : réussi" : "Contrôle externe : le périphérique ne répond pas";
      return Result(reached ? OPOS_SUCCESS : OPOS_E_FAILURE);
    }
    default:
      // No dialog of our own: the interactive check is not offered.
      m_healthText = "Contrôle interactif : non disponible";
      return Result(OPOS_E_ILLEGAL);
  }
}

template class TEscPosService<IOPOSPOSPrinter>;
template class TEscPosService<IOPOSCashDrawer>;
template class TEscPosService<IOPOSLineDisplay>;

std::string CEscPosPrinter::JobStart() {
  // Initialise, then code page 858 (ESC t 19), the one the text arrives in.
  return std::string("\x1B@\x1Bt\x13", 5);
}

void CEscPosPrinter::SetMapMode(int32_t mode) {
  if (mode < PTR_MM_DOTS || mode > PTR_MM_METRIC) {
    Result(OPOS_E_ILLEGAL);
    return;
  }
  m_mapMode = mode;
  Result(OPOS_SUCCESS);
}

void CEscPosPrinter::SetCharacterSet(int32_t characterSet) {
  // The text is sent as it comes: it must already be in page 858.
  Result(characterSet == 858 ? OPOS_SUCCESS : OPOS_E_ILLEGAL);
}

int32_t CEscPosPrinter::PrintNormal(int32_t station, const Chaine& data) {
  const int32_t state = CheckEnabled();
  if (state != OPOS_SUCCESS) return Result(state);
  if (station != PTR_S_RECEIPT) return Result(OPOS_E_ILLEGAL);
  EscPosTranslator translator(m_mapMode);
  const std::string job = JobStart() + translator.Translate(data, m_bitmaps);
  return Result(m_channel->Send(job) ? OPOS_SUCCESS : OPOS_E_FAILURE);
}

int32_t CEscPosPrinter::RotatePrint(int32_t station, int32_t rotation) {
  const int32_t state = CheckEnabled();
  if (state != OPOS_SUCCESS) return Result(state);
  return Result(station == PTR_S_RECEIPT && rotation == PTR_RP_NORMAL ? OPOS_SUCCESS : OPOS_E_ILLEGAL);
}

int32_t CEscPosPrinter::SetBitmap(int32_t bitmapNumber, int32_t station, const Chaine& fileName, int32_t width,
                                  int32_t alignment) {
  const int32_t state = CheckEnabled();
  if (state != OPOS_SUCCESS) return Result(state);
  if (station != PTR_S_RECEIPT || bitmapNumber < 1 || bitmapNumber > EscPosTranslator::kMaxBitmaps)
    return Result(OPOS_E_ILLEGAL);
  SEscPosBitmap& slot = m_bitmaps[static_cast<size_t>(bitmapNumber - 1)];
  if (fileName.IsEmpty()) {
    slot = SEscPosBitmap();
    return Result(OPOS_SUCCESS);
  }
  const int32_t widthDots = width == PTR_BM_ASIS ? PTR_BM_ASIS : EscPosTranslator::ToDots(width, m_mapMode);
  SEscPosBitmap bitmap;
  int32_t extended = 0;
  const int32_t code = LoadEscPosBitmap(fileName, widthDots, m_lineDots, bitmap, extended);
  if (code != OPOS_SUCCESS) return Result(code, extended);
  if (alignment == PTR_BM_CENTER) {
    bitmap.alignment = 1;
  } else if (alignment == PTR_BM_RIGHT) {
    bitmap.alignment = 2;
  } else if (alignment >= 0) {
    bitmap.leftDots = std::min(EscPosTranslator::ToDots(alignment, m_mapMode), m_lineDots - bitmap.widthDots);
  } else if (alignment != PTR_BM_LEFT) {
    return Result(OPOS_E_ILLEGAL);
  }
  slot = std::move(bitmap);
  return Result(OPOS_SUCCESS);
}

std::string CEscPosPrinter::HealthJob() {
  return JobStart() + "Test de l'imprimante\n\n\n" + std::string("\x1DV\x41\x00", 4);
}

void CEscPosPrinter::Forget() {
  // The printer's memory goes with the device.
  m_bitmaps = EscPosTranslator::Bitmaps();
}

int32_t CEscPosCashDrawer::OpenDrawer() {
  const int32_t state = CheckEnabled();
  if (state != OPOS_SUCCESS) return Result(state);
  return Result(m_channel->Send(KickCommand()) ? OPOS_SUCCESS : OPOS_E_FAILURE);
}

std::string CEscPosCashDrawer::KickCommand() {
  // ESC p 0: pin 2, 50 ms on, 500 ms off.
  return std::string("\x1Bp\x00\x19\xFA", 5);
}

std::string CEscPosLineDisplay::ClearCommand() { return std::string("\x0C", 1); }

int32_t CEscPosLineDisplay::ClearText() {
  const int32_t state = CheckEnabled();
  if (state != OPOS_SUCCESS) return Result(state);
  return Result(m_channel->Send(ClearCommand()) ? OPOS_SUCCESS : OPOS_E_FAILURE);
}

int32_t CEscPosLineDisplay::DisplayText(const Chaine& data, int32_t) {
  const int32_t state = CheckEnabled();
  if (state != OPOS_SUCCESS) return Result(state);
  if (data.IsEmpty()) return Result(OPOS_SUCCESS);
  const std::string text(static_cast<const char*>(data), static_cast<size_t>(data.GetLength()));
  return Result(m_channel->Send(text) ? OPOS_SUCCESS : OPOS_E_FAILURE);
}
