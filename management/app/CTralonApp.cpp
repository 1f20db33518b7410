#include "management/app/CTralonApp.h"

#include "framework/qt/ELongOperationFeedback.h"

namespace {
CTralonApp* g_app = nullptr;
}

CTralonApp::CTralonApp() : m_feedback(std::make_unique<ELongOperationFeedback>()) {
  g_app = this;
  EAppServices::Register(this);
}

CTralonApp::~CTralonApp() {
  if (EAppServices::Get() == this) EAppServices::Register(nullptr);
  if (g_app == this) g_app = nullptr;
}

CTralonApp* CTralonApp::GetApp() { return g_app; }

void CTralonApp::TransactionStarted() { ++m_transactions; }

void CTralonApp::TransactionEnded() {
  if (m_transactions > 0) --m_transactions;
}

void CTralonApp::ShowLongOperation(const Chaine& text) { m_feedback->Show(text); }
void CTralonApp::HideLongOperation() { m_feedback->Hide(); }
bool CTralonApp::IsBreakRequested() { return m_feedback->IsBreakRequested(); }

void CTralonApp::CloseAllFiles() { m_transactions = 0; }
