#pragma once
// COSKController: the one on-screen keyboard of the process and the touch
// control it types into. The keyboard lives on the user-interface thread,
// which alone calls these functions. It is made at the first focus on a
// touch control that may open it and ends when the last touch control
// goes; the next focus makes a new one.
#include <QPointer>

class COSKDlg;
class CRegisterSettings;
class QWidget;

class COSKController {
 public:
  // The register settings read at every focus ("Clavier Tactile" of
  // "Ventes"); none: the keyboard opens only for controls that force it.
  static void SetRegisterSettings(const CRegisterSettings* settings);
  static const CRegisterSettings* RegisterSettings();

  // Shows the keyboard without activating it, made first when there is
  // none; kept above the window of `control` (a full-screen window would
  // cover a window of its own).
  static COSKDlg* ShowKeyboard(QWidget* control = nullptr);
  static void HideKeyboard();
  // The keyboard; null when there is none.
  static COSKDlg* GetKeyboardWindow();
  // Ends the keyboard.
  static void QuitKeyboard();

  // `control` becomes the target when it is a touch control.
  static void SetTarget(QWidget* control);
  static QWidget* Target();
  // Set when a touch control lost the focus, cleared when a target is
  // taken.
  static bool FocusLeaving();
  static void SetFocusLeaving(bool leaving);

  // Touch controls alive; the last one released ends the keyboard.
  static void AddControl();
  static void ReleaseControl();
  static int ControlCount();
};
