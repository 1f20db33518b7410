#include "data/EAppServices.h"

namespace {
EAppServices* g_services = nullptr;
}

EAppServices* EAppServices::Get() { return g_services; }
void EAppServices::Register(EAppServices* services) { g_services = services; }
