#pragma once
// CTactileCtrl: what a touch entry control adds to its control class. On
// the focus it shows the on-screen keyboard, with itself as the target,
// when it may: never while not enabled, always with force, otherwise when
// the register's "Clavier Tactile" (section "Ventes") is not 0, read at
// every focus. On leaving it hides the keyboard; the control class's own
// handling, its validation included, then runs as it always does.
#include <cstdint>

#include "register/touch/OskLook.h"

class QWidget;

class CTactileCtrl {
 public:
  // `self`: the control's widget.
  explicit CTactileCtrl(QWidget* self);
  virtual ~CTactileCtrl();
  CTactileCtrl(const CTactileCtrl&) = delete;
  CTactileCtrl& operator=(const CTactileCtrl&) = delete;

  // The focus-gain step; the keyboard shown or not as said above.
  void OpenKeyboard();
  // The focus-loss step: hides the keyboard; true.
  bool CloseKeyboard();
  // Whether a focus would open the keyboard now.
  bool WouldOpen() const;

  // The look given to the keyboard instead of the screen settings'.
  void SetKeyboardLook(uint32_t background, uint32_t key, uint32_t text, const screen_store::LogFont& font);
  // That look; null while the screen settings' is used.
  const OskLook* GetKeyboardLook() const { return m_customLook ? &m_look : nullptr; }

  bool force = false;
  bool enabled = true;

 private:
  QWidget* m_self;
  bool m_busy = false;
  bool m_customLook = false;
  OskLook m_look;
};
