#include "device/config/CDeviceConfigCOM.h"

#include <dirent.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "base/NativePath.h"
#include "data/EAppServices.h"
#include "device/CCOMDriver.h"
#include "device/DeviceKey.h"
#include "device/DeviceResources.h"
#include "device/config/CDevicePropertiesDlg.h"
#include "device/config/CDevicesConfiguration.h"
#include "device/ports/CPortCOM.h"
#include "framework/qt/QtText.h"

namespace CDeviceConfigCOMLocal {

const char kComPagePorts[] = "Ports COM";
const char kRegisterReturn[] = "RETOUR_CAISSE";
constexpr int kTimeoutDefault = 2500;
constexpr int kUserWaitDefault = 360000;
constexpr int kPrinterClass = 0x800000;

constexpr int kComSettingIds[CDeviceConfigCOM::kSettings] = {CDeviceConfigCOM::kIdSpeed, CDeviceConfigCOM::kIdBits,
                                                          CDeviceConfigCOM::kIdParity, CDeviceConfigCOM::kIdStopBits,
                                                          CDeviceConfigCOM::kIdFlow};

// A "Driver" value the page takes: one file name, no path.
bool IsDriverFileName(const Chaine& name) {
  return !name.IsEmpty() && name.Find("/") < 0 && name.Find("\\") < 0 && name.Find("..") < 0;
}

// The entry of `box` whose value is `value`; none for -1 or no match.
void SelectValue(QComboBox* box, int value) {
  const QSignalBlocker quiet(box);
  box->setCurrentIndex(value < 0 ? -1 : box->findData(value));
}

// Whether the driver defines the command with bytes.
bool HasBytes(FDictionnaryNoCase<SCOMCommand> codes, unsigned id) {
  const SCOMCommand* command = codes.Lookup(DeviceText(id));
  return command && command->bytes.GetSize() > 0;
}

}  // namespace CDeviceConfigCOMLocal

const char* const CDeviceConfigCOM::kTimeoutNames[kTimeouts] = {
    "TIMEOUT_PH1_ACK", "TIMEOUT_PH1_ACK_BUFFER", "TIMEOUT_PH2_STX",         "TIMEOUT_PH2_DATA",
    "TIMEOUT_PH2_LRC", "TIMEOUT_PH2_VID_BUFFER", "TIMEOUT_PH2_ATTENTE_UTIL"};

CDeviceConfigCOM::CDeviceConfigCOM(int64_t type, const Chaine& name, bool classPrefix, CDevicesConfiguration* store)
    : CDeviceConfigPage(kTemplate, type, name, classPrefix, store) {
  using namespace CDeviceConfigCOMLocal;
  DefaultTimeouts();
  auto* form = new QFormLayout;
  m_driverButton = new QPushButton(QStringLiteral("&Driver :"));
  m_driverButton->setObjectName(QStringLiteral("ctl%1").arg(kIdDriverButton));
  // A link's look: flat, underlined, the hand over it.
  m_driverButton->setFlat(true);
  QFont font = m_driverButton->font();
  font.setUnderline(true);
  m_driverButton->setFont(font);
  m_driverButton->setCursor(Qt::PointingHandCursor);
  m_driverButton->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); text-align: left; }"));
  m_driverList = new QComboBox;
  m_driverList->setObjectName(QStringLiteral("ctl%1").arg(kIdDriver));
  form->addRow(m_driverButton, m_driverList);
  m_portList = new QComboBox;
  m_portList->setObjectName(QStringLiteral("ctl%1").arg(kIdPort));
  // A line the list does not show is typed by its path.
  m_portList->setEditable(true);
  m_portList->setInsertPolicy(QComboBox::NoInsert);
  m_portList->lineEdit()->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
  form->addRow(QStringLiteral("P&ort de connexion :"), m_portList);
  auto* group = new QGroupBox(QStringLiteral("Paramètres du port"));
  auto* settings = new QFormLayout(group);
  for (int i = 0; i < kSettings; ++i) {
    m_settingLists[i] = new QComboBox;
    m_settingLists[i]->setObjectName(QStringLiteral("ctl%1").arg(kComSettingIds[i]));
    settings->addRow(CDevicePropertiesDlg::PortSettingLabel(i), m_settingLists[i]);
  }
  m_registerReturnBox = new QCheckBox(QStringLiteral("R&etour caisse"));
  m_registerReturnBox->setObjectName(QStringLiteral("ctl%1").arg(kIdRegisterReturn));
  GetBody()->addLayout(form);
  GetBody()->addWidget(group);
  GetBody()->addWidget(m_registerReturnBox);

  connect(m_driverButton, &QPushButton::clicked, this, [this] { OnDriverButton(); });
  connect(m_driverList, &QComboBox::currentIndexChanged, this, [this] { OnDriverChosen(); });
  connect(m_portList, &QComboBox::currentIndexChanged, this, [this] { OnPortChosen(); });
  connect(m_portList->lineEdit(), &QLineEdit::editingFinished, this, [this] { OnPortTyped(); });
  for (int i = 0; i < kSettings; ++i)
    connect(m_settingLists[i], &QComboBox::currentIndexChanged, this, [this, i] { OnSettingChosen(i); });
  connect(m_registerReturnBox, &QCheckBox::clicked, this, [this] { OnRegisterReturn(); });

  Load();
  m_port.name = CDeviceConfigPage::GetDeviceName();
  m_port.displayName = m_port.name;
}

void CDeviceConfigCOM::DefaultTimeouts() {
  using namespace CDeviceConfigCOMLocal;
  for (int i = 0; i < kTimeouts - 1; ++i) m_timeouts[i] = kTimeoutDefault;
  m_timeouts[kTimeouts - 1] = kUserWaitDefault;
}

bool CDeviceConfigCOM::OnInitDialog() {
  const bool done = CDeviceConfigPage::OnInitDialog();
  for (int i = 0; i < kSettings; ++i) {
    const QSignalBlocker quiet(m_settingLists[i]);
    m_settingLists[i]->clear();
    CDevicePropertiesDlg::FillPortSetting(m_settingLists[i], i, 8884);
  }
  FillPorts();
  FillDrivers();
  SelectAll();
  m_registerReturnBox->setChecked(m_registerReturn);
  return done;
}

void CDeviceConfigCOM::FillPorts() {
  const QSignalBlocker quiet(m_portList);
  m_portList->clear();
  m_ports = CPortCOM::GetPhysicalPorts();
  for (size_t i = 0; i < m_ports.size(); ++i)
    m_portList->addItem(ToQString(m_ports[i].displayName + " : " + m_ports[i].description), static_cast<int>(i));
  // A port's name and description show whole.
  m_portList->setMinimumWidth(m_portList->sizeHint().width());
}

void CDeviceConfigCOM::FillDrivers() {
  const QSignalBlocker quiet(m_driverList);
  m_driverList->clear();
  m_driverPaths.clear();
  m_driverList->addItem(QString(), -1);
  struct SEntry {
    QString text;
    int index;
  };
  std::vector<SEntry> entries;
  // The system's drivers, then the program's; a file name once.
  std::vector<Chaine> names;
  int seen = 0;
  for (const Chaine& folder : CCOMDriver::GetDriverFolders()) {
    DIR* dir = opendir(ToNativePath(folder).c_str());
    if (!dir) continue;
    while (const dirent* entry = readdir(dir)) {
      if (++seen > kMaxDriverFiles) break;
      const Chaine name = FromNativePath(entry->d_name);
      if (!name.GetExtension().EqualsNoCase("ini")) continue;
      if (std::any_of(names.begin(), names.end(), [&](const Chaine& known) { return known.EqualsNoCase(name); }))
        continue;
      names.push_back(name);
      CCOMDriver driver;
      if (driver.OpenDriver(name) && IsDriverSuitable(driver)) {
        entries.push_back({ToQString(driver.GetName()), static_cast<int>(m_driverPaths.size())});
        m_driverPaths.push_back(driver.GetFilePath());
      }
      driver.Close(false);
    }
    closedir(dir);
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const SEntry& a, const SEntry& b) { return QString::localeAwareCompare(a.text, b.text) < 0; });
  for (const SEntry& entry : entries) m_driverList->addItem(entry.text, entry.index);
  m_driverList->setMinimumWidth(m_driverList->sizeHint().width());
  int selected = -1;
  if (!m_driverPath.IsEmpty())
    for (int i = 1; i < m_driverList->count(); ++i)
      if (m_driverPaths[static_cast<size_t>(m_driverList->itemData(i).toInt())].GetFileName().EqualsNoCase(
              m_driverPath.GetFileName())) {
        selected = i;
        break;
      }
  m_driverList->setCurrentIndex(selected);
}

void CDeviceConfigCOM::SelectAll() {
  using namespace CDeviceConfigCOMLocal;
  for (int i = 0; i < kSettings; ++i) SelectValue(m_settingLists[i], m_settings[i]);
  const QSignalBlocker quiet(m_portList);
  int selected = -1;
  if (!m_port.displayName.IsEmpty())
    for (size_t i = 0; i < m_ports.size(); ++i)
      if (m_ports[i].displayName.EqualsNoCase(m_port.displayName)) {
        selected = m_portList->findData(static_cast<int>(i));
        break;
      }
  m_portList->setCurrentIndex(selected);
  // A port typed by hand shows as it was typed.
  if (selected < 0) m_portList->setEditText(ToQString(m_port.displayName));
}

bool CDeviceConfigCOM::IsDriverSuitable(const CCOMDriver& driver) const { return driver.GetType() == GetDeviceType(); }

bool CDeviceConfigCashDrawerCOM::IsDriverSuitable(const CCOMDriver& driver) const {
  using namespace CDeviceConfigCOMLocal;
  if (CDeviceConfigCOM::IsDriverSuitable(driver)) return true;
  return (driver.GetType() & kPrinterClass) && HasBytes(driver.ReadCodes(), 8959);
}

bool CDeviceConfigLineDisplayCOM::IsDriverSuitable(const CCOMDriver& driver) const {
  using namespace CDeviceConfigCOMLocal;
  if (CDeviceConfigCOM::IsDriverSuitable(driver)) return true;
  if (!(driver.GetType() & kPrinterClass)) return false;
  FDictionnaryNoCase<SCOMCommand> codes = driver.ReadCodes();
  for (unsigned id : {8958u, 8960u, 8961u})
    if (!codes.Lookup(DeviceText(id))) return false;
  for (int i = 0; i < codes.GetSize(); ++i)
    if (codes[i].value.bytes.GetSize() > 0) return true;
  return false;
}

void CDeviceConfigCOM::TakeDriver(const Chaine& path) {
  CCOMDriver driver;
  if (!path.IsEmpty() && driver.OpenDriver(path.GetFileName())) {
    m_driverName = driver.GetName();
    const int settings[kSettings] = {driver.GetSpeed(), driver.GetBits(), driver.GetParity(), driver.GetBitStop(),
                                     driver.GetHandshaking()};
    std::copy(std::begin(settings), std::end(settings), m_settings);
    const int timeouts[kTimeouts] = {driver.GetTimeoutPh1Ack(),  driver.GetTimeoutPh1AckBuffer(),
                                     driver.GetTimeoutPh2Stx(),  driver.GetTimeoutPh2Data(),
                                     driver.GetTimeoutPh2Lrc(),  driver.GetTimeoutPh2VidBuffer(),
                                     driver.GetTimeoutPh2AttenteUtil()};
    std::copy(std::begin(timeouts), std::end(timeouts), m_timeouts);
    m_registerReturn = driver.GetRegisterReturn() > 0;
    driver.Close(false);
  } else {
    m_driverName.Empty();
    std::fill(std::begin(m_settings), std::end(m_settings), -1);
    DefaultTimeouts();
    m_registerReturn = true;
  }
  m_registerReturnBox->setChecked(m_registerReturn);
}

void CDeviceConfigCOM::OnDriverChosen() {
  const int entry = m_driverList->currentIndex();
  const int index = entry < 0 ? -1 : m_driverList->itemData(entry).toInt();
  m_driverPath = index >= 0 && index < static_cast<int>(m_driverPaths.size()) ? m_driverPaths[static_cast<size_t>(index)]
                                                                              : Chaine();
  TakeDriver(m_driverPath);
  SelectAll();
  UpdateWizardButtons();
  UpdateCaption();
}

void CDeviceConfigCOM::OnPortChosen() {
  const int entry = m_portList->currentIndex();
  const int index = entry < 0 ? -1 : m_portList->itemData(entry).toInt();
  m_port = index >= 0 && index < static_cast<int>(m_ports.size()) ? m_ports[static_cast<size_t>(index)] : SPortInfo();
  // Another port: the settings read for the former one are not its own.
  m_storedPort = false;
  SetDeviceName(m_port.displayName);
  UpdateWizardButtons();
}

void CDeviceConfigCOM::OnPortTyped() {
  const QString text = m_portList->currentText().trimmed();
  if (m_portList->currentIndex() >= 0 && text == m_portList->itemText(m_portList->currentIndex())) return;
  const Chaine path = FromQString(text);
  if (path.EqualsNoCase(m_port.displayName)) return;
  m_port = CPortCOM::IsTerminalPath(path) ? CPortCOM::FindPort(path) : SPortInfo();
  m_storedPort = false;
  {
    const QSignalBlocker quiet(m_portList);
    m_portList->setCurrentIndex(-1);
    m_portList->setEditText(text);
  }
  SetDeviceName(m_port.displayName);
  UpdateWizardButtons();
}

void CDeviceConfigCOM::OnSettingChosen(int which) {
  QComboBox* box = m_settingLists[which];
  m_settings[which] = box->currentIndex() < 0 ? -1 : box->currentData().toInt();
  UpdateWizardButtons();
}

void CDeviceConfigCOM::OnRegisterReturn() { m_registerReturn = m_registerReturnBox->isChecked(); }

void CDeviceConfigCOM::OnSetActive() { UpdateWizardButtons(); }

bool CDeviceConfigCOM::IsComplete() const {
  return std::none_of(std::begin(m_settings), std::end(m_settings), [](int v) { return v == -1; }) &&
         !m_driverPath.IsEmpty() && !m_port.displayName.IsEmpty();
}

bool CDeviceConfigCOM::OnWizardFinish() { return IsComplete() && CDeviceConfigPage::OnWizardFinish(); }

void CDeviceConfigCOM::UpdateWizardButtons() { SetWizardButtonsFor(IsComplete(), true); }

void CDeviceConfigCOM::OnDriverButton() {
  using namespace CDeviceConfigCOMLocal;
  CDevicePropertiesDlg editor(m_driverPath, GetDeviceType(), GetStore(), this);
  if (!IsNew() && !m_driverPath.IsEmpty() && m_driverPath.FileExists()) editor.LockFileName();
  const Chaine oldPath = m_driverPath;
  const int result = editor.exec();
  m_driverPath = editor.GetResultPath();
  if (result == QDialog::Accepted) {
    const int defaults[kSettings] = {editor.GetSpeed(), editor.GetBits(), editor.GetParity(), editor.GetBitStop(),
                                     editor.GetHandshaking()};
    std::copy(std::begin(defaults), std::end(defaults), m_settings);
    SelectAll();
    FillDrivers();
  } else {
    if (!editor.IsDeleted()) {
      m_driverPath = oldPath;
    } else if (oldPath.EqualsNoCase(editor.GetResultPath())) {
      m_port = SPortInfo();
      m_storedPort = false;
      SetDeviceName(Chaine());
      m_driverPath.Empty();
      std::fill(std::begin(m_settings), std::end(m_settings), -1);
      SelectAll();
    } else {
      m_driverPath = oldPath;
    }
    FillDrivers();
  }
  UpdateWizardButtons();
}

void CDeviceConfigCOM::Load() {
  using namespace CDeviceConfigCOMLocal;
  const Chaine name = CDeviceConfigPage::GetDeviceName();
  if (name.IsEmpty()) return;
  auto read = [this, &name](const CDevicesConfiguration& store) {
    m_driverPath.Empty();
    m_driverName.Empty();
    const Chaine driver = store.GetDeviceVariable(GetDeviceType(), name, "Driver").AsChaine();
    if (IsDriverFileName(driver)) {
      m_driverPath = CCOMDriver::GetDriversFolder();
      m_driverPath.AppendPath(driver);
      CCOMDriver file;
      if (file.OpenDriver(driver)) {
        m_driverPath = file.GetFilePath();
        m_driverName = file.GetName();
      }
      file.Close(false);
    }
    // A line the machine lists, or one named by its path.
    m_port = CPortCOM::FindPort(name);
    if (!m_port.displayName.EqualsNoCase(name)) m_port = SPortInfo();
    // A port missing from the machine keeps what the store holds for it,
    // so that saving the sheet does not lose it.
    m_storedPort = !m_port.isSerial && m_port.displayName.IsEmpty() && store.ExistElement(kComPagePorts, name);
    if (!m_port.isSerial && !m_storedPort) return;
    for (int i = 0; i < kSettings; ++i)
      m_settings[i] = store.ExistVariable(kComPagePorts, name, CDevicesConfiguration::kPortSettingNames[i])
                          ? static_cast<int>(
                                store.GetVariable(kComPagePorts, name, CDevicesConfiguration::kPortSettingNames[i]).AsInt64())
                          : -1;
    DefaultTimeouts();
    for (int i = 0; i < kTimeouts; ++i)
      if (store.ExistVariable(kComPagePorts, name, kTimeoutNames[i]))
        m_timeouts[i] = static_cast<int>(store.GetVariable(kComPagePorts, name, kTimeoutNames[i]).AsInt64());
    m_registerReturn = !store.ExistVariable(kComPagePorts, name, kRegisterReturn) ||
                       store.GetVariable(kComPagePorts, name, kRegisterReturn).AsInt64() > 0;
  };
  if (const CDevicesConfiguration* store = GetStore()) {
    read(*store);
  } else {
    const CDevicesConfiguration file;
    read(file);
  }
  UpdateCaption();
}

Chaine CDeviceConfigCOM::GetDisplayName() const {
  return m_driverName.IsEmpty() ? m_driverPath.GetFileTitle() : m_driverName;
}

bool CDeviceConfigCOM::Save(CDevicesConfiguration* store) {
  using namespace CDeviceConfigCOMLocal;
  const Chaine name = GetDeviceName();
  if (!store || name.IsEmpty()) return false;
  const int64_t type = GetDeviceType();
  store->SetDeviceVariable(type, name, "DeviceName", name);
  store->SetDeviceVariable(type, name, "DeviceType", EVariant(type));
  const Chaine driver = m_driverPath.GetFileName();
  store->SetDeviceVariable(type, name, "Driver", IsDriverFileName(driver) ? driver : Chaine());
  if (!m_port.isSerial && !m_storedPort) return true;
  const bool saved = store->SetPortSettings(name, DeviceKey(type, name), m_settings);
  for (int i = 0; i < kTimeouts; ++i) store->SetVariable(kComPagePorts, name, kTimeoutNames[i], EVariant(m_timeouts[i]));
  store->SetVariable(kComPagePorts, name, kRegisterReturn, EVariant(m_registerReturn ? 1 : 0));
  if (!saved) {
    Chaine text;
    text.Format(DeviceText(kTextConflict).GetString(), name.GetString());
    EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  }
  return saved;
}
