#pragma once
// The "Internet" branch of the preferences: a heading page that says what
// the branch holds, and the pages of the HTTP and FTP proxies (server,
// port, user and password; the password goes to the secret store).
#include "management/app/preferences/CNewPrefPage.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

class CNewPrefInternet : public CNewPrefPage {
 public:
  enum { IDD = 4637, IDS_INTERNET = 5116, IDS_TITRE = 64938, IDS_LISTE = 64939 };
  explicit CNewPrefInternet(QWidget* parent = nullptr);

 protected:
  void OnInitDialog() override;
};

// A proxy page: its settings are read when the page is first shown and
// written by its OK.
class CNewPrefConfigProxy : public CNewPrefPage {
 public:
  enum {
    IDC_UTILISER = 64940,
    IDC_SERVEUR = 64941,
    IDC_PORT = 64942,
    IDC_UTILISATEUR = 64943,
    IDC_MOT_DE_PASSE = 64944,
  };
  bool OnOK() override;
  QCheckBox* GetUtiliser() const { return m_utiliser; }
  QLineEdit* GetServeur() const { return m_serveur; }
  QSpinBox* GetPort() const { return m_port; }
  QLineEdit* GetUtilisateur() const { return m_utilisateur; }
  QLineEdit* GetMotDePasse() const { return m_motDePasse; }

 protected:
  // `http` chooses the HTTP proxy, else the FTP one.
  CNewPrefConfigProxy(unsigned captionId, bool http, QWidget* parent);
  void OnInitDialog() override;

 private:
  bool m_http;
  QCheckBox* m_utiliser = nullptr;
  QLineEdit* m_serveur = nullptr;
  QSpinBox* m_port = nullptr;
  QLineEdit* m_utilisateur = nullptr;
  QLineEdit* m_motDePasse = nullptr;
};

class CNewPrefConfigProxyHTTP : public CNewPrefConfigProxy {
 public:
  enum { IDS_CAPTION = 6829 };
  // Moves the older HTTP settings first, so that the page reads them.
  explicit CNewPrefConfigProxyHTTP(QWidget* parent = nullptr);
};

class CNewPrefConfigProxyFTP : public CNewPrefConfigProxy {
 public:
  enum { IDS_CAPTION = 6830 };
  explicit CNewPrefConfigProxyFTP(QWidget* parent = nullptr);
};

class EPageConfigSMS;

// The SMS providers' page, shown only when the program knows a provider.
class CNewPrefConfigSMS : public CNewPrefPage {
 public:
  enum { IDS_CAPTION = 7170 };
  explicit CNewPrefConfigSMS(QWidget* parent = nullptr);
  bool OnOK() override;
  EPageConfigSMS* GetPage() const { return m_page; }

 protected:
  void OnInitDialog() override;

 private:
  EPageConfigSMS* m_page = nullptr;
};
