// The template plan: "<family>\0<plan file>": the plan read for that family,
// then for another one, and its lists walked.
#include <string>

#include "base/NativePath.h"
#include "device/CDevicePlan.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t zero = input.find('\0');
  const std::string family = input.substr(0, zero);
  const std::string plan = zero == std::string::npos ? std::string() : input.substr(zero + 1);
  InputFile(reinterpret_cast<const uint8_t*>(plan.data()), plan.size(), CDevicePlan::kFileName);

  CDevicePlan reader;
  reader.SetPath(FromNativePath(WorkFolder()));
  for (const char* asked : {family.c_str(), "Ticket"}) {
    reader.ReadPlan(asked);
    for (int i = 0; i < reader.familyNames.GetSize(); ++i) reader.familySections[reader.familyNames[i]].GetSize();
    for (const auto& [section, collecs] : reader.sectionCollecs)
      for (int i = 0; i < collecs.GetSize(); ++i) collecs[i].GetLength();
  }
  return 0;
}
