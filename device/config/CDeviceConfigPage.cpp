#include "device/config/CDeviceConfigPage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/EAppServices.h"
#include "device/CDevice.h"
#include "device/CDeviceFactory.h"
#include "device/CDeviceUI.h"
#include "device/DeviceKey.h"
#include "device/DeviceResources.h"
#include "device/config/CDevicesConfiguration.h"
#include "device/config/CWizNewDevice.h"
#include "device/ports/CPortFactory.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "trace/Vistrel.h"

namespace {

const char kPortsGroup[] = "Ports COM";
// The trace category of the register's peripherals.
constexpr uint16_t kTraceConfigPage = 0x01;

QString ClassName(int64_t type) { return ToQString(CDevicesConfiguration::GetDeviceClassName(type)); }

CDeviceFactory& PageFactory() { return *CDeviceFactory::GetFactory().Get(); }

}  // namespace

// --- base ---------------------------------------------------------------------

CDeviceConfigBase::CDeviceConfigBase(unsigned templateId) : EWizardPage(templateId) {}

void CDeviceConfigBase::SetCaption(const QString& caption, bool asTitle) {
  m_caption = caption;
  if (asTitle) setTitle(caption);
}

QIcon CDeviceConfigBase::IconOf(int64_t type) {
  if (CDeviceUI::GetDeviceIconId(type) == 0) return QIcon();
  const QImage image = CDeviceUI::GetDeviceIcon(type, -1, -1);
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

void CDeviceConfigBase::SetWizardButtonsFor(bool ready, bool next) {
  CWizPropertySheet* sheet = GetSheet();
  if (!sheet) return;
  const auto& pages = sheet->GetPages();
  const bool first = !pages.empty() && pages.front() == this;
  const bool last = !pages.empty() && pages.back() == this;
  int buttons = first ? 0 : CWizPropertySheet::kBack;
  if (last)
    buttons |= ready ? CWizPropertySheet::kFinish : CWizPropertySheet::kDisabledFinish;
  else if (next)
    buttons |= CWizPropertySheet::kNext;
  SetWizardButtons(buttons);
}

// --- class page -----------------------------------------------------------------

CDeviceConfigGeneral::CDeviceConfigGeneral(int64_t deviceClass)
    : CDeviceConfigBase(kTemplate), m_class(static_cast<int64_t>(DeviceClassOf(deviceClass))) {
  SetCaption(ClassName(m_class));
  auto* layout = new QVBoxLayout(this);
  m_add = new QPushButton(QStringLiteral("&Ajouter un périphérique"));
  m_add->setObjectName(QStringLiteral("ctl%1").arg(kIdAdd));
  m_add->setIcon(IconOf(m_class));
  auto* row = new QHBoxLayout;
  row->addWidget(m_add);
  row->addStretch(1);
  layout->addLayout(row);
  layout->addStretch(1);
  connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
}

void CDeviceConfigGeneral::OnAdd() {
  CWizNewDevice wizard(m_class, this);
  wizard.exec();
  if (wizard.IsFinished() && wizard.GetDevicePage()) emit devicePageAdded(wizard.GetDevicePage());
}

// --- type page --------------------------------------------------------------------

CDeviceConfigType::CDeviceConfigType(int64_t deviceClass)
    : CDeviceConfigBase(kTemplate), m_class(static_cast<int64_t>(DeviceClassOf(deviceClass))) {
  SetCaption(ClassName(m_class));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("Quel type de périphérique voulez-vous ajouter?"));
  auto* inside = new QVBoxLayout(group);
  m_list = new QComboBox;
  m_list->setObjectName(QStringLiteral("ctl%1").arg(kIdList));
  inside->addWidget(m_list);
  layout->addWidget(group);
  layout->addStretch(1);
  connect(m_list, &QComboBox::currentIndexChanged, this, [this] { OnSelection(); });
}

bool CDeviceConfigType::OnInitDialog() {
  UpdateWizardButtons();
  if (m_list->count() == 0) {
    m_types = CDevicesConfiguration::GetSupportedDeviceTypes(m_class);
    struct SEntry {
      QString text;
      int index;
    };
    std::vector<SEntry> entries;
    for (int i = 0; i < m_types.GetSize(); ++i)
      entries.push_back({ToQString(CDevicesConfiguration::GetDeviceTypeName(m_types[i])), i});
    // Sorted by text, each entry carrying its place in the types.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SEntry& a, const SEntry& b) { return QString::localeAwareCompare(a.text, b.text) < 0; });
    const QSignalBlocker quiet(m_list);
    for (const SEntry& entry : entries) m_list->addItem(entry.text, entry.index);
    m_list->setCurrentIndex(-1);
  }
  return EWizardPage::OnInitDialog();
}

void CDeviceConfigType::OnSelection() {
  const int entry = m_list->currentIndex();
  const int index = entry < 0 ? -1 : m_list->itemData(entry).toInt();
  m_chosen = index >= 0 && index < m_types.GetSize() ? m_types[index] : 0;
  emit typeSelected();
}

void CDeviceConfigType::OnSetActive() { UpdateWizardButtons(); }

void CDeviceConfigType::UpdateWizardButtons() { SetWizardButtonsFor(m_chosen != 0, m_chosen != 0); }

// --- device page --------------------------------------------------------------------

CDeviceConfigPage::CDeviceConfigPage(unsigned templateId, int64_t type, const Chaine& name, bool classPrefix,
                                     CDevicesConfiguration* store)
    : CDeviceConfigBase(templateId), m_name(name), m_type(type), m_new(name.IsEmpty()), m_store(store) {
  const QString className = ClassName(type);
  QString caption = className;
  if (!m_new) caption = (classPrefix ? className + QStringLiteral("::") : QString()) + ToQString(name);
  SetCaption(Truncated(caption));

  auto* layout = new QVBoxLayout(this);
  m_body = new QVBoxLayout;
  layout->addLayout(m_body);
  layout->addStretch(1);
  auto* buttons = new QHBoxLayout;
  m_delete = new QPushButton(QStringLiteral("&Supprimer ce périphérique"));
  m_delete->setObjectName(QStringLiteral("ctl%1").arg(kIdDelete));
  m_test = new QPushButton(QStringLiteral("&Tester"));
  m_test->setObjectName(QStringLiteral("ctl%1").arg(kIdTest));
  buttons->addWidget(m_delete);
  buttons->addStretch(1);
  buttons->addWidget(m_test);
  layout->addLayout(buttons);
  // A wizard's page stays new whatever the user picks on it.
  m_delete->setVisible(!m_new);
  m_test->setVisible(!m_new);
  connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(m_test, &QPushButton::clicked, this, [this] { OnTest(); });
}

QString CDeviceConfigPage::Truncated(const QString& caption) { return caption.left(kMaxCaption); }

bool CDeviceConfigPage::OnInitDialog() {
  UpdateCaption();
  return EWizardPage::OnInitDialog();
}

void CDeviceConfigPage::UpdateCaption() {
  // A wizard's page keeps the class name as its title.
  SetCaption(Truncated(ClassName(m_type) + QStringLiteral("::") + ToQString(GetDisplayName())), !m_new);
  emit captionChanged(this);
}

void CDeviceConfigPage::OnKillActive() {
  if (m_store) Save(m_store);
}

void CDeviceConfigPage::OnDelete() { emit pageRemoved(this); }

void CDeviceConfigPage::OnTest() {
  if (m_store) Save(m_store);
  const int64_t type = GetDeviceType();
  const bool creditTest = (type & kDeviceClassPaymentTerminal) && (type & kDeviceKindSerial);
  if (creditTest &&
      EAppServices::ShowTaskMessage(this, DeviceText(kTextCreditTest),
                                    EAppServices::kTaskButtonOk | EAppServices::kTaskButtonCancel, Chaine(),
                                    EAppServices::kTaskIconWarning, 0) != EAppServices::kIdOk)
    return;
  m_test->setEnabled(false);
  m_delete->setEnabled(false);
  CPortFactory::GetFactory().Get()->Clean();
  CDeviceFactory& factory = PageFactory();
  if (CDevice* device = factory.GetDevice(type, GetDeviceName(), false, true, true, m_store, false)) {
    // Who tested which device: the trace's record gives the time. What
    // the test itself exchanges is not written here.
    Chaine line;
    line.Format("Test du périphérique %s::%s (type %lld) par %s", CDevicesConfiguration::GetDeviceClassName(type),
                GetDeviceName(), static_cast<long long>(type), EWistral::GetCurrentUserCode());
    Vistrel("CDeviceConfigPage::OnTest", creditTest ? TRACE_LEVEL_PAYMENT_TERMINAL : kTraceConfigPage).Print(line);
    device->Test();
    CDevicesConfiguration::GiveBackDevice(factory, device);
  }
  m_test->setEnabled(true);
  m_delete->setEnabled(true);
}

// --- kept page ----------------------------------------------------------------------

CDeviceConfigKept::CDeviceConfigKept(int64_t type, const Chaine& name, CDevicesConfiguration* store, bool testable,
                                     int64_t group, const Chaine& element)
    : CDeviceConfigPage(kTemplate, type, name, true, store),
      m_group(group != 0 ? group : type),
      m_element(element.IsEmpty() ? name : element) {
  m_summary = new QLabel;
  m_summary->setObjectName(QStringLiteral("summary"));
  m_summary->setWordWrap(true);
  GetBody()->addWidget(m_summary);
  GetTestButton()->setVisible(testable);
  Load();
}

void CDeviceConfigKept::Load() {
  // Read and written back where the file holds them.
  const Chaine kind = CDevicesConfiguration::GetDeviceTypeName(m_group);
  const Chaine className = CDevicesConfiguration::GetDeviceClassName(m_group);
  auto read = [this, &kind, &className](CDevicesConfiguration& store) {
    m_variables = store.GetVariables(kind, className, m_element);
    m_port.clear();
    const int64_t type = GetDeviceType();
    if (!(type & kDeviceKindOpos) && (type & kDeviceKindSerial))
      m_port = store.GetVariables(Chaine(), kPortsGroup, GetDeviceName());
  };
  if (CDevicesConfiguration* store = GetStore()) {
    read(*store);
  } else {
    CDevicesConfiguration file;
    read(file);
  }
  const Chaine typeKind = CDevicesConfiguration::GetDeviceTypeName(GetDeviceType());
  Chaine text;
  text.Format("Périphérique : %s\nClasse : %s\nPilote : %s\n\nCe périphérique ne peut pas être modifié sur ce poste "
              "; sa configuration est conservée.",
              GetDeviceName(), CDevicesConfiguration::GetDeviceClassName(GetDeviceType()),
              typeKind.IsEmpty() ? Chaine("?") : typeKind);
  m_summary->setText(ToQString(text));
}

bool CDeviceConfigKept::Save(CDevicesConfiguration* store) {
  if (!store) return false;
  const Chaine kind = CDevicesConfiguration::GetDeviceTypeName(m_group);
  const Chaine className = CDevicesConfiguration::GetDeviceClassName(m_group);
  for (const auto& [name, value] : m_variables) store->SetVariable(kind, className, m_element, name, value);
  for (const auto& [name, value] : m_port) store->SetVariable(Chaine(), kPortsGroup, GetDeviceName(), name, value);
  return true;
}
