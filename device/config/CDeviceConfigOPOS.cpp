#include "device/config/CDeviceConfigOPOS.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "device/DeviceKey.h"
#include "device/config/CDevicesConfiguration.h"
#include "framework/opos/OposServices.h"
#include "framework/qt/QtText.h"

CDeviceConfigOPOS::CDeviceConfigOPOS(int64_t type, const Chaine& name, bool classPrefix, CDevicesConfiguration* store)
    : CDeviceConfigPage(kTemplate, type, name, classPrefix, store) {
  auto* note = new QLabel(QStringLiteral(
      "NOTE: Vous devez au préalable configurer votre périphérique au moyen des outils fournis par le constructeur de "
      "votre périphérique."));
  note->setWordWrap(true);
  auto* label = new QLabel(QStringLiteral("&Utiliser le périphérique suivant:"));
  m_list = new QComboBox;
  m_list->setObjectName(QStringLiteral("ctl%1").arg(kIdList));
  label->setBuddy(m_list);
  m_sharedBox = new QCheckBox(QStringLiteral("&Partager cette imprimante"));
  m_sharedBox->setObjectName(QStringLiteral("ctl%1").arg(kIdShared));
  auto* group = new QGroupBox(QStringLiteral("Description"));
  auto* inside = new QVBoxLayout(group);
  m_description = new QLabel;
  m_description->setObjectName(QStringLiteral("ctl%1").arg(kIdDescription));
  m_description->setWordWrap(true);
  inside->addWidget(m_description);
  GetBody()->addWidget(note);
  GetBody()->addWidget(label);
  GetBody()->addWidget(m_list);
  GetBody()->addWidget(m_sharedBox);
  GetBody()->addWidget(group);
  if (IsPosPrinter() && !IsNew() && store) m_shared = store->isPrinterShared(type, name);
  connect(m_list, &QComboBox::currentIndexChanged, this, [this] { OnSelection(); });
  connect(m_sharedBox, &QCheckBox::clicked, this, [this] { OnShared(); });
}

Chaine CDeviceConfigOPOS::GetCategory(int64_t type) {
  static const char* const kCategories[30] = {
      "BillAcceptor", "BillDispenser", "Biometrics",         "BumpBar",        "CashChanger",   "CashDrawer",
      "CAT",          "CheckScanner",  "CoinAcceptor",       "CoinDispenser",  "ElectronicJournal", "FiscalPrinter",
      "HardTotals",   "ImageScanner",  "KeyLock",            "LineDisplay",    "MICR",          "MotionSensor",
      "MSR",          "PINPad",        "PointCardRW",        "POSKeyboard",    "POSPower",      "POSPrinter",
      "RemoteOrderDisplay", "Scale",   "Scanner",            "SignatureCapture", "SmartCardRW", "ToneIndicator"};
  const uint32_t deviceClass = DeviceClassOf(type);
  for (int bit = 0; bit < 30; ++bit)
    if (deviceClass & (1u << bit)) return kCategories[bit];
  return Chaine();
}

bool CDeviceConfigOPOS::IsPosPrinter() const {
  const int64_t type = GetDeviceType();
  return (type & kDeviceClassPosPrinter) && (type & kDeviceKindOpos);
}

bool CDeviceConfigOPOS::OnInitDialog() {
  const bool done = CDeviceConfigPage::OnInitDialog();
  m_sharedBox->setVisible(IsPosPrinter());
  m_devices = ReadOposServiceDevices(GetCategory(GetDeviceType()));
  {
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    // Sorted by text, as the list shows them.
    std::vector<QString> names;
    for (const auto& device : m_devices) names.push_back(ToQString(device.first));
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    for (const QString& name : names) m_list->addItem(name);
    int selected = -1;
    const QString name = ToQString(GetDeviceName());
    if (!name.isEmpty())
      for (int i = 0; i < m_list->count(); ++i)
        if (m_list->itemText(i).startsWith(name, Qt::CaseInsensitive)) {
          selected = i;
          break;
        }
    m_list->setCurrentIndex(selected);
  }
  ShowDescription();
  if (IsPosPrinter()) {
    m_shared = !IsNew() && GetStore() && GetStore()->isPrinterShared(GetDeviceType(), GetDeviceName());
    m_sharedBox->setChecked(m_shared);
  }
  return done;
}

void CDeviceConfigOPOS::ShowDescription() {
  const Chaine selected = m_list->currentIndex() < 0 ? Chaine() : FromQString(m_list->currentText());
  Chaine description;
  for (const auto& device : m_devices)
    if (!selected.IsEmpty() && device.first == selected) description = device.second;
  m_description->setText(ToQString(description));
}

void CDeviceConfigOPOS::OnSelection() {
  SetDeviceName(m_list->currentIndex() < 0 ? Chaine() : FromQString(m_list->currentText()));
  ShowDescription();
  UpdateWizardButtons();
  UpdateCaption();
}

void CDeviceConfigOPOS::OnShared() {
  if (IsPosPrinter()) m_shared = m_sharedBox->isChecked();
}

void CDeviceConfigOPOS::OnSetActive() { UpdateWizardButtons(); }

bool CDeviceConfigOPOS::OnWizardFinish() {
  SetDeviceName(m_list->currentIndex() < 0 ? Chaine() : FromQString(m_list->currentText()));
  m_shared = IsPosPrinter() && m_sharedBox->isChecked();
  return m_list->currentIndex() >= 0 && CDeviceConfigPage::OnWizardFinish();
}

void CDeviceConfigOPOS::UpdateWizardButtons() { SetWizardButtonsFor(m_list->currentIndex() >= 0, true); }

bool CDeviceConfigOPOS::Save(CDevicesConfiguration* store) {
  const Chaine name = GetDeviceName();
  if (!store || name.IsEmpty()) return false;
  const int64_t type = GetDeviceType();
  store->SetDeviceVariable(type, name, "DeviceName", name);
  store->SetDeviceVariable(type, name, "DeviceType", EVariant(type));
  if (IsPosPrinter()) store->SetDeviceVariable(type, name, "PrintShared", EVariant(m_shared));
  return true;
}
