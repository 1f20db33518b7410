#include "framework/barquel/ZelkSaveRestoreApp.h"

namespace {
ZelkSaveRestoreApp* g_app = nullptr;
}

ZelkSaveRestoreApp* ZelkSaveRestoreApp::Get() { return g_app; }
void ZelkSaveRestoreApp::Register(ZelkSaveRestoreApp* app) { g_app = app; }
