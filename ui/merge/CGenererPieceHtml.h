#pragma once
// CGenererPieceHtml: the dialog "Envoi d'une pièce par e-mail": the
// recipient, the subject, the message, the format (text, Word, HTML) and a
// template of that format, into which the document is merged. After OK the
// caller takes the merged file (in a private folder that goes with the
// output object), the recipient, the subject and the message.
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "ui/GDialog.h"
#include "ui/merge/CPieceMerge.h"

class CButtonAdrBook;
class CInfos;
class CPiece;
class CPieceLines;
class EEditComboContact;
class ErField;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class RemplFieldAccess;

class CGenererPieceHtml : public GDialog {
 public:
  enum {
    ctlSubject = 25929,
    ctlAddressBook = 25926,
    ctlTexte = 25901,
    ctlHtml = 25899,
    ctlWord = 25897,
    ctlPrint = 27251,
    ctlPreview = 27252,
    ctlEdit = 25705,
    ctlTemplates = 27017,
    ctlMessage = 25928,
    ctlRecipient = 25217,
    ctlEuro = 25287,
  };
  enum Format { kText, kWord, kHtml };
  // The fields the merge adds to the document's: the amount still due
  // and that amount in words.
  static constexpr const char* kAmountDueField = "ResteAPayer2";
  static constexpr const char* kAmountInWordsField = "MontantEnLettres";

  // The document at `position` of the documents table; `typeName` the name
  // of its type (the settings file and the templates are named after it).
  CGenererPieceHtml(long position, const Chaine& typeName, QWidget* parent = nullptr);
  ~CGenererPieceHtml() override;

  Format GetFormat() const { return m_format; }
  void ChooseFormat(Format format);
  // The templates listed: names (file names to the first dot) and texts.
  const std::vector<Chaine>& GetTemplateNames() const { return m_names; }
  const Chaine& GetTemplatesFolder() const { return m_folder; }

  // Merges the chosen template into the output folder; 0 on success, else
  // the number of the message that says why (shown unless `quiet`). The
  // document is first made ready as for printing, in the company's
  // currency or in its own (the currency box).
  int Run(bool quiet = false);
  // Prints the last merge on the program's default printer; false, said,
  // when there is no printer or the printing failed.
  bool Print();
  bool IsCompanyCurrency() const { return m_companyCurrency; }

  // Results after OK.
  const Chaine& GetOutputPath() const { return m_outputPath; }
  std::unique_ptr<CMergeOutput> TakeOutput() { return std::move(m_output); }
  const Chaine& GetRecipientAddress() const { return m_recipientAddress; }
  const Chaine& GetRecipientName() const { return m_recipientName; }
  const Chaine& GetSubject() const { return m_subject; }
  const Chaine& GetMessage() const { return m_message; }
  const Chaine& GetCaption() const { return m_caption; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  // The recipient field asks for its list (2128): the contacts chooser;
  // it took a contact (2132): that contact's name.
  bool event(QEvent* event) override;

 private:
  void BindRecipient();
  void PrepareFolder();
  void ListTemplates();
  void OnAddressBook();
  // Opens a template or the merged file with the desktop; a failure is said.
  bool Open(const Chaine& path);
  Chaine SettingsPath() const;

  long m_position;
  Chaine m_typeName;
  bool m_sales = true;
  Format m_format = kText;
  Chaine m_folder;
  std::vector<Chaine> m_names;
  Chaine m_merged;
  Chaine m_outputPath, m_recipientAddress, m_recipientName, m_subject, m_message, m_caption;
  bool m_companyCurrency = true;
  std::unique_ptr<CPiece> m_documents;
  std::unique_ptr<CInfos> m_infos;
  std::unique_ptr<CPieceLines> m_lines;
  std::unique_ptr<RemplFieldAccess> m_access;
  ErField* m_amountDue = nullptr;
  ErField* m_amountInWords = nullptr;
  std::unique_ptr<CMergeOutput> m_output;
  QLineEdit* m_subjectEdit;
  QPlainTextEdit* m_messageEdit;
  EEditComboContact* m_recipientEdit;
  char m_partyCode[12] = {};
  CButtonAdrBook* m_addressBook;
  QCheckBox* m_euro;
  QRadioButton* m_buttons[3];
  QComboBox* m_templates;
  QPushButton *m_print, *m_preview, *m_edit;
};
