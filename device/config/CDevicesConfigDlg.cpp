#include "device/config/CDevicesConfigDlg.h"

#include <sys/stat.h>

#include <QStyle>
#include <QTreeWidget>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "base/AtomicFile.h"
#include "base/NativePath.h"
#include "data/EAppServices.h"
#include "device/CDevice.h"
#include "device/CDeviceFactory.h"
#include "device/DeviceResources.h"
#include "device/config/CDeviceConfigPage.h"
#include "device/config/CDevicesConfiguration.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"

namespace {

enum : unsigned { kTextNoRight = 5805 };

CDeviceFactory& SheetFactory() { return *CDeviceFactory::GetFactory().Get(); }

// The bytes of a regular file, at most `limit` + 1 of them (so that a
// longer file shows); false when it exists but cannot be read.
bool ReadBytes(const std::string& path, size_t limit, QByteArray& out, bool& exists) {
  out.clear();
  struct stat info {};
  exists = ::stat(path.c_str(), &info) == 0;
  if (!exists) return errno == ENOENT;
  if (!S_ISREG(info.st_mode)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string bytes;
  bytes.resize(limit + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return false;
  out = QByteArray(bytes.data(), static_cast<qsizetype>(in.gcount()));
  return true;
}

void Tell(const Chaine& text) {
  EAppServices::ShowTaskMessage(nullptr, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
}

}  // namespace

Chaine CDevicesConfigDlg::GetBackupPath(const Chaine& path) {
  const std::string text = static_cast<const char*>(path);
  const size_t slash = text.find_last_of('/');
  const size_t dot = text.find_last_of('.');
  const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return Chaine((extension ? text.substr(0, dot) : text).c_str()) + ".old";
}

CDevicesConfigDlg::CDevicesConfigDlg(QWidget* parent) : CTreePropSheetEx(parent) {
  setObjectName(QStringLiteral("CDevicesConfigDlg"));
  setWindowTitle(ToQString(DeviceText(kCaption)));
  SetTreeWidth(kTreeWidth);
  SetPageCaptionShown(true);
  m_path = CDevicesConfiguration::GetPathFile();
  m_backup = GetBackupPath(m_path);
  MakeBackup();
  m_store = std::make_unique<CDevicesConfiguration>(false);
  if (m_problem.IsEmpty() && !m_store->IsOpen()) m_problem.Format(DeviceText(kTextUnreadable).GetString(), m_path);
  if (!m_problem.IsEmpty()) return;

  const PTableau<int64_t> classes = CDevicesConfiguration::GetSupportedDeviceClasses();
  for (int c = 0; c < classes.GetSize(); ++c) {
    auto* general = new CDeviceConfigGeneral(classes[c]);
    connect(general, &CDeviceConfigGeneral::devicePageAdded, this,
            [this](CDeviceConfigPage* page) { OnDevicePageAdded(page); });
    Append(general, classes[c]);
    // Every device the file holds for the class, whether or not its kind
    // is offered here: none is dropped by OK.
    for (const CDevicesConfiguration::SStoredDevice& device : m_store->GetStoredDevices(classes[c]))
      if (!device.key.deviceName.IsEmpty())
        Append(MakeDevicePage(device.key, device.group, device.element), device.key.deviceType);
  }
  // The tree is as wide as its longest entry needs, never narrower.
  QTreeWidget* tree = GetTree();
  tree->resizeColumnToContents(0);
  SetTreeWidth(std::max(kTreeWidth, tree->columnWidth(0) + 2 * tree->frameWidth() +
                                        tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4));
  if (!m_pages.empty()) SetActivePage(m_pages.front());
}

CDevicesConfigDlg::~CDevicesConfigDlg() {
  const std::vector<CDeviceConfigBase*> pages = std::move(m_pages);
  m_pages.clear();
  for (CDeviceConfigBase* page : pages) disconnect(page, nullptr, this, nullptr);
  for (CDeviceConfigBase* page : pages) delete page;
}

void CDevicesConfigDlg::MakeBackup() {
  const std::string path = ToNativePath(m_path);
  const std::string backup = ToNativePath(m_backup);
  if (!ReadBytes(path, CDevicesConfiguration::kMaxFileSize, m_original, m_hadFile) ||
      static_cast<size_t>(m_original.size()) > CDevicesConfiguration::kMaxFileSize) {
    m_problem.Format(DeviceText(kTextUnreadable).GetString(), m_path);
    return;
  }
  // A copy left by an earlier opening is never what this one restores.
  if (std::remove(backup.c_str()) != 0 && errno != ENOENT) {
    m_problem.Format(DeviceText(kTextNoBackup).GetString(), m_backup);
    return;
  }
  if (!m_hadFile) return;
  QByteArray copy;
  bool copied = false;
  if (ReplaceFileContent(backup, m_original.constData(), static_cast<size_t>(m_original.size())) == 0) {
    m_backupMade = true;
    copied = ReadBytes(backup, CDevicesConfiguration::kMaxFileSize, copy, copied) && copy == m_original;
  }
  if (!copied) m_problem.Format(DeviceText(kTextNoBackup).GetString(), m_backup);
}

void CDevicesConfigDlg::RemoveBackup() {
  if (!m_backupMade) return;
  std::remove(ToNativePath(m_backup).c_str());
  m_backupMade = false;
}

CDeviceConfigPage* CDevicesConfigDlg::MakeDevicePage(const DeviceKey& key, int64_t group, const Chaine& element) {
  CDeviceFactory& factory = SheetFactory();
  CDevice* device = factory.GetDevice(key.deviceType, key.deviceName, false, false, true, nullptr, false);
  CDeviceConfigPage* page = device ? device->CreateConfigPage(m_store.get(), true) : nullptr;
  if (!page) page = new CDeviceConfigKept(key.deviceType, key.deviceName, m_store.get(), device != nullptr, group, element);
  CDevicesConfiguration::GiveBackDevice(factory, device);
  return page;
}

void CDevicesConfigDlg::Append(CDeviceConfigBase* page, int64_t type) {
  m_pages.push_back(page);
  if (auto* device = dynamic_cast<CDeviceConfigPage*>(page)) {
    connect(device, &CDeviceConfigPage::pageRemoved, this, [this](CDeviceConfigPage* p) { OnPageRemoved(p); });
    connect(device, &CDeviceConfigPage::captionChanged, this, [this](CDeviceConfigPage* p) { OnCaptionChanged(p); });
  }
  AddPage(page, page->GetCaption(), CDeviceConfigBase::IconOf(type));
}

void CDevicesConfigDlg::OnDevicePageAdded(CDeviceConfigPage* added) {
  if (!added || !IsUsable()) return;
  const DeviceKey key(added->GetDeviceType(), added->GetDeviceName());
  // A page without a device name has nothing to add.
  if (key.deviceName.IsEmpty() || !added->Save(m_store.get())) return;
  CDeviceConfigPage* page = MakeDevicePage(key);
  Append(page, key.deviceType);
  SetActivePage(page);
}

void CDevicesConfigDlg::OnPageRemoved(CDeviceConfigPage* page) {
  const auto found = std::find(m_pages.begin(), m_pages.end(), page);
  if (found == m_pages.end()) return;
  m_pages.erase(found);
  // Its port's settings are no longer its own.
  m_store->ForgetPortUser(DeviceKey(page->GetDeviceType(), page->GetDeviceName()));
  RemovePage(page);
  page->hide();
  // The page's own button sent this: it goes once that call is over.
  page->deleteLater();
}

void CDevicesConfigDlg::OnCaptionChanged(CDeviceConfigPage* page) {
  if (std::find(m_pages.begin(), m_pages.end(), page) != m_pages.end()) SetPageCaption(page, page->GetCaption());
}

bool CDevicesConfigDlg::OnPageLeaving(QWidget* page) {
  if (auto* device = dynamic_cast<CDeviceConfigPage*>(page)) device->OnKillActive();
  return true;
}

void CDevicesConfigDlg::accept() {
  if (!IsUsable()) return;
  CDevicesConfiguration rebuilt(true);
  for (CDeviceConfigBase* page : m_pages)
    if (auto* device = dynamic_cast<CDeviceConfigPage*>(page); device && !device->Save(&rebuilt)) return;
  if (!rebuilt.Save()) {
    Chaine text;
    text.Format(DeviceText(kTextNotWritten).GetString(), m_path);
    Tell(text);
    return;
  }
  RemoveBackup();
  QDialog::accept();
}

void CDevicesConfigDlg::reject() {
  if (IsUsable() && m_hadFile && m_backupMade) {
    QByteArray now;
    bool exists = false;
    const std::string path = ToNativePath(m_path);
    if (!ReadBytes(path, CDevicesConfiguration::kMaxFileSize, now, exists) || !exists || now != m_original)
      ReplaceFileContent(path, m_original.constData(), static_cast<size_t>(m_original.size()));
  }
  RemoveBackup();
  QDialog::reject();
}

int ShowDeviceConfigDlg() {
  if (!EWistral::HasRight(kDroitParametragePeripheriques)) {
    Tell(DeviceText(kTextNoRight));
    return 2;
  }
  CDevicesConfigDlg sheet;
  if (!sheet.IsUsable()) {
    Tell(sheet.GetProblem());
    sheet.reject();
    return 2;
  }
  return sheet.exec() == QDialog::Accepted ? 1 : 2;
}
