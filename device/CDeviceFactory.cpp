#include "device/CDeviceFactory.h"

#include "device/CDevice.h"
#include "device/CDeviceUI.h"
#include "device/opos/COPOSCashDrawer.h"
#include "device/opos/COPOSCreditAuthorizationTerminal.h"
#include "device/opos/COPOSLineDisplay.h"
#include "device/opos/COPOSMagneticStripeReader.h"
#include "device/opos/COPOSPrinter.h"
#include "device/opos/COPOSScanner.h"
#include "device/serial/SerialDeviceClasses.h"

namespace {

template <class Device>
CDevice* Build(const Chaine& name) {
  return new Device(name);
}

}  // namespace

CDeviceFactory* EProcessSingletonTraits<CDeviceFactory>::Create() { return new CDeviceFactory; }

void EProcessSingletonTraits<CDeviceFactory>::Destroy(CDeviceFactory* factory) { delete factory; }

EProcessSingleton<CDeviceFactory>& CDeviceFactory::GetFactory() {
  static EProcessSingleton<CDeviceFactory> holder("ZelkDeviceFactory");
  return holder;
}

CDeviceFactory::CDeviceFactory() {
  for (const SSerialDeviceClass& row : SerialDeviceClasses()) AddDeviceClass(row.type, row.build);
  // OPOS adapters.
  AddDeviceClass(kDeviceKindOpos | kDeviceClassCashDrawer, &Build<COPOSCashDrawer>);
  AddDeviceClass(kDeviceKindOpos | kDeviceClassPaymentTerminal, &Build<COPOSCreditAuthorizationTerminal>);
  AddDeviceClass(kDeviceKindOpos | kDeviceClassLineDisplay, &Build<COPOSLineDisplay>);
  AddDeviceClass(kDeviceKindOpos | kDeviceClassStripeReader, &Build<COPOSMagneticStripeReader>);
  AddDeviceClass(kDeviceKindOpos | kDeviceClassPosPrinter, &Build<COPOSPrinter>);
  AddDeviceClass(kDeviceKindOpos | kDeviceClassScanner, &Build<COPOSScanner>);
}

CDeviceFactory::~CDeviceFactory() { Clean(); }

void CDeviceFactory::AddDeviceClass(int64_t type, DeviceBuilder builder) {
  for (SDeviceClass& known : m_classes)
    if (known.type == type) {
      known.build = builder;
      return;
    }
  m_classes.push_back({type, builder});
}

CDevice* CDeviceFactory::BuildDeviceFromType(int64_t type, const Chaine& name) {
  for (const SDeviceClass& known : m_classes)
    if (known.type == type) return known.build(name);
  return nullptr;
}

int CDeviceFactory::FindFailedKey(const DeviceKey& key) const {
  for (int i = 0; i < m_failedKeys.GetSize(); ++i)
    if (m_failedKeys[i] == key) return i;
  return -1;
}

bool CDeviceFactory::IsKeyFailed(const DeviceKey& key) const { return FindFailedKey(key) >= 0; }

bool CDeviceFactory::IsRetryDue(const DeviceKey& key) const {
  const int failed = FindFailedKey(key);
  return failed < 0 || std::chrono::steady_clock::now() - m_failedAt[static_cast<size_t>(failed)] >= m_retryInterval;
}

CDevice* CDeviceFactory::GetDevice(int64_t type, Chaine name, bool keep, bool open, bool silent,
                                   CDevicesConfiguration* configuration, bool retry) {
  const DeviceKey key(type, name);
  if (CDevice** cached = m_cache.Lookup(key)) return *cached;
  const int failed = FindFailedKey(key);
  if (failed >= 0) {
    if (!retry) return nullptr;
    m_failedKeys.RemoveAt(failed);
    m_failedAt.erase(m_failedAt.begin() + failed);
  }
  if (!silent) {
    m_loadingWindow.Create();
    m_loadingWindow.Show();
    m_loadingWindow.SetIcon(CDeviceUI::GetDeviceIcon(type, 32, 32));
  }
  CDevice* device = BuildDeviceFromType(type, name);
  if (!device) return nullptr;
  if (open && !name.IsEmpty() && !device->Open(configuration)) {
    if (keep && FindFailedKey(key) < 0) {
      m_failedKeys.Add(key);
      m_failedAt.push_back(std::chrono::steady_clock::now());
    }
    delete device;
    return nullptr;
  }
  if (!name.IsEmpty() && keep) m_cache.SetAt(key, device);
  return device;
}

CDevice* CDeviceFactory::GetDevice(const DeviceKey& key, bool keep, bool open, bool silent,
                                   CDevicesConfiguration* configuration, bool retry) {
  if (!key.IsUsable()) return nullptr;
  return GetDevice(key.deviceType, key.deviceName, keep, open, silent, configuration, retry);
}

CDevice* CDeviceFactory::GetDevice(Chaine key, bool keep, bool open, bool silent, CDevicesConfiguration* configuration,
                                   bool retry) {
  return GetDevice(DeviceKey::FromString(key), keep, open, silent, configuration, retry);
}

bool CDeviceFactory::IsDeviceInCache(const CDevice* device) {
  return device && m_cache.Find(DeviceKey(device->GetDeviceType(), device->GetDeviceName())) >= 0;
}

CDevice* CDeviceFactory::GetCachedDevice(const DeviceKey& key) {
  const int index = m_cache.Find(key);
  return index >= 0 ? m_cache[index].value : nullptr;
}

void CDeviceFactory::RemoveDevice(CDevice* device) {
  if (!device) return;
  const int index = m_cache.Find(DeviceKey(device->GetDeviceType(), device->GetDeviceName()));
  if (index < 0) return;
  // The cache owns what it holds: its device goes with the entry, and so does
  // the caller's when it is another device of the same key.
  CDevice* cached = m_cache[index].value;
  m_cache.RemoveAt(index);
  if (cached != device) delete cached;
  delete device;
}

void CDeviceFactory::Clean() {
  // Entries leave the cache before their device is deleted, so that a
  // destructor that asks the factory finds a consistent cache.
  while (m_cache.GetSize() > 0) {
    CDevice* device = m_cache[0].value;
    m_cache.RemoveAt(0);
    delete device;
  }
  m_cache.RemoveAll();
  m_failedKeys.RemoveAll();
  m_failedAt.clear();
}

void CDeviceFactory::HiderAlertWnd() { m_loadingWindow.Hide(); }
