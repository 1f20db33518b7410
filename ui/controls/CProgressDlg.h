#pragma once
// CProgressDlg: the modeless progress dialog of long operations. While it
// is up its owner window is disabled; Cancel (button or Escape) is kept
// until the operation asks for it and never closes the dialog. With
// message pumping on, each step lets the pending events through, so the
// screen stays painted and Cancel is seen. A bar holds 16-bit positions: a
// range above 65535 is divided (lower bound, positions and moves alike) by
// upper / 65535 + 1.
//
// Variants: CProgressClient (caption and two text lines, the one used
// most), CProgressClientOxatis (with the web-shop exchange's icon),
// CProgressFacture (invoice generation), CProgressPrintDlg (document
// printing, with a Cancel button).
#include <QPointer>

#include "base/Chaine.h"
#include "ui/GDialog.h"
#include "ui/controls/IProgressDlg.h"

class QLabel;
class QProgressBar;

class CProgressDlg : public GDialog, public virtual IProgressDlg {
 public:
  // Controls of the templates.
  enum { ctlBar = 4572, ctlAction = 25271, ctlDetail = 25233, ctlStatus = 27254 };
  // The templates this class builds.
  enum { IDD_CLIENT = 4646, IDD_FACTURE = 4647, IDD_PRINT = 4644 };

  CProgressDlg(unsigned templateId, bool pump);
  ~CProgressDlg() override;

  // Shows the dialog over `parent`'s window (null: the active window),
  // disabling that window when it was enabled. False when nothing shows.
  virtual bool Create(QWidget* parent);
  // Enables the owner again when Create disabled it, and hides the dialog.
  void DestroyWindow();

  void PumpMessages();
  void SetCaption(const Chaine& text);
  void SetStatusText(const Chaine& text);

  bool IsCancelled() override;
  void SetRange(int32_t lower, int32_t upper) override;
  void SetStep(int32_t step) override;
  void SetPos(int32_t position) override;
  void OffsetPos(int32_t delta) override;
  void StepIt() override;
  void ShowProgress(bool show, int32_t count) override;

  // What the bar shows; null for a template without a bar.
  QProgressBar* GetBar() const { return m_bar; }
  int32_t GetDivisor() const { return m_divisor; }

 protected:
  void OnCancel() override;
  // Builds the template's controls.
  virtual void BuildTemplate();
  QLabel* AddText(int id, int x, int y, int w, int h);
  // The bar (control ctlBar) and a 32-pixel icon of the style, placed in
  // dialog units as AddText.
  QProgressBar* AddProgressBar(int x, int y, int w, int h);
  QLabel* AddStyleIcon(int id, int x, int y, int standardPixmap);
  // Dialog units to pixels.
  static int DialogPx(int units);
  void SetText(int id, const Chaine& text);

  QProgressBar* m_bar = nullptr;

 private:
  void ShowPosition();

  QPointer<QWidget> m_owner;
  bool m_cancel = false;
  int32_t m_lower = 0, m_upper = 100, m_step = 10;
  int32_t m_position = 0;  // unscaled
  int32_t m_divisor = 1;
  bool m_pump;
  bool m_ownerDisabled = false;
};

class CProgressClient : public CProgressDlg {
 public:
  enum { ctlIcon = 25758 };
  explicit CProgressClient(const Chaine& title);
  bool Create(QWidget* parent) override;
  void SetActionText(const Chaine& text, bool pump = true);
  void SetDetailText(const Chaine& text, bool pump = true);
  void HideActionText(bool hide);
  QLabel* GetIcon() const { return m_icon; }

 protected:
  void BuildTemplate() override;

 private:
  Chaine m_title;
  QLabel* m_icon = nullptr;
};

class CProgressClientOxatis : public CProgressClient {
 public:
  explicit CProgressClientOxatis(const Chaine& title) : CProgressClient(title) {}
  bool Create(QWidget* parent) override;
};

class CProgressFacture : public CProgressDlg {
 public:
  CProgressFacture();

 protected:
  void BuildTemplate() override;
};

class CProgressPrintDlg : public CProgressDlg {
 public:
  enum { ctlIcon = 25415 };
  explicit CProgressPrintDlg(bool pump);
  void SetActionText(const Chaine& text) { SetText(ctlAction, text); }
  void SetDetailText(const Chaine& text) { SetText(ctlDetail, text); }

 protected:
  void BuildTemplate() override;
};
