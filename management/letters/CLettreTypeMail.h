#pragma once
// The sending choices of the letter dialog: the e-mail dialog (subject,
// message, files attached, grouped sending) and the SMS dialog (provider
// and deferred sending). Both fill the letter page's state on OK; the
// merge then prepares the messages, which go once the program is idle.
#include <QDateTime>

#include "base/Chaine.h"
#include "ui/GDialog.h"

class CLettreTypeDlg;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class CLettreTypeMail : public GDialog {
 public:
  enum {
    IDD = 4389,
    IDC_SUJET = 25929,
    IDC_MESSAGE = 25928,
    IDC_PIECES = 25959,
    IDC_JOINDRE = 25958,
    IDC_REGROUPE = 25961,
  };
  static constexpr int kMaxSubject = 256;

  CLettreTypeMail(CLettreTypeDlg& page, const Chaine& templateName, const Chaine& binder, QWidget* parent);

  // Adds files the user chose: regular files only, each once.
  void AddFiles(const QStringList& files);
  QLineEdit* GetSubject() const { return m_subject; }
  QPlainTextEdit* GetMessage() const { return m_message; }
  QListWidget* GetFiles() const { return m_files; }
  QCheckBox* GetGrouped() const { return m_grouped; }

 protected:
  void OnOK() override;

 private:
  CLettreTypeDlg& m_page;
  QLineEdit* m_subject = nullptr;
  QPlainTextEdit* m_message = nullptr;
  QListWidget* m_files = nullptr;
  QCheckBox* m_grouped = nullptr;
};

class CLettreTypeSMS : public GDialog {
 public:
  enum { IDD = 28124, IDC_FOURNISSEUR = 28230, IDC_DIFFERER = 54004, IDC_DATE = 26841 };

  CLettreTypeSMS(CLettreTypeDlg& page, QWidget* parent);
  // Whether a provider is there to choose; without one the dialog is not
  // shown and the user is told one must be configured.
  static bool HasProvider();
  QComboBox* GetProviders() const { return m_providers; }
  QCheckBox* GetDeferred() const { return m_deferred; }
  QDateTimeEdit* GetWhen() const { return m_when; }

 protected:
  void OnOK() override;

 private:
  CLettreTypeDlg& m_page;
  QComboBox* m_providers = nullptr;
  QCheckBox* m_deferred = nullptr;
  QDateTimeEdit* m_when = nullptr;
};
