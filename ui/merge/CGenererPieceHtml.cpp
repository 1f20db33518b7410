#include "ui/merge/CGenererPieceHtml.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "base/EResources.h"
#include "base/NativePath.h"
#include "base/Path.h"
#include "base/sTime.h"
#include "data/EAppServices.h"
#include "data/ErBuffer.h"
#include "data/ErFieldLocal.h"
#include "business/company/CDevises.h"
#include "business/company/CInfos.h"
#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/documents/ReglementsCommon.h"
#include "business/parties/CContacts.h"
#include "dict/Contacts.h"
#include "dict/Piece.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "ui/browse/CBrowseDlg.h"
#include "ui/controls/EEditComboScoped.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/plandor/ZelkPrn.h"
#include "framework/qt/DesktopOpen.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "ui/controls/CAttachementsCtrl.h"
#include "ui/merge/CPieceLines.h"
#include "data/merge/RemplEngine.h"
#include "data/merge/RemplFieldAccess.h"

namespace {

enum {
  IDS_TITRE_ENVOI = 5288,
  IDS_NOUVEAU = 5097,
  IDS_MODELE_ILLISIBLE = 39636,
  IDS_PIECE_ABSENTE = 39637,
  IDS_FICHIER_NON_ECRIT = 39638,
  IDS_AUCUNE_IMPRIMANTE = 39664,
  IDS_IMPRESSION_ECHOUEE = 39665,
};
constexpr uint8_t kFirstSalesType = 19;
// The amount-in-words text holds 199 characters at most.
constexpr int kMaxAmountInWords = 199;
// The fields of the dossier's identity that guard it: never shown.
constexpr const char* kHiddenInfos[] = {"CCryptPassword", "HashMotDePasse", "MotDePasseEnregistre"};

Chaine FieldText(const uint8_t* record, int offset, int width) {
  const char* p = reinterpret_cast<const char*>(record + offset);
  return Chaine(p, static_cast<int>(strnlen(p, static_cast<size_t>(width))), true);
}

// A string of whichever of the program's tables holds it.
Chaine Text(unsigned id) { return Chaine(id, FindStringModule(id)); }

const char* Extension(CGenererPieceHtml::Format format) {
  return format == CGenererPieceHtml::kHtml ? ".htm" : format == CGenererPieceHtml::kWord ? ".rtf" : ".txt";
}

int Mode(CGenererPieceHtml::Format format) {
  return format == CGenererPieceHtml::kHtml   ? RemplEngine::kModeHtml
         : format == CGenererPieceHtml::kWord ? RemplEngine::kModeRtf
                                              : RemplEngine::kModeText;
}

// The file name up to its first dot.
Chaine TemplateName(const Chaine& fileName) {
  const int dot = fileName.FindChar('.');
  return dot < 0 ? fileName : fileName.Left(dot);
}

}  // namespace

CGenererPieceHtml::CGenererPieceHtml(long position, const Chaine& typeName, QWidget* parent)
    : GDialog(4358, parent),
      m_position(position),
      m_typeName(typeName),
      m_documents(std::make_unique<CPiece>()),
      m_lines(std::make_unique<CPieceLines>()),
      m_access(std::make_unique<RemplFieldAccess>()),
      m_subjectEdit(new QLineEdit(this)),
      m_messageEdit(new QPlainTextEdit(this)),
      m_recipientEdit(new EEditComboContact(ctlRecipient, this)),
      m_addressBook(new CButtonAdrBook(this)),
      m_euro(new QCheckBox(QStringLiteral("&Euro"), this)),
      m_templates(new QComboBox(this)),
      m_print(new QPushButton(QStringLiteral("&Imprimer"), this)),
      m_preview(new QPushButton(QStringLiteral("&Aperçu"), this)),
      m_edit(new QPushButton(QStringLiteral("&Editer"), this)) {
  setWindowTitle(QStringLiteral("Envoi d'une pièce par e-mail"));
  m_buttons[kText] = new QRadioButton(QStringLiteral("&Texte"), this);
  m_buttons[kWord] = new QRadioButton(QStringLiteral("&Word"), this);
  m_buttons[kHtml] = new QRadioButton(QStringLiteral("&HTML"), this);
  const std::pair<QWidget*, int> named[] = {
      {m_subjectEdit, ctlSubject},   {m_messageEdit, ctlMessage},  {m_recipientEdit, ctlRecipient},
      {m_addressBook, ctlAddressBook}, {m_templates, ctlTemplates}, {m_print, ctlPrint},
      {m_preview, ctlPreview},       {m_edit, ctlEdit},            {m_buttons[kText], ctlTexte},
      {m_buttons[kWord], ctlWord},   {m_buttons[kHtml], ctlHtml},     {m_euro, ctlEuro}};
  for (const auto& [widget, id] : named) widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  m_subjectEdit->setMaxLength(256);

  auto* form = new QFormLayout;
  auto* to = new QHBoxLayout;
  to->addWidget(m_recipientEdit);
  to->addWidget(m_addressBook);
  form->addRow(QStringLiteral("&A :"), to);
  form->addRow(QStringLiteral("Objet :"), m_subjectEdit);
  form->addRow(QStringLiteral("Message :"), m_messageEdit);
  auto* formats = new QHBoxLayout;
  for (QRadioButton* button : m_buttons) formats->addWidget(button);
  formats->addWidget(m_euro);
  form->addRow(formats);
  auto* actions = new QHBoxLayout;
  actions->addWidget(m_templates, 1);
  actions->addWidget(m_edit);
  actions->addWidget(m_preview);
  actions->addWidget(m_print);
  form->addRow(actions);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_buttons[kText], &QRadioButton::clicked, this, [this] { ChooseFormat(kText); });
  connect(m_buttons[kWord], &QRadioButton::clicked, this, [this] { ChooseFormat(kWord); });
  connect(m_buttons[kHtml], &QRadioButton::clicked, this, [this] { ChooseFormat(kHtml); });
  connect(m_addressBook, &CButtonAdrBook::Chosen, this, &CGenererPieceHtml::OnAddressBook);
  connect(m_euro, &QCheckBox::clicked, this, [this](bool checked) { m_companyCurrency = checked; });
  connect(m_preview, &QPushButton::clicked, this, [this] {
    if (Run() == 0) Open(m_outputPath);
  });
  connect(m_print, &QPushButton::clicked, this, [this] {
    if (Run() == 0) Print();
  });
  connect(m_edit, &QPushButton::clicked, this, [this] {
    const int index = m_templates->currentIndex();
    const Chaine name = index >= 0 ? m_names[static_cast<size_t>(index)] : Text(IDS_NOUVEAU);
    Open(m_folder + "/" + name + Extension(m_format));
  });
}

CGenererPieceHtml::~CGenererPieceHtml() = default;

Chaine CGenererPieceHtml::SettingsPath() const {
  const EAppServices* app = EAppServices::Get();
  return app ? SEnvoiSettings::PathFor(app->GetDossierFolder(), m_typeName) : Chaine();
}

bool CGenererPieceHtml::OnInitDialog() {
  GDialog::OnInitDialog();
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord()) {
    const Chaine currency = FieldText(societe, CSociete::kLibelleDevise, CSociete::kTailleLibelleDevise);
    if (!currency.IsEmpty()) m_euro->setText(ToQString(currency));
  }
  // Reading a document reads the records its links lead to.
  m_documents->AddLinks(false);
  m_access->RegisterTableAndLinks(*m_documents);
  if (DDicoBase* rubric = m_documents->GetRubric()) {
    m_amountDue = m_access->RegisterField(rubric->GetDDFName(), kAmountDueField, ErFieldLocal(2, 8, 0));
    m_amountInWords =
        m_access->RegisterField(rubric->GetDDFName(), kAmountInWordsField, ErFieldLocal(0, kMaxAmountInWords + 1, 0));
  }
  m_lines->Register(*m_access);
  m_infos = std::make_unique<CInfos>();
  if (m_infos->IsError() == 0) {
    if (m_infos->GetFirst() < 0) m_infos->InitBuffer();
    if (DDicoBase* rubric = m_infos->GetRubric())
      m_access->RegisterTable(rubric->GetDDFName(), rubric, m_infos->GetBuffer(),
                              {kHiddenInfos[0], kHiddenInfos[1], kHiddenInfos[2]});
  }

  if (m_documents->RePosPiece(m_position)) {
    const auto* record = static_cast<const uint8_t*>(m_documents->GetBuffer());
    m_sales = record[dict::Piece::TypePiece.offset] >= kFirstSalesType;
    m_companyCurrency = !m_documents->IsEnDevise();
    const char* prefix = reinterpret_cast<const char*>(record + dict::Piece::PrefixePiece.offset);
    int32_t number = 0;
    std::memcpy(&number, record + dict::Piece::NumeroPiece.offset, sizeof number);
    Chaine numberText;
    numberText.Format("%s%d", Chaine(prefix, static_cast<int>(strnlen(prefix, dict::Piece::PrefixePiece.width)), true)
                                  .GetString(),
                      number);
    m_caption = m_documents->GetTitrePiece(false);
    Chaine title;
    title.Format(Text(IDS_TITRE_ENVOI).GetString(), numberText.GetString());
    setWindowTitle(ToQString(title));
    BindRecipient();
  }
  m_euro->setChecked(m_companyCurrency);
  m_subjectEdit->setText(ToQString(m_caption));
  m_messageEdit->setPlainText(ToQString(m_caption));

  SEnvoiSettings settings;
  settings.Load(SettingsPath());
  Format chosen = kText;
  if (settings.html) chosen = kHtml;
  if (settings.rtf) chosen = kWord;
  if (settings.txt) chosen = kText;
  ChooseFormat(chosen);
  if (settings.html || settings.rtf || settings.txt) {
    if (!settings.subject.IsEmpty()) m_subjectEdit->setText(ToQString(settings.subject));
    if (!settings.message.IsEmpty()) m_messageEdit->setPlainText(ToQString(settings.message));
    const int found = m_templates->findText(ToQString(settings.modele));
    if (!settings.modele.IsEmpty() && found >= 0) m_templates->setCurrentIndex(found);
  }
  return true;
}

void CGenererPieceHtml::BindRecipient() {
  const auto* record = static_cast<const uint8_t*>(m_documents->GetBuffer());
  const uint8_t kind = m_sales ? CContacts::tiersClient : CContacts::tiersFournisseur;
  std::memset(m_partyCode, 0, sizeof m_partyCode);
  std::memcpy(m_partyCode, record + CPiece::kCodeTiers,
              std::min<size_t>(sizeof m_partyCode - 1, static_cast<size_t>(CPiece::kTailleCodeTiers)));
  m_recipientEdit->Init(CContacts::kTableId, 7, 7, dict::Contacts::AdresseMail.id);
  m_recipientEdit->SetDefaultSortKey(dict::Contacts::AdresseMail.id);
  m_recipientEdit->SetParty(kind, m_partyCode);
  EDataTable* contacts = m_recipientEdit->GetData();
  if (!contacts) return;
  // The contact the document names, else the party's main billing contact.
  constexpr int kNameInBlock = CContacts::kNomContact - CContacts::kContact;
  Chaine name = FieldText(record, CPiece::kContactFacturation + kNameInBlock, CContacts::kNomContactSize);
  if (name.IsEmpty()) name = FieldText(record, CPiece::kContactLivraison + kNameInBlock, CContacts::kNomContactSize);
  long found = -1;
  if (!name.IsEmpty()) {
    char key[CContacts::kCleTiersSize + CContacts::kNomContactSize] = {};
    key[0] = static_cast<char>(kind);
    std::memcpy(key + 1, m_partyCode, std::strlen(m_partyCode));
    std::memcpy(key + CContacts::kCleTiersSize, name.GetString(),
                std::min<size_t>(static_cast<size_t>(name.GetLength()), CContacts::kNomContactSize - 1));
    found = contacts->GetEqual(CContacts::cleTiersNom, key, sizeof key);
  } else {
    CContacts main;
    found = m_sales ? main.GetContactFactClient(m_partyCode) : main.GetContactFactFourn(m_partyCode);
  }
  if (found >= 0) m_recipientEdit->SetData(found);
}

bool CGenererPieceHtml::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    if (message->message == EEditCombo::WM_OPEN_LISTE) {
      auto* combo = dynamic_cast<GEditCombo*>(reinterpret_cast<EEditCombo*>(message->lParam));
      if (combo) {
        CBrowseDlg chooser(combo, this);
        chooser.exec();
      }
      message->result = -1;
      return true;
    }
    if (message->message == EEditCombo::WM_VALUE_FROM_TABLE) {
      if (reinterpret_cast<EEditCombo*>(message->lParam) == static_cast<EEditCombo*>(m_recipientEdit) &&
          m_recipientEdit->GetData())
        m_recipientName = FieldText(static_cast<const uint8_t*>(m_recipientEdit->GetData()->GetBuffer()),
                                    CContacts::kNomContact, CContacts::kNomContactSize);
      message->result = 0;
      return true;
    }
  }
  return GDialog::event(event);
}

void CGenererPieceHtml::PrepareFolder() {
  const bool html = m_format == kHtml;
  Chaine folder = SpecialZelkPath::GetRulePath(html ? "UserDocumentsHtml" : "UserDocumentsPieces");
  const Chaine installed = CombinePath(GetModuleDirectory(), html ? "DocumentsHtml" : "DocumentsPieces");
  const Chaine side = m_sales ? "Client" : "Fourn";
  std::error_code error;
  // The shipped templates are copied once, into a folder that does not
  // exist yet: nothing of the user's is overwritten.
  auto provide = [&error](const Chaine& target, const Chaine& source) {
    const std::filesystem::path to(ToNativePath(target));
    if (std::filesystem::exists(to, error) || !std::filesystem::create_directories(to, error)) return;
    std::filesystem::copy(ToNativePath(source), to, std::filesystem::copy_options::recursive, error);
  };
  if (!folder.IsEmpty()) {
    provide(folder, installed);
    folder = folder + "/" + side;
    provide(folder, CombinePath(installed, side));
  }
  m_folder = folder;
}

void CGenererPieceHtml::ListTemplates() {
  m_names.clear();
  m_templates->clear();
  std::vector<const char*> extensions = {Extension(m_format)};
  if (m_format == kWord) extensions.push_back(".doc");
  std::error_code error;
  for (const char* extension : extensions) {
    for (std::filesystem::directory_iterator it(ToNativePath(m_folder), error), end; !error && it != end;
         it.increment(error)) {
      std::error_code kind;
      if (!it->is_regular_file(kind)) continue;
      const Chaine fileName = FromNativePath(it->path().filename().string());
      const Chaine lower = [&fileName] {
        Chaine l = fileName;
        l.MakeLower();
        return l;
      }();
      Chaine typeLower = m_typeName;
      typeLower.MakeLower();
      if (lower.Left(typeLower.GetLength()) != typeLower || lower.Right(4) != extension) continue;
      Chaine shown = fileName;
      if (m_format == kHtml) {
        Chaine text;
        bool listed = false;
        if (!ReadTemplate(m_folder + "/" + fileName, false, text)) continue;
        shown = HtmlTemplateTitle(text, fileName, listed);
        if (!listed) continue;
      }
      m_names.push_back(TemplateName(fileName));
      m_templates->addItem(ToQString(shown));
    }
  }
  m_templates->setCurrentIndex(m_templates->count() > 0 ? 0 : -1);
  const bool any = m_templates->count() > 0;
  m_preview->setEnabled(any);
  m_print->setEnabled(any);
  m_edit->setEnabled(any);
  if (QPushButton* ok = findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)) ok->setEnabled(any);
}

void CGenererPieceHtml::ChooseFormat(Format format) {
  m_format = format;
  for (int i = 0; i < 3; ++i) m_buttons[i]->setChecked(i == format);
  PrepareFolder();
  ListTemplates();
}

int CGenererPieceHtml::Run(bool quiet) {
  auto fail = [this, quiet](int id, const Chaine& detail) {
    if (!quiet) {
      Chaine text;
      text.Format(Text(static_cast<unsigned>(id)).GetString(), detail.GetString());
      EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                    0);
    }
    return id;
  };
  if (!m_documents->RePosPiece(m_position)) return fail(IDS_PIECE_ABSENTE, Chaine());
  // The document as it is printed: totals, VAT by rate, due dates and
  // payments, the amount still due, and that amount in words.
  m_documents->PreparerImpression(m_companyCurrency);
  auto* header = static_cast<uint8_t*>(m_documents->GetBuffer());
  const uint8_t* identity = header;
  double due = 0;
  std::memcpy(&due, header + CPiece::kResteAPayer, sizeof due);
  if (m_amountDue) m_amountDue->GetBuffer()->SetDouble(due);
  {
    const Chaine currency = m_companyCurrency ? Reglements::DeviseSociete()
                                              : FieldText(header, CPiece::kCodeDevise, CPiece::kTailleCodeDevise);
    // An unknown currency gives no words, never those of a previous merge.
    CDevises currencies;
    Chaine words;
    Reglements::MontantEnLettres(currencies, currency, due, Reglements::Decimales(), words);
    if (m_amountInWords) m_amountInWords->GetBuffer()->SetText(words.Left(kMaxAmountInWords));
  }
  m_lines->SetDocument(header, m_companyCurrency);

  if (!m_output || !m_output->IsValid()) m_output = std::make_unique<CMergeOutput>();
  std::error_code error;
  for (const char* pattern : {".jpg", ".bmp"})
    for (std::filesystem::directory_iterator it(ToNativePath(m_folder), error), end; !error && it != end;
         it.increment(error)) {
      Chaine name = FromNativePath(it->path().filename().string());
      name.MakeLower();
      std::error_code kind;
      if (it->is_regular_file(kind) && name.Right(4) == pattern)
        m_output->CopyIn(FromNativePath(it->path().string()));
    }

  ErFieldLocal date(4, 4, 0), time(5, 4, 0);
  EDate today;
  today.Today();
  date.GetBuffer()->SetDate(today.GetSDate());
  sTime now;
  now.SetCurrent(1);
  time.GetBuffer()->SetTime(now);
  m_access->RegisterField("Systeme", "Date", date);
  m_access->RegisterField("Systeme", "Heure", time);

  const int index = m_templates->currentIndex();
  const Chaine name = index >= 0 ? m_names[static_cast<size_t>(index)] : Text(IDS_NOUVEAU);
  const Chaine path = m_folder + "/" + name + Extension(m_format);
  Chaine text;
  if (!ReadTemplate(path, m_format == kWord, text)) return fail(IDS_MODELE_ILLISIBLE, path);
  Chaine& merged = m_merged;
  merged.Empty();
  if (!MergeDocument(text, Mode(m_format), *m_access, *m_lines, merged)) return fail(IDS_FICHIER_NON_ECRIT, name);
  int32_t number = 0;
  std::memcpy(&number, identity + dict::Piece::NumeroPiece.offset, sizeof number);
  Chaine file;
  file.Format("%s%d%s", Chaine(reinterpret_cast<const char*>(identity) + dict::Piece::PrefixePiece.offset).Left(
                            dict::Piece::PrefixePiece.width).GetString(),
              number, Extension(m_format));
  m_outputPath = m_output->Write(file, merged);
  if (m_outputPath.IsEmpty()) return fail(IDS_FICHIER_NON_ECRIT, file);
  return 0;
}

bool CGenererPieceHtml::Open(const Chaine& path) {
  const int result = DesktopOpen(path, "open");
  if (result > 32) return true;
  Chaine error;
  error.FormatShellExecuteError(result, path.GetString(), "open");
  // The system's text need not name the file: it comes first.
  const Chaine text = error.Find(path.GetString()) >= 0 ? error : path + "\n" + error;
  EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  return false;
}

bool CGenererPieceHtml::Print() {
  auto fail = [this](unsigned id) {
    EAppServices::ShowTaskMessage(this, Text(id), EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                  0);
    return false;
  };
  const Chaine queue = ZelkPrn::GetDeviceName(ZelkPrn::kPrinterDefault);
  if (m_outputPath.IsEmpty() || !m_output) return false;  // nothing merged yet
  if (queue.IsEmpty()) return fail(IDS_AUCUNE_IMPRIMANTE);
  QPrinter printer;
  printer.setPrinterName(ToQString(queue));
  printer.setDocName(ToQString(m_outputPath.GetFileName()));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool printed = PrintMerged(m_merged, Mode(m_format), m_output->GetPath(), printer);
  QApplication::restoreOverrideCursor();
  return printed || fail(IDS_IMPRESSION_ECHOUEE);
}

void CGenererPieceHtml::OnAddressBook() {
  const std::vector<ERecipient> chosen = m_addressBook->GetRecipients();
  if (chosen.empty() || chosen.front().address.IsEmpty()) return;
  m_recipientEdit->setText(ToQString(chosen.front().address));
  m_recipientName = chosen.front().name;
}

void CGenererPieceHtml::OnOK() {
  m_recipientAddress = FromQString(m_recipientEdit->text());
  m_message = FromQString(m_messageEdit->toPlainText());
  m_subject = FromQString(m_subjectEdit->text());
  // A document or template that cannot be merged is said, not sent empty.
  if (Run() != 0) return;
  SEnvoiSettings settings;
  settings.html = m_format == kHtml;
  settings.rtf = m_format == kWord;
  settings.txt = m_format == kText;
  settings.subject = m_subject;
  settings.message = m_message;
  settings.modele = FromQString(m_templates->currentText());
  settings.Save(SettingsPath(), m_caption);
  GDialog::OnOK();
}
