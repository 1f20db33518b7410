#pragma once
// The rows of the device factory's class table for the serial drivers.
#include <cstdint>
#include <span>

#include "base/Chaine.h"

class CDevice;

struct SSerialDeviceClass {
  int64_t type;
  CDevice* (*build)(const Chaine& name);
};

// Printer, display, drawer and payment terminal, of the serial kind.
std::span<const SSerialDeviceClass> SerialDeviceClasses();
