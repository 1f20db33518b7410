#pragma once
// What the OPOS tests share: an isolated folder, settings root and device
// store, template folders, the message recorder, a factory with the
// library's classes, and a receipt printed from a template.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/EAppServices.h"
#include "device/CDeviceFactory.h"
#include "device/CPOSPrinter.h"
#include "device/SDeviceReportBase.h"
#include "tests/device/FakeDevices.h"
#include "tests/trace/TraceTestSupport.h"

// The library's own class table, in a factory of the test's own.
class LibraryFactory : public CDeviceFactory {
 public:
  LibraryFactory() = default;
};

class OposTest : public TraceTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The template folder's path of `name`.
  Chaine Template(const std::string& name) const;
  // Prints a receipt whose header section holds `line` (template syntax).
  bool PrintReceipt(CPOSPrinter& printer, const std::string& line);
  // Shows `line` through a display template.
  void Display(CLineDisplay& display, const std::string& line, bool remember = true);
  // The texts of notification `code` sent by `device` from now on.
  std::vector<std::string>& Listen(CDevice& device, uint32_t code);
  // The contents of the recorded messages.
  std::vector<std::string> MessageTexts() const;
  // The message a device shows: which device (class `kind`, `name`, its
  // `connection`, empty when none is declared), `text`, then, for a device
  // of our service objects' `category` that could not be reached (empty:
  // no advice), what to check.
  static std::string Shown(const std::string& kind, const std::string& name, const std::string& connection,
                           const std::string& text, const std::string& category = "");

  std::unique_ptr<EMessageRecorder> messages;
  std::unique_ptr<MemoryDevicesConfiguration> configuration;
  LibraryFactory factory;

 private:
  std::vector<std::unique_ptr<std::vector<std::string>>> m_heard;
};
