#pragma once
// CFaxPiecesDlg: sends a document, or the reminder letter of a customer,
// by e-mail instead of the printer. It takes the recipient among the
// party's contacts (or as typed), the subject, the message (a standard
// text may be added to it), files to attach and the template, writes
// them into the report's provider and ends like the report dialog's print
// command (27251); the caller then runs the report as a PDF in the
// program's private folder and mails it. The choices are kept per
// document kind, or per reminder date, in the user's settings.
//
// Faxing has no line here: in fax mode the dialog says so and ends
// cancelled; CFaxRelances refuses the same way.
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/CDlgPrintDefault.h"
#include "reports/sending/SendingSettings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

class CFaxPiecesDlg : public CDlgPrintDefault {
 public:
  enum { IDD = 4244, kModeFax = 0, kModeMail = 1 };
  enum {
    IDC_TO = 25217,
    IDC_ADDRESS_BOOK = 25926,
    IDC_SUBJECT = 25929,
    IDC_MESSAGE = 25928,
    IDC_STANDARD_TEXTS = 25930,
    IDC_ATTACHMENTS = 28055,
    IDC_ATTACH = 27927,
    IDC_RESEND = 27579,
    IDC_FORMAT = 26241,
    IDC_DEFAULT_MODEL = 27578,
    ID_SEND = 27251,
    kMaxSubject = 256,
  };

  // Exactly one of `document` (a document record) and `customer` (a
  // customer record) is given; `referenceDate` names a reminder.
  CFaxPiecesDlg(QWidget* parent, SPrintOption* provider, const uint8_t* document, const uint8_t* customer, int mode,
                int tableId, const EDate& referenceDate = EDate());
  ~CFaxPiecesDlg() override;

  bool OnInitDialog() override;
  void OnPrint() override;

  // What the user does, for the tests and the buttons.
  void AddAttachments(const std::vector<Chaine>& files);
  void AppendStandardText(const Chaine& rtf);

  const Chaine& GetCaption() const { return m_caption; }
  const Chaine& GetBaseName() const { return m_baseName; }
  // The settings of the document's kind (its type's name), or of the
  // reminder's date.
  Chaine GetSettingsPath() const { return sending::SettingsPath(m_settingsName); }
  const Chaine& GetRecipientName() const { return m_recipientName; }
  QComboBox* GetToCombo() const { return m_to; }
  QLineEdit* GetSubjectEdit() const { return m_subject; }
  QPlainTextEdit* GetMessageEdit() const { return m_message; }
  QListWidget* GetAttachmentList() const { return m_attachments; }
  QCheckBox* GetResendCheck() const { return m_resend; }
  QComboBox* GetFormatCombo() const { return m_format; }

  // The standard text chosen in the list (its RTF), and the files chosen
  // to attach; the tests put their own.
  static std::function<bool(QWidget* parent, Chaine& rtf)>& ChooseStandardText();
  static std::function<std::vector<Chaine>(QWidget* parent)>& ChooseFiles();

 private:
  void BuildMailControls();
  void FillContacts(uint8_t kind, const Chaine& partyCode, const Chaine& chosenContact);
  // The attachments that may go: files the user chose in this dialog go
  // at once, files kept from the last sending only once confirmed.
  bool ConfirmAttachments(std::vector<Chaine>& files);

  int m_mode;
  std::vector<uint8_t> m_document;
  std::vector<uint8_t> m_customer;
  EDate m_referenceDate;
  Chaine m_caption;
  Chaine m_baseName;
  Chaine m_settingsName;
  Chaine m_recipientName;
  sending::MailSettings m_settings;
  // Files that the user chose here, as opposed to kept from the settings.
  std::vector<Chaine> m_chosen;
  std::vector<Chaine> m_contactNames;
  QComboBox* m_to = nullptr;
  QLineEdit* m_subject = nullptr;
  QPlainTextEdit* m_message = nullptr;
  QListWidget* m_attachments = nullptr;
  QCheckBox* m_resend = nullptr;
  QComboBox* m_format = nullptr;
  QCheckBox* m_defaultModel = nullptr;
};

// CFaxRelances: the fax recipient of one customer in a faxed reminder
// run. There is no fax line here: it says so and ends cancelled, which
// stops the run.
class CFaxRelances {
 public:
  static int Run(QWidget* parent);
};
