#include "register/touch/CTactileCtrl.h"

#include <QApplication>

#include "register/settings/CRegisterSettings.h"
#include "register/touch/COSKController.h"
#include "register/touch/COSKDlg.h"

CTactileCtrl::CTactileCtrl(QWidget* self) : m_self(self) { COSKController::AddControl(); }

CTactileCtrl::~CTactileCtrl() { COSKController::ReleaseControl(); }

bool CTactileCtrl::WouldOpen() const {
  if (!enabled) return false;
  if (force) return true;
  const CRegisterSettings* settings = COSKController::RegisterSettings();
  return settings && settings->GetClavierTactile();
}

void CTactileCtrl::OpenKeyboard() {
  if (m_busy) return;
  m_busy = true;
  if (WouldOpen()) {
    COSKDlg* keyboard = COSKController::ShowKeyboard(m_self);
    if (m_customLook) keyboard->SetLook(m_look);
    COSKController::SetTarget(m_self);
  }
  m_busy = false;
}

bool CTactileCtrl::CloseKeyboard() {
  // A display server that activated the keyboard all the same: the focus
  // comes back at once (COSKDlg), the keyboard stays.
  COSKDlg* keyboard = COSKController::GetKeyboardWindow();
  if (keyboard && QApplication::activeWindow() == keyboard) return true;
  if (!m_busy && enabled) {
    COSKController::SetFocusLeaving(true);
    COSKController::HideKeyboard();
  }
  return true;
}

void CTactileCtrl::SetKeyboardLook(uint32_t background, uint32_t key, uint32_t text,
                                   const screen_store::LogFont& font) {
  m_look = OskLook{background, key, text, font};
  m_customLook = true;
}
