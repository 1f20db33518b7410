#include "reports/framework/ReportAppServices.h"

namespace {
ReportAppServices* g_services = nullptr;
}

ReportAppServices* ReportAppServices::Get() { return g_services; }
void ReportAppServices::Register(ReportAppServices* services) { g_services = services; }
