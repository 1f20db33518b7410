#include "device/CDeviceMixedReport.h"

#include "device/CDeviceReport.h"
#include "framework/plandor/Plandor.h"

CDeviceMixedReport::CDeviceMixedReport(int lastPart, const char* rubricName)
    : lastPart(lastPart), rubricName(rubricName) {}

CDeviceMixedReport::~CDeviceMixedReport() = default;

int CDeviceMixedReport::Play(int part) {
  if (!report) return 0;
  if (isDevice) return static_cast<CDeviceReport*>(report)->Play(part + 1) ? 1 : 0;
  return static_cast<TReport*>(report)->Play(part);
}

int CDeviceMixedReport::End() {
  if (!report) return 0;
  if (isDevice) return static_cast<CDeviceReport*>(report)->Play(lastPart + 2) ? 1 : 0;
  static_cast<TReport*>(report)->End();
  return 1;
}

void CDeviceMixedReport::Release() {
  if (isDevice || rubricName.IsEmpty() || !data) return;
  static_cast<SPrintBase*>(data)->DeleteRubricBuffer(rubricName);
}
