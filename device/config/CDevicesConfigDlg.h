#pragma once
// CDevicesConfigDlg: the workstation's peripherals in one modal sheet: in
// the tree one node per device class (its page adds a device through the
// wizard) and under it one entry per configured device with its page. The
// pages work on one working store read from "device.xml" when the sheet
// opens; OK builds a new file from the pages alone and puts it in place of
// the old one; Cancel puts back the bytes the file held at the opening.
//
// At the opening the file's bytes are copied to "device.old" beside it
// (a copy left by an earlier opening is removed first) and read back; the
// sheet opens for changes only when that copy is sound and the file could
// be read, so that Cancel never restores anything but this opening's copy
// and OK never replaces a file the store could not read. Devices are only
// borrowed from the factory while a page is made. User-interface thread.
#include <QByteArray>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "device/DeviceKey.h"
#include "framework/qt/CTreePropSheetEx.h"

class CDeviceConfigBase;
class CDeviceConfigPage;
class CDevicesConfiguration;

class CDevicesConfigDlg : public CTreePropSheetEx {
 public:
  enum : unsigned { kCaption = 8873, kTextNoBackup = 8995, kTextUnreadable = 8996, kTextNotWritten = 8997 };
  static constexpr int kTreeWidth = 240;

  explicit CDevicesConfigDlg(QWidget* parent = nullptr);
  ~CDevicesConfigDlg() override;

  // Whether the sheet may be opened for changes; else why not.
  bool IsUsable() const { return m_problem.IsEmpty(); }
  const Chaine& GetProblem() const { return m_problem; }
  CDevicesConfiguration& GetStore() const { return *m_store; }
  // The class pages and device pages, in the order they were made.
  const std::vector<CDeviceConfigBase*>& GetPageList() const { return m_pages; }
  // "device.xml" with its extension replaced by ".old".
  static Chaine GetBackupPath(const Chaine& path);

  // The wizard's page of a new device: saved into the working store, then
  // the device's own page added under its class.
  void OnDevicePageAdded(CDeviceConfigPage* page);
  // "Supprimer ce périphérique": the page leaves the sheet, unasked.
  void OnPageRemoved(CDeviceConfigPage* page);
  void OnCaptionChanged(CDeviceConfigPage* page);

  void accept() override;
  void reject() override;

 protected:
  bool OnPageLeaving(QWidget* page) override;

 private:
  void MakeBackup();
  void RemoveBackup();
  // The device's page, or the page that keeps its settings (found in the
  // file under `group` and `element`, see CDeviceConfigKept) when the
  // factory gives none.
  CDeviceConfigPage* MakeDevicePage(const DeviceKey& key, int64_t group = 0, const Chaine& element = Chaine());
  void Append(CDeviceConfigBase* page, int64_t type);

  std::unique_ptr<CDevicesConfiguration> m_store;
  std::vector<CDeviceConfigBase*> m_pages;
  Chaine m_path;
  Chaine m_backup;
  QByteArray m_original;
  bool m_hadFile = false;
  bool m_backupMade = false;
  Chaine m_problem;
};

// The peripheral-configuration right: the number of the register's
// command that opens the sheet.
constexpr int kDroitParametragePeripheriques = 20315;

// The sheet, modal, for a user holding the peripheral-configuration right
// (the rights message otherwise): 1 when the configuration was written, 2
// when it was abandoned, refused or could not be opened for changes.
int ShowDeviceConfigDlg();
