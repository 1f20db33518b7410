#pragma once
// The device factory: the one object of the process that builds, opens and
// caches the peripherals. It picks the concrete class from the device type,
// keeps the devices asked for with `keep` in a cache keyed by DeviceKey, and
// remembers the keys whose opening failed so that an absent device does not
// stall every later request. While it builds a device it shows a small
// loading window, which stays until HiderAlertWnd.
//
// A device obtained with keep belongs to the factory: RemoveDevice or Clean
// release it. One obtained without keep belongs to the caller, which deletes
// it unless IsDeviceInCache says the cache holds its key. The factory takes
// no lock: it is used from the user-interface thread.
#include <chrono>
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "base/EAssociative.h"
#include "base/EProcessSingleton.h"
#include "base/PTableau.h"
#include "device/CLoadDevicesDlg.h"
#include "device/DeviceKey.h"

class CDevice;
class CDeviceFactory;
class CDevicesConfiguration;

template <>
struct EProcessSingletonTraits<CDeviceFactory> {
  static CDeviceFactory* Create();
  static void Destroy(CDeviceFactory* factory);
};

class CDeviceFactory {
 public:
  // The holder of the process's factory, named "ZelkDeviceFactory", made by
  // the first call; take the factory with Get().
  static EProcessSingleton<CDeviceFactory>& GetFactory();

  virtual ~CDeviceFactory();
  CDeviceFactory(const CDeviceFactory&) = delete;
  CDeviceFactory& operator=(const CDeviceFactory&) = delete;

  // The device of {type, name}: the cached one when the cache holds the key
  // (nothing else is done, whatever the flags); null at once when the key
  // failed before and `retry` is false. Otherwise shows the loading window
  // unless `silent`, builds the device, opens it with `configuration` (null:
  // the default store) when `open`, and caches it when `keep`. With an empty
  // name the device is built but neither opened nor cached. Null when the
  // type has no class or the opening fails; a failed opening with `keep`
  // remembers the key.
  CDevice* GetDevice(int64_t type, Chaine name, bool keep, bool open, bool silent,
                     CDevicesConfiguration* configuration, bool retry);
  // Null for a key that is not usable.
  CDevice* GetDevice(const DeviceKey& key, bool keep, bool open, bool silent, CDevicesConfiguration* configuration,
                     bool retry);
  // The key in its string form (DeviceKey::FromString).
  CDevice* GetDevice(Chaine key, bool keep, bool open, bool silent, CDevicesConfiguration* configuration,
                     bool retry);

  // Whether the cache holds a device under the key of `device` (its type and
  // name; the pointer itself is not compared). False for null.
  bool IsDeviceInCache(const CDevice* device);
  // The device the cache holds under `key`; null when it holds none. Builds
  // and opens nothing.
  CDevice* GetCachedDevice(const DeviceKey& key);
  // When the cache holds the key of `device`: drops the entry, deletes the
  // cached device and `device` when it is another one. Otherwise, and for
  // null, nothing: the device is not deleted.
  void RemoveDevice(CDevice* device);
  // Deletes every cached device and forgets every failed key.
  void Clean();
  // Hides the loading window when it exists.
  void HiderAlertWnd();

  // Whether a key whose opening failed may be tried again: it failed at
  // least the retry interval ago (true for a key that did not fail), so
  // that a device plugged in later is found at its next use without an
  // absent one being tried at every use.
  bool IsRetryDue(const DeviceKey& key) const;
  static constexpr std::chrono::milliseconds kRetryInterval{3000};
  // For tests: another interval (kRetryInterval by default).
  void SetRetryInterval(std::chrono::milliseconds interval) { m_retryInterval = interval; }

  // For tests and diagnostics.
  bool IsKeyFailed(const DeviceKey& key) const;
  int GetCachedCount() const { return m_cache.GetSize(); }
  int GetFailedCount() const { return m_failedKeys.GetSize(); }
  CLoadDevicesDlg& GetLoadingWindow() { return m_loadingWindow; }

 protected:
  using DeviceBuilder = CDevice* (*)(const Chaine& name);

  CDeviceFactory();

  // A new device of the class registered for exactly this type (all 64
  // bits), neither opened nor cached; null when none is.
  CDevice* BuildDeviceFromType(int64_t type, const Chaine& name);
  // Registers the class built for a type; a type registered again takes the
  // new builder. The constructor registers the library's drivers; a test
  // registers its own through a factory of its own.
  void AddDeviceClass(int64_t type, DeviceBuilder builder);

 private:
  friend struct EProcessSingletonTraits<CDeviceFactory>;

  struct SDeviceClass {
    int64_t type;
    DeviceBuilder build;
  };

  int FindFailedKey(const DeviceKey& key) const;

  std::vector<SDeviceClass> m_classes;
  FAssociative<DeviceKey, CDevice*> m_cache;
  PTableau<DeviceKey> m_failedKeys;
  // When each failed key failed, in the order of m_failedKeys.
  std::vector<std::chrono::steady_clock::time_point> m_failedAt;
  std::chrono::milliseconds m_retryInterval = kRetryInterval;
  CLoadDevicesDlg m_loadingWindow;
};
