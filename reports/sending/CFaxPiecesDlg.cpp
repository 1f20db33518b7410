#include "reports/sending/CFaxPiecesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "business/company/CTextes.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "dict/Client.h"
#include "business/parties/CContacts.h"
#include "data/EAppServices.h"
#include "framework/mailer/EMailSender.h"
#include "framework/qt/QtText.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/SPrintOption.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "ui/controls/GSplitButton.h"

namespace {

Chaine SendingRecordText(const uint8_t* record, int offset, int width) {
  std::string text(reinterpret_cast<const char*>(record) + offset, width);
  text.resize(std::strlen(text.c_str()));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  return Chaine(text.substr(start).c_str());
}

template <class T>
T* SendingNumbered(T* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

int SendingAsk(QWidget* parent, const Chaine& text) {
  return EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                       Chaine(), EAppServices::kTaskIconInformation, EAppServices::kTaskButtonNo);
}

void SendingTell(QWidget* parent, const Chaine& text) {
  EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
}

const char* const kNoFaxText = "La télécopie n'est pas disponible : aucun service de télécopie n'est installé.";

}  // namespace

std::function<bool(QWidget* parent, Chaine& rtf)>& CFaxPiecesDlg::ChooseStandardText() {
  static std::function<bool(QWidget*, Chaine&)> choose = [](QWidget* parent, Chaine& rtf) {
    CBrowseDlgTralon list(CTextes::kTableId, parent);
    if (list.exec() != QDialog::Accepted || !list.GetTable()) return false;
    CTextes texts;
    const long position = list.GetTable()->GetCurrent();
    if (position < 0 || texts.RePos(position) < 0) return false;
    std::string blob;
    texts.GetBlobValue(CTextes::kVariableTexte, blob);
    rtf = Chaine(blob.data(), static_cast<int>(blob.size()));
    return true;
  };
  return choose;
}

std::function<std::vector<Chaine>(QWidget* parent)>& CFaxPiecesDlg::ChooseFiles() {
  static std::function<std::vector<Chaine>(QWidget*)> choose = [](QWidget* parent) {
    std::vector<Chaine> files;
    for (const QString& file : QFileDialog::getOpenFileNames(parent, QStringLiteral("Joindre"), QString(),
                                                             QStringLiteral("Tous (*.*)")))
      files.push_back(FromQString(file));
    return files;
  };
  return choose;
}

CFaxPiecesDlg::CFaxPiecesDlg(QWidget* parent, SPrintOption* provider, const uint8_t* document, const uint8_t* customer,
                             int mode, int tableId, const EDate& referenceDate)
    : CDlgPrintDefault(tableId, provider, IDD, parent, false), m_mode(mode), m_referenceDate(referenceDate) {
  if (document) m_document.assign(document, document + CPiece::kTailleRecord);
  if (customer) m_customer.assign(customer, customer + dict::Client::kSize);
  if (document && provider) provider->m_printEuro = 0;
  if (m_mode == kModeMail) BuildMailControls();
}

CFaxPiecesDlg::~CFaxPiecesDlg() = default;

void CFaxPiecesDlg::BuildMailControls() {
  // The report dialog's own buttons give way to "&Envoyer" with its menu.
  for (int id : {int(IDC_SELECTION), int(IDC_EURO), int(IDC_THOUSANDS), int(IDC_SORT), int(IDC_FILTER), 27251, 27252,
                 int(ID_SETUP_PRINTER), int(ID_EDIT_MODEL), int(ID_FILTERS), int(ID_OPTIONS), 25505, 25161}) {
    if (QWidget* w = findChild<QWidget*>(QStringLiteral("ctl%1").arg(id))) {
      w->setVisible(false);
      w->setObjectName(QString());
    }
  }
  auto* form = new QFormLayout;
  m_to = SendingNumbered(new QComboBox(this), IDC_TO);
  m_to->setEditable(true);
  form->addRow(QStringLiteral("&A :"), m_to);
  m_subject = SendingNumbered(new QLineEdit(this), IDC_SUBJECT);
  m_subject->setMaxLength(kMaxSubject);
  form->addRow(QStringLiteral("&Sujet :"), m_subject);
  m_message = SendingNumbered(new QPlainTextEdit(this), IDC_MESSAGE);
  m_message->setMinimumHeight(90);
  form->addRow(QStringLiteral("&Message : "), m_message);
  auto* texts = SendingNumbered(new QPushButton(QStringLiteral("Messages pré-définis..."), this), IDC_STANDARD_TEXTS);
  form->addRow(QString(), texts);
  m_attachments = SendingNumbered(new QListWidget(this), IDC_ATTACHMENTS);
  m_attachments->setMaximumHeight(80);
  form->addRow(QStringLiteral("Pièces jointes"), m_attachments);
  auto* attach = SendingNumbered(new QPushButton(QStringLiteral("Joindre"), this), IDC_ATTACH);
  form->addRow(QString(), attach);
  m_resend = SendingNumbered(new QCheckBox(QStringLiteral("Inclure ces pièces jointes lors du prochain envoi"), this),
                             IDC_RESEND);
  form->addRow(QString(), m_resend);
  m_format = SendingNumbered(new QComboBox(this), IDC_FORMAT);
  form->addRow(QStringLiteral("Format du document :"), m_format);
  m_defaultModel = SendingNumbered(new QCheckBox(QStringLiteral("Utiliser le modèle par défaut"), this), IDC_DEFAULT_MODEL);
  m_defaultModel->setVisible(false);
  form->addRow(QString(), m_defaultModel);
  GetLayout()->insertLayout(0, form);

  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* send = SendingNumbered(new GSplitButton(QStringLiteral("&Envoyer"), this), ID_SEND);
  send->setMenu(NewOutputMenu(
      this, [](int id) { return id != CPrintDlg::ID_ADVANCED_EXPORT && id != 25161 && id != 25505; },
      [] { return false; }, [this](int id) { OnMenuCommand(id); }));
  row->addWidget(send);
  GetLayout()->addLayout(row);
  connect(send, &QToolButton::clicked, this, [this] { OnPrint(); });
  connect(texts, &QPushButton::clicked, this, [this] {
    Chaine rtf;
    if (ChooseStandardText()(this, rtf)) AppendStandardText(rtf);
  });
  connect(attach, &QPushButton::clicked, this, [this] { AddAttachments(ChooseFiles()(this)); });
}

void CFaxPiecesDlg::FillContacts(uint8_t kind, const Chaine& partyCode, const Chaine& chosenContact) {
  CContacts contacts;
  std::vector<char> code(dict::Contacts::CodeTiers.width + 1, 0);
  std::strncpy(code.data(), partyCode.GetString(), code.size() - 1);
  contacts.SetRangeTiers(kind, code.data());
  int chosen = -1;
  for (long p = contacts.GetFirst(); p >= 0; p = contacts.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(contacts.GetBuffer());
    const Chaine address = SendingRecordText(r, CContacts::kEMail, dict::Contacts::AdresseMail.width);
    if (address.IsEmpty()) continue;
    const Chaine name = SendingRecordText(r, CContacts::kNomContact, CContacts::kNomContactSize);
    if (name == chosenContact && !chosenContact.IsEmpty()) chosen = m_to->count();
    m_to->addItem(ToQString(address));
    m_contactNames.push_back(name);
  }
  if (chosen < 0) {
    // The party's main contact.
    const long main = kind == CContacts::tiersClient ? contacts.GetContactFactClient(code.data())
                                                     : contacts.GetContactFactFourn(code.data());
    if (main >= 0) {
      const Chaine address = SendingRecordText(static_cast<const uint8_t*>(contacts.GetBuffer()), CContacts::kEMail,
                                               dict::Contacts::AdresseMail.width);
      chosen = m_to->findText(ToQString(address));
    }
  }
  if (chosen < 0 && m_to->count() > 0) chosen = 0;
  m_to->setCurrentIndex(chosen);
  if (chosen >= 0) m_recipientName = m_contactNames[chosen];
  connect(m_to, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0 && index < static_cast<int>(m_contactNames.size())) m_recipientName = m_contactNames[index];
  });
}

bool CFaxPiecesDlg::OnInitDialog() {
  CDlgPrintDefault::OnInitDialog();
  if (m_mode != kModeMail) {
    // No fax line: said, and the dialog ends cancelled.
    SendingTell(this, Chaine(kNoFaxText));
    EndWith(2);
    return false;
  }
  if (!m_document.empty()) {
    CPiece pieces;
    char prefix[CPiece::kTaillePrefixe + 1] = {};
    std::memcpy(prefix, m_document.data() + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
    const long position =
        pieces.GetPiece(m_document[CPiece::kTypePiece], prefix, RecordGet<int32_t>(m_document.data(), CPiece::kNumeroPiece));
    if (position >= 0) m_document.assign(static_cast<uint8_t*>(pieces.GetBuffer()),
                                         static_cast<uint8_t*>(pieces.GetBuffer()) + CPiece::kTailleRecord);
    m_caption = position >= 0 ? pieces.GetTitrePiece(false) : Chaine();
    if (m_caption.IsEmpty()) m_caption = GetProvider() ? GetProvider()->GetDocumentTitle() : Chaine();
    m_baseName = sending::BaseName(m_caption);
    m_settingsName = TypePiece::GetNom(m_document[CPiece::kTypePiece]);
    Chaine title;
    title.Format("Envoi de la pièce %s par e-mail", m_caption.GetString());
    setWindowTitle(ToQString(title));
    const bool sales = m_document[CPiece::kTypePiece] >= TypePiece::kFactureAcompte;
    const Chaine contact = SendingRecordText(
        m_document.data(), CPiece::kContactFacturation + CContacts::kNomContact - CContacts::kContact,
        CContacts::kNomContactSize);
    FillContacts(sales ? CContacts::tiersClient : CContacts::tiersFournisseur,
                 SendingRecordText(m_document.data(), CPiece::kCodeTiers, CPiece::kTailleCodeTiers), contact);
  } else if (!m_customer.empty()) {
    const Chaine code = SendingRecordText(m_customer.data(), dict::Client::Code.offset, dict::Client::Code.width);
    const Chaine name = SendingRecordText(m_customer.data(), dict::Client::Nom.offset, dict::Client::Nom.width);
    setWindowTitle(ToQString(Chaine("Envoyer un e-mail : ") + code + " " + name));
    m_caption = sending::ReminderCaption(m_referenceDate);
    m_baseName = sending::BaseName(m_caption);
    m_settingsName = m_baseName;
    FillContacts(CContacts::tiersClient, code, Chaine());
  }
  for (int format : sending::OfferedFormats()) m_format->addItem(ToQString(sending::FormatName(format)), format);
  sending::ReadSettings(GetSettingsPath(), m_caption, m_settings);
  m_subject->setText(ToQString(m_settings.subject));
  m_message->setPlainText(ToQString(m_settings.message));
  m_format->setCurrentIndex(std::max(0, m_format->findData(m_settings.format)));
  m_resend->setChecked(m_settings.resendFiles);
  // Files kept from the last sending are listed, marked as such: they go
  // only once the user confirms them at the sending.
  for (const Chaine& file : m_settings.files) {
    auto* item = new QListWidgetItem(ToQString(file) + QStringLiteral(" (envoi précédent)"), m_attachments);
    item->setData(Qt::UserRole, ToQString(file));
  }
  if (!m_settings.model.IsEmpty() && GetModelCombo()) {
    const int index = GetModelCombo()->findText(ToQString(m_settings.model));
    if (index >= 0) GetModelCombo()->setCurrentIndex(index);
  }
  return true;
}

void CFaxPiecesDlg::AddAttachments(const std::vector<Chaine>& files) {
  for (const Chaine& file : files) {
    if (file.IsEmpty()) continue;
    m_chosen.push_back(file);
    auto* item = new QListWidgetItem(ToQString(file), m_attachments);
    item->setData(Qt::UserRole, ToQString(file));
  }
}

void CFaxPiecesDlg::AppendStandardText(const Chaine& rtf) {
  Chaine text = rtf;
  text.RtfToPlainText();
  QString message = m_message->toPlainText();
  if (!message.isEmpty()) message += QStringLiteral("\n");
  m_message->setPlainText(message + ToQString(text));
}

bool CFaxPiecesDlg::ConfirmAttachments(std::vector<Chaine>& files) {
  std::vector<Chaine> kept;
  for (int i = 0; i < m_attachments->count(); ++i) {
    const Chaine file = FromQString(m_attachments->item(i)->data(Qt::UserRole).toString());
    const bool chosen = std::find(m_chosen.begin(), m_chosen.end(), file) != m_chosen.end();
    if (!sending::IsSendableFile(file)) {
      SendingTell(this, Chaine("La pièce jointe n'est pas un fichier lisible : ") + file);
      return false;
    }
    if (!chosen) kept.push_back(file);
    files.push_back(file);
  }
  if (kept.empty()) return true;
  Chaine list;
  for (const Chaine& file : kept) list += Chaine("\n") + file;
  return SendingAsk(this, Chaine("Ces pièces jointes viennent du dernier envoi :") + list +
                              Chaine("\nVoulez-vous les envoyer ?")) == EAppServices::kTaskButtonYes;
}

void CFaxPiecesDlg::OnPrint() {
  SPrintOption* provider = GetProvider();
  if (!provider || m_mode != kModeMail) return;
  const QString to = m_to->currentText().trimmed();
  if (!EMailSender::IsValidAddress(FromQString(to).GetString())) {
    SendingTell(this, Chaine("L'adresse du destinataire n'est pas valable : ") + FromQString(to));
    return;
  }
  std::vector<Chaine> files;
  if (!ConfirmAttachments(files)) return;
  m_settings.format = m_format->currentData().toInt();
  m_settings.subject = FromQString(m_subject->text());
  m_settings.message = FromQString(m_message->toPlainText());
  m_settings.resendFiles = m_resend->isChecked();
  m_settings.files = files;
  m_settings.model = GetModelCombo() ? FromQString(GetModelCombo()->currentText()) : Chaine();
  provider->GetMailRecipients().assign(1, FromQString(to));
  provider->SetMailSubject(m_settings.subject);
  provider->SetMailText(m_settings.message);
  provider->GetMailAttachments() = files;
  provider->SetDocumentTitle(m_baseName);
  sending::WriteSettings(GetSettingsPath(), m_caption, m_settings);
  ApplyOptions();
  EndWith(ID_REPORT_PDF);
}

int CFaxRelances::Run(QWidget* parent) {
  SendingTell(parent, Chaine(kNoFaxText));
  return 2;
}
