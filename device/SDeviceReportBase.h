#pragma once
// The request of one ticket rendering: owned by the caller (usually on its
// stack) for the duration of a print or display call. Callers extend it with
// data of their own after these fields; the callbacks receive the caller's
// pointer and cast it back.
#include <cstdint>

#include "base/Chaine.h"

class CDeviceReport;

// How the sections and their lines are put together: sections separated
// by line breaks (printers); breaks removed; or each line to its row, the
// sections joined without a break (customer display).
enum : int32_t { kMultiLineNone = 0, kMultiLineSections = 1, kMultiLineRows = 2 };

struct SDeviceReportBase {
  int32_t printTraining = 1;  // each copy starts with the training-mode banner
  int32_t trainingMode = 0;   // the register runs in training mode
  int32_t multiLine = 1;      // kMultiLine... below
  int32_t controlTape = 0;    // a receipt is also printed on the journal station
  uint32_t copies = 1;        // how many times the print callback is called
  Chaine family;              // template family
  Chaine modelePath;          // full path of the template file
  CDeviceReport* report = nullptr;  // the renderer the callbacks use, set while rendering
  Chaine planPath;            // folder of the plan file for a rendering without callbacks
};

// The data callback (makes the caller's records available to the template)
// and the print callback (plays the template's sections).
using DeviceReportCallback = uint32_t (*)(SDeviceReportBase* request);
