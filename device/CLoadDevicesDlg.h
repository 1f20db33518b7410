#pragma once
// The small window that the device factory shows while it builds and opens
// a device: the device's icon and "Chargement des périphériques...". The
// object lives as long as the factory; its window is made on first use, then
// only shown and hidden, and has no close button.
#include <QImage>
#include <QPointer>

class QDialog;
class QLabel;

class CLoadDevicesDlg {
 public:
  CLoadDevicesDlg() = default;
  ~CLoadDevicesDlg();
  CLoadDevicesDlg(const CLoadDevicesDlg&) = delete;
  CLoadDevicesDlg& operator=(const CLoadDevicesDlg&) = delete;

  // Makes the window, without parent, captioned with the application's
  // title; nothing when it exists or when no widget application runs.
  void Create();
  bool IsCreated() const { return !m_window.isNull(); }
  // Nothing while the window is not made.
  void Show();
  void Hide();
  bool IsVisible() const;
  // Puts the icon into the icon control in place of the current one; a null
  // icon keeps the current one.
  void SetIcon(const QImage& icon);
  const QImage& GetIcon() const { return m_icon; }
  // The window, for tests; null until made.
  QDialog* GetWindow() const;

 private:
  QPointer<QDialog> m_window;
  QLabel* m_iconControl = nullptr;
  QImage m_icon;
};
