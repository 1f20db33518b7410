#pragma once
// CPMReportList: the template list of the editor, over the folders of
// theParams, system templates included.
#include "device/CDeviceReportList.h"

class CPMReportList : public CDeviceReportList {
 public:
  // `scan`: the folders' files are listed at once, as the look-ups by
  // name need; without it the operations that scan do so themselves.
  explicit CPMReportList(bool scan);
};
