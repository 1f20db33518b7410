#include "device/DeviceKey.h"

DeviceKey DeviceKey::FromString(const Chaine& text) {
  DeviceKey key;
  const int hash = text.FindChar('#');
  if (hash < 0) return key;
  Chaine number = text.Left(hash);
  number.RemoveChar(' ');
  key.deviceType = number.ToInt64();
  key.deviceName = text.MidFrom(hash + 1);
  return key;
}

Chaine DeviceKey::ToString() const {
  if (!IsUsable()) return Chaine();
  Chaine text;
  text.SetInt64(deviceType);
  text += "#";
  text += deviceName;
  return text;
}
