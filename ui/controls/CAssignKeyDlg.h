#pragma once
// CAssignKeyDlg ("Créer un raccourci"): captures the key combination of a
// shortcut of the shortcuts table. The value is a virtual-key code with its
// modifier flags (see VirtualKey). Except for the kinds 29 to 32, a key
// pressed alone becomes Ctrl + that key; a keypad digit alone always does;
// Pause, Num Lock and Scroll Lock are refused. OK refuses the reserved keys
// (F1, and F4 or F6 with a modifier: 39666) and a key another shortcut
// holds (6537). The caller stores the value itself.
#include <QLineEdit>
#include <cstdint>

#include "base/Chaine.h"
#include "ui/GDialog.h"
#include "ui/controls/CProgressDlg.h"

class QLabel;
class QPushButton;

// The hot-key control: shows the combination typed.
class CHotKeyCtrl : public QLineEdit {
  Q_OBJECT

 public:
  CHotKeyCtrl(int id, QWidget* parent);
  int32_t GetHotKey() const { return m_value; }
  void SetHotKey(int32_t value);
  // Kinds 29 to 32 take any combination; the others make a key without
  // modifier Ctrl + that key.
  void SetAnyCombination(bool on) { m_anyCombination = on; }

 signals:
  void HotKeyChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int32_t m_value = 0;
  bool m_anyCombination = false;
};

class CAssignKeyDlg : public GDialog {
 public:
  enum { IDD = 20508, ctlHotKey = 43069, ctlCurrent = 43071, ctlAssigned = 43070 };
  enum { IDS_NOT_ASSIGNED = 6500, IDS_ALREADY_USED = 6537, IDS_RESERVED = 39666 };

  CAssignKeyDlg(int kind, const Chaine& text, QWidget* parent = nullptr);

  // Before the dialog shows: the value it starts with; after IDOK: the value
  // captured.
  int32_t m_hotKey = 0;
  CHotKeyCtrl* GetControl() const { return m_control; }
  QLabel* GetAssignedLabel() const { return m_assigned; }
  QPushButton* GetOkButton() const { return m_ok; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(EDataExchange& dx) override;
  void OnOK() override;

 private:
  void OnChange();

  int m_kind;
  Chaine m_text;
  CHotKeyCtrl* m_control;
  QLabel* m_current;
  QLabel* m_assigned;
  QPushButton* m_ok;
};

// The notice shown while a dossier closes, titled with the application.
class CCloseDocDlg : public QDialog {
 public:
  enum { IDD = 2563 };
  explicit CCloseDocDlg(QWidget* parent = nullptr, const QString& appTitle = QString());
};

// The notice shown over the main window while the report models of a
// dossier load: "Chargement des modèles en cours...". Modeless; its owner
// shows it with Create and takes it down with DestroyWindow.
class CChargerModeles : public CProgressDlg {
 public:
  enum { IDD = 4632, ctlText = 25271 };
  CChargerModeles();

 protected:
  void BuildTemplate() override;
};
