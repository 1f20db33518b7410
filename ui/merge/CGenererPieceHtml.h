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
class CPieceLines;
class GDataTable;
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
  };
  enum Format { kText, kWord, kHtml };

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
  // the number of the message that says why (shown unless `quiet`).
  int Run(bool quiet = false);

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

 private:
  void PrepareFolder();
  void ListTemplates();
  void OnAddressBook();
  Chaine SettingsPath() const;

  long m_position;
  Chaine m_typeName;
  bool m_sales = true;
  Format m_format = kText;
  Chaine m_folder;
  std::vector<Chaine> m_names;
  Chaine m_outputPath, m_recipientAddress, m_recipientName, m_subject, m_message, m_caption;
  std::unique_ptr<GDataTable> m_documents;
  std::unique_ptr<CPieceLines> m_lines;
  std::unique_ptr<RemplFieldAccess> m_access;
  std::unique_ptr<CMergeOutput> m_output;
  QLineEdit* m_subjectEdit;
  QPlainTextEdit* m_messageEdit;
  QLineEdit* m_recipientEdit;
  CButtonAdrBook* m_addressBook;
  QRadioButton* m_buttons[3];
  QComboBox* m_templates;
  QPushButton *m_print, *m_preview, *m_edit;
};
