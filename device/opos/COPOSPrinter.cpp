#include "device/opos/COPOSPrinter.h"

#include <QDir>
#include <memory>

#include "data/EAppServices.h"
#include "device/CDeviceReportList.h"
#include "device/DeviceResources.h"
#include "device/config/CDevicesConfiguration.h"
#include "device/opos/OposPortChannel.h"
#include "framework/qt/QtText.h"

namespace {

// Command names (string ids).
enum : unsigned {
  kPolice1 = 8889, kPolice2 = 8890, kNormal = 8891, kGras = 8892, kNonGras = 8893, kCoupure = 8894,
  kAvancePapier = 8895, kRetourPapier = 8896, kSouligne = 8897, kNonSouligne = 8898, kCouleur1 = 8899,
  kCouleur2 = 8900, kVideoInverse = 8901, kOmbre = 8902, kTailleNormale = 8903, kDoubleLargeur = 8904,
  kDoubleHauteur = 8905, kDoubleLargeurHauteur = 8906, kZoomHorizontal = 8907, kZoomVertical = 8908,
  kIndice = 8909, kExposant = 8910, kCentre = 8911, kDroite = 8912, kGauche = 8913, kLogo = 8914,
  kDebutCode39 = 8915, kFinCode39 = 8916, kItalique = 8917, kNonItalique = 8918, kNonIndice = 8919,
  kNonExposant = 8920, kNonVideoInverse = 8921, kRotation90Gauche = 8936,
};
// Messages.
enum : unsigned { kLogoTooBig = 8887, kLogoBadFormat = 8888, kInsertSlip = 8933, kRemoveSlip = 8934,
                  kLogoRefused = 8992 };

// What follows "ESC|" for a command; "%s" takes the command's argument.
struct SEscape {
  unsigned id;
  const char* sequence;
};
constexpr SEscape kEscapes[] = {
    {kPolice1, "0fT"},      {kPolice2, "1fT"},       {kGras, "bC"},          {kNonGras, "!bC"},
    {kNormal, "N"},         {kCoupure, "93P"},       {kAvancePapier, "%slF"}, {kRetourPapier, "%srF"},
    {kSouligne, "uC"},      {kNonSouligne, "0uC"},   {kItalique, "iC"},      {kNonItalique, "!iC"},
    {kCouleur1, "1rC"},     {kCouleur2, "2rC"},      {kVideoInverse, "rvC"}, {kNonVideoInverse, "!rvC"},
    {kOmbre, "%ssC"},       {kTailleNormale, "1C"},  {kDoubleLargeur, "2C"}, {kDoubleHauteur, "3C"},
    {kDoubleLargeurHauteur, "4C"}, {kZoomHorizontal, "%shC"}, {kZoomVertical, "%svC"}, {kIndice, "tbC"},
    {kNonIndice, "!tbC"},   {kExposant, "tpC"},      {kNonExposant, "!tpC"}, {kCentre, "cA"},
    {kDroite, "rA"},        {kGauche, "lA"},
};

// The bar code of a Code 39 span: symbology 108, 4 mm high and wide,
// centred, its text below.
constexpr const char* kCode39Start = "s108h400w400a-2t-13d";

bool Is(const Chaine& name, unsigned id) { return name.EqualsNoCase(DeviceText(id)); }

bool IsAny(const Chaine& name, std::initializer_list<unsigned> ids) {
  for (unsigned id : ids)
    if (Is(name, id)) return true;
  return false;
}

PTableau<unsigned char> Bytes(const Chaine& text) {
  PTableau<unsigned char> bytes;
  bytes.SetSize(text.GetLength());
  for (int i = 0; i < text.GetLength(); ++i) bytes.ElementAt(i) = static_cast<unsigned char>(text[i]);
  return bytes;
}

Chaine Escape(const Chaine& sequence) { return Chaine("\x1B|") + sequence; }

}  // namespace

COPOSPrinter::COPOSPrinter(const Chaine& name) : TOPOSAdapter(EOposClass::POSPrinter, name) {
  MapEvent(OPOS_EVENT_STATUSUPDATE, 1, [](const std::vector<int32_t>&) {});
}

COPOSPrinter::~COPOSPrinter() = default;

int32_t COPOSPrinter::OposStation(int32_t station) {
  if (station == kStationJournal) return PTR_S_JOURNAL;
  if (station == kStationSlip) return PTR_S_SLIP;
  return PTR_S_RECEIPT;
}

int32_t COPOSPrinter::OposStationMask(int32_t mask) {
  return ((mask & 1) << 1) | ((mask & 2) >> 1) | (mask & 4);
}

bool COPOSPrinter::Open(CDevicesConfiguration* configuration) {
  InstallOposPortChannels();
  m_configuration = configuration;
  const bool opened = CreateAndOpen(GetDeviceName());
  m_configuration = nullptr;
  if (!opened) return false;
  m_control->SetMapMode(PTR_MM_METRIC);
  m_control->SetCharacterSet(858);
  return true;
}

void COPOSPrinter::BeforeClaim() {
  std::unique_ptr<CDevicesConfiguration> read;
  CDevicesConfiguration* configuration = m_configuration;
  if (!configuration) {
    read = std::make_unique<CDevicesConfiguration>();
    configuration = read.get();
  }
  if (configuration->isPrinterShared(this)) m_control->SetAsyncMode(true);
}

bool COPOSPrinter::HasReceiptStation() { return m_control && m_control->GetCapRecPresent(); }
bool COPOSPrinter::HasJournalStation() { return m_control && m_control->GetCapJrnPresent(); }
bool COPOSPrinter::HasSlipStation() { return m_control && m_control->GetCapSlpPresent(); }

bool COPOSPrinter::IsCommandSupported(const Chaine& command, int32_t station) {
  if (!m_control) return false;
  const Chaine name = command.BeforeFirst(";");
  const int32_t version = m_control->GetServiceObjectVersion();
  if (version < 1005000 && IsAny(name, {kIndice, kExposant})) return false;
  if (version < 1010000 && IsAny(name, {kGauche, kDebutCode39, kFinCode39, kNonGras, kNonItalique,
                                        kNonVideoInverse, kNonIndice, kNonExposant}))
    return false;
  if (version < 1011000 && Is(name, kRotation90Gauche)) return false;
  IOPOSPOSPrinter& c = *m_control;
  const bool receipt = station == kStationReceipt, journal = station == kStationJournal,
             slip = station == kStationSlip;
  if (!receipt && !journal && !slip) return true;
  if (IsAny(name, {kDebutCode39, kFinCode39}))
    return receipt ? c.GetCapRecBarCode() : journal || c.GetCapSlpBarCode();
  if (Is(name, kLogo)) return receipt ? c.GetCapRecBitmap() : journal || c.GetCapSlpBitmap();
  if (IsAny(name, {kGras, kNonGras}))
    return receipt ? c.GetCapRecBold() : journal ? c.GetCapJrnBold() : c.GetCapSlpBold();
  if (IsAny(name, {kCouleur1, kCouleur2}))
    return (receipt ? c.GetCapRecColor() : journal ? c.GetCapJrnColor() : c.GetCapSlpColor()) != 0;
  if (Is(name, kDoubleHauteur))
    return receipt ? c.GetCapRecDhigh() : journal ? c.GetCapJrnDhigh() : c.GetCapSlpDhigh();
  if (Is(name, kDoubleLargeur))
    return receipt ? c.GetCapRecDwide() : journal ? c.GetCapJrnDwide() : c.GetCapSlpDwide();
  if (Is(name, kDoubleLargeurHauteur))
    return receipt ? c.GetCapRecDwideDhigh() : journal ? c.GetCapJrnDwideDhigh() : c.GetCapSlpDwideDhigh();
  if (IsAny(name, {kItalique, kNonItalique}))
    return receipt ? c.GetCapRecItalic() : journal ? c.GetCapJrnItalic() : c.GetCapSlpItalic();
  if (IsAny(name, {kSouligne, kNonSouligne}))
    return receipt ? c.GetCapRecUnderline() : journal ? c.GetCapJrnUnderline() : c.GetCapSlpUnderline();
  if (Is(name, kRotation90Gauche)) return receipt ? c.GetCapRecLeft90() : !journal && c.GetCapSlpLeft90();
  return true;
}

PTableau<unsigned char> COPOSPrinter::TranslateCommand(const Chaine& command, int32_t station) {
  const Chaine name = command.BeforeFirst(";");
  const Chaine argument = command.AfterFirst(";");
  for (const SEscape& escape : kEscapes)
    if (Is(name, escape.id)) {
      Chaine sequence;
      sequence.Format(escape.sequence, argument.GetString());
      return Bytes(Escape(sequence));
    }
  if (Is(name, kRotation90Gauche)) {
    SetRequestedRotation(kRotationLeft90);
    return {};
  }
  if (Is(name, kLogo)) return TranslateLogo(argument, station);
  return {};
}

Chaine COPOSPrinter::FindLogoFile(const Chaine& name) {
  // A plain file name: nothing that leads out of the template folders.
  if (name.IsEmpty() || name.Find("/") >= 0 || name.Find("\\") >= 0 || name.Find("..") >= 0) return Chaine();
  const QString wanted = ToQString(name);
  for (const auto& [kind, folder] : CDeviceReportList::DefaultFolders()) {
    if (folder.IsEmpty()) continue;
    const QDir dir(ToQString(folder));
    if (dir.exists(wanted)) return FromQString(dir.filePath(wanted));
    // Users name their files: any case will do.
    for (const QString& entry : dir.entryList(QDir::Files))
      if (entry.compare(wanted, Qt::CaseInsensitive) == 0) return FromQString(dir.filePath(entry));
  }
  return Chaine();
}

PTableau<unsigned char> COPOSPrinter::TranslateLogo(const Chaine& argument, int32_t station) {
  if (!m_control) return {};
  const int32_t opos = OposStation(station);
  const PTableau<Chaine> parts = argument.Split(";");
  const Chaine file = parts.GetSize() > 0 ? parts[0] : Chaine();
  const Chaine printBitmap = Escape("1B");
  const auto loaded = m_logos.find(opos);
  if (loaded != m_logos.end() && loaded->second == file) return Bytes(printBitmap);
  if (argument.IsEmpty()) return Bytes(printBitmap);
  const Chaine path = FindLogoFile(file);
  if (path.IsEmpty()) {
    Chaine text;
    text.FormatIdFrom(DeviceResourceModule(), kLogoRefused, argument.GetString());
    Report(text);
    return {};
  }
  const int32_t width = parts.GetSize() < 2 ? PTR_BM_ASIS : parts[1].ToInt() * 100;
  const int32_t code = m_control->SetBitmap(1, opos, path, width, 0);
  if (code == OPOS_SUCCESS) {
    m_logos[opos] = file;
    return Bytes(printBitmap);
  }
  if (code == OPOS_E_EXTENDED) {
    const int32_t extended = m_control->GetResultCodeExtended();
    if (extended == OPOS_EPTR_TOOBIG) {
      Report(DeviceText(kLogoTooBig));
    } else if (extended == OPOS_EPTR_BADFORMAT) {
      Chaine text;
      text.FormatIdFrom(DeviceResourceModule(), kLogoBadFormat, argument.GetString());
      Report(text);
    }
  }
  return {};
}

PTableau<unsigned char> COPOSPrinter::TranslateSpan(const Chaine& command, const Chaine& text, int32_t) {
  const Chaine name = command.BeforeFirst(";");
  if (!IsAny(name, {kDebutCode39, kFinCode39})) return {};
  const Chaine barCode = Chaine(kCode39Start) + text + "e";
  Chaine sequence;
  sequence.Format("%dR", barCode.GetLength());
  return Bytes(Escape(sequence) + barCode);
}

bool COPOSPrinter::PrintStation(int32_t station, const PTableau<unsigned char>& bytes) {
  m_lastFailure.Empty();
  if (!m_control) return false;
  int32_t rotation = PTR_RP_NORMAL;
  switch (GetRequestedRotation()) {
    case kRotationLeft90: rotation = PTR_RP_LEFT90; break;
    case kRotationRight90: rotation = PTR_RP_RIGHT90; break;
    case kRotation180: rotation = PTR_RP_ROTATE180; break;
    default: break;
  }
  const int32_t mask = OposStationMask(station);
  Chaine text;
  if (bytes.GetSize() > 0) {
    char* buffer = text.GetBufferSetLength(bytes.GetSize());
    for (int i = 0; i < bytes.GetSize(); ++i) buffer[i] = static_cast<char>(bytes[i]);
    text.ReleaseBuffer(bytes.GetSize());
  }
  if (station != kStationJournal) m_control->RotatePrint(mask, rotation);
  const int32_t code = m_control->PrintNormal(mask, text);
  if (station != kStationJournal) m_control->RotatePrint(mask, PTR_RP_NORMAL);
  if (code == OPOS_SUCCESS) return true;
  m_lastFailure = GetResultText(code, code == OPOS_E_EXTENDED ? m_control->GetResultCodeExtended() : 0, 0);
  return false;
}

bool COPOSPrinter::InsertSlip() {
  if (!m_control) return false;
  for (;;) {
    if (m_control->BeginInsertion(0) == OPOS_SUCCESS) {
      m_control->EndInsertion();
      return true;
    }
    const int answer = EAppServices::ShowTaskMessage(nullptr, DeviceText(kInsertSlip),
                                                     EAppServices::kTaskButtonRetry | EAppServices::kTaskButtonCancel,
                                                     Chaine(), 0, EAppServices::kIdRetry);
    if (answer != EAppServices::kIdRetry) return false;
  }
}

bool COPOSPrinter::RemoveSlip() {
  if (!m_control) return false;
  m_control->BeginRemoval(5000);
  while (m_control->GetResultCode() == OPOS_E_TIMEOUT) {
    EAppServices::ShowTaskMessage(nullptr, DeviceText(kRemoveSlip), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, EAppServices::kIdOk);
    m_control->BeginRemoval(5000);
  }
  if (m_control->GetResultCode() == OPOS_E_ILLEGAL) {
    m_control->EndRemoval();
    return true;
  }
  for (;;) {
    m_control->EndRemoval();
    const int32_t code = m_control->GetResultCode();
    if (code == OPOS_SUCCESS) return true;
    if (code == OPOS_E_ILLEGAL) {
      // The device is opened again in place; the bitmaps it held are gone.
      DisableReleaseClose();
      m_logos.clear();
      OpenClaimEnable();
    }
    const int answer = EAppServices::ShowTaskMessage(nullptr, DeviceText(kRemoveSlip),
                                                     EAppServices::kTaskButtonRetry | EAppServices::kTaskButtonCancel,
                                                     Chaine(), 0, EAppServices::kIdRetry);
    if (answer != EAppServices::kIdRetry) return false;
  }
}
