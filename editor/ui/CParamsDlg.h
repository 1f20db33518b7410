#pragma once
// CParamsDlg: the editor's settings, asked at start-up when its command
// line lacks the dictionary or the system template folder: the data
// dictionary, the country, the folder of the system templates (which holds
// the plan) and that of the users' templates. OK is enabled only while the
// dictionary file exists and the system folder holds the plan. The
// folders confirmed with a dictionary are remembered under its file title
// (section "ParamsDlg": "SysMod(<title>)", "UsrMod(<title>)"), so that
// choosing that dictionary again fills them in.
#include <QDialog>

#include "base/Chaine.h"

class CCountryCombo;
class EFileNameEdit;
class EFolderNameEdit;
class QPushButton;

class CParamsDlg : public QDialog {
 public:
  enum {
    IDD = 4004,
    IDC_DICO = 1001,
    IDC_SYSTEM = 1002,
    IDC_USER = 1003,
    IDC_COUNTRY = 1032,
  };
  static constexpr const char* kSection = "ParamsDlg";
  // The help context of the dialog.
  static constexpr unsigned kHelpId = 0x30001;

  explicit CParamsDlg(QWidget* parent = nullptr);
  ~CParamsDlg() override;

  // Set by the caller before the dialog shows; read after OK (the country
  // in three letters, empty for every country).
  Chaine m_dicoPath;
  Chaine m_systemFolder;
  Chaine m_userFolder;
  Chaine m_country;

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Setup();
  void OnInitDialog();
  // The controls into the members.
  void SaveControls();
  void UpdateOkButton();
  void OnDicoChanged();

  EFileNameEdit* m_dico = nullptr;
  CCountryCombo* m_countries = nullptr;
  EFolderNameEdit* m_system = nullptr;
  EFolderNameEdit* m_user = nullptr;
  QPushButton* m_ok = nullptr;
  bool m_initialised = false;
};
