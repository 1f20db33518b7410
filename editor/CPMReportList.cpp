#include "editor/CPMReportList.h"

#include "editor/CPMParams.h"

CPMReportList::CPMReportList(bool scan) : CDeviceReportList(theParams.m_folders, scan, true) {}
