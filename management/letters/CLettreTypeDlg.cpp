#include "management/letters/CLettreTypeDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstring>

#include "data/EAppServices.h"
#include "dict/HistAction.h"
#include "dict/Infos.h"
#include "dict/Societe.h"
#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "data/merge/RemplEngine.h"
#include "management/letters/CLettreTypeMail.h"
#include "management/letters/CLettreVariablesDlg.h"
#include "management/letters/LetterFolders.h"
#include "management/letters/LetterShell.h"
#include "management/letters/LettersText.h"
#include "ui/controls/GSplitButton.h"
#include "ui/merge/CPieceMerge.h"
#include "ui/views/EPropertySheet.h"

namespace {

QString LetterQText(unsigned id) { return ToQString(LettersText(id)); }
QString LetterCtlName(int id) { return QStringLiteral("ctl%1").arg(id); }

QPushButton* NewLetterButton(int id, const char* caption, QStyle::StandardPixmap icon, QWidget* parent) {
  auto* button = new QPushButton(parent->style()->standardIcon(icon), ToQString(Chaine(caption)), parent);
  button->setObjectName(LetterCtlName(id));
  return button;
}

// The information table and the company table, whose fields the letters
// show beside the party's.
constexpr int kTableInfos = dict::Infos::kTableId;
constexpr int kTableSociete = dict::Societe::kTableId;

}  // namespace

// --- SPrintLettreType --------------------------------------------------------------------

SPrintLettreType::SPrintLettreType(int tableId) { m_tableId = tableId; }

SPrintLettreType::~SPrintLettreType() {
  if (m_page) m_page->SetMergePending(false);
}

int SPrintLettreType::CreateReportFromProvider() {
  // No report: the merge, then the provider goes, as a run's end deletes it.
  if (m_page) {
    m_page->SetRunningProvider(this);
    m_page->MergeLetterTemplate(m_template, m_binder, m_print);
    if (m_page) m_page->SetRunningProvider(nullptr);
  }
  delete this;
  return 1;
}

// --- CLettreTypeDlg ----------------------------------------------------------------------

CLettreTypeDlg::CLettreTypeDlg(QWidget* parent)
    : CPrintDefaultPage(IDD, LetterQText(kTextLettresTypes), hasDynamicSort | hasAscending, parent) {
  auto* row = new QHBoxLayout;
  m_tree = new QTreeWidget(this);
  m_tree->setObjectName(LetterCtlName(IDC_TREE));
  m_tree->setHeaderHidden(true);
  m_tree->setMinimumHeight(200);
  row->addWidget(m_tree, 1);
  auto* buttons = new QVBoxLayout;
  m_modifier = NewLetterButton(IDC_MODIFIER, "&Modifier", QStyle::SP_FileDialogDetailedView, this);
  m_creer = NewLetterButton(IDC_CREER, "&Créer", QStyle::SP_FileIcon, this);
  m_supprimer = NewLetterButton(IDC_SUPPRIMER, "&Supprimer", QStyle::SP_TrashIcon, this);
  m_nouveau = NewLetterButton(IDC_NOUVEAU, "&Nouveau", QStyle::SP_FileDialogNewFolder, this);
  for (QPushButton* button : {m_modifier, m_creer, m_supprimer, m_nouveau}) buttons->addWidget(button);
  buttons->addStretch(1);
  row->addLayout(buttons);
  GetLayout()->insertLayout(0, row, 1);

  connect(m_modifier, &QPushButton::clicked, this, [this] { OnModifier(); });
  connect(m_creer, &QPushButton::clicked, this, [this] { OnCreer(); });
  connect(m_supprimer, &QPushButton::clicked, this, [this] { OnSupprimer(); });
  connect(m_nouveau, &QPushButton::clicked, this, [this] { OnNouveau(); });
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { OnItemDoubleClicked(item); });
  connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    item->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
  });
  connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    item->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
  });
}

CLettreTypeDlg::~CLettreTypeDlg() {
  // The field access holds copies bound to the tables' buffers: it goes
  // before them.
  m_access.RemoveAll();
}

void CLettreTypeDlg::SetSelection(int tableId, const std::vector<int32_t>* positions) {
  // The page's own table of that id serves again; another id needs its
  // own table, opened when the fields are registered.
  if (tableId != m_tableId || m_table != m_ownTable.get()) ForgetRubrics();
  m_tableId = tableId;
  m_selection = positions ? *positions : std::vector<int32_t>();
  m_table = m_ownTable.get();
  m_wholeTable = false;
  if (IsInitialised()) FillTree();
}

void CLettreTypeDlg::SetTable(EDataTable* table, const std::vector<int32_t>* positions, bool wholeTable) {
  if (table != m_table) ForgetRubrics();
  m_table = table;
  m_tableId = table && table->GetRubric() ? static_cast<int>(table->GetRubric()->GetAccelerator()) : 0;
  m_selection = positions ? *positions : std::vector<int32_t>();
  m_wholeTable = wholeTable;
  if (IsInitialised()) FillTree();
}

Chaine CLettreTypeDlg::GetTableName() const {
  if (m_table && m_table->GetRubric()) return m_table->GetRubric()->GetDDFName();
  return m_tableId == kTableFournisseurs ? Chaine("Fourn") : m_tableId == kTableClients ? Chaine("Client") : Chaine();
}

Chaine CLettreTypeDlg::GetLettersFolder() const { return letters::LettersFolder(GetTableName()); }

Chaine CLettreTypeDlg::BuildTemplatePath(const Chaine& name, const Chaine& binder, bool binderOnly) const {
  return letters::TemplatePath(GetLettersFolder(), name, binder, binderOnly);
}

void CLettreTypeDlg::SetActionTemplate(const uint8_t* action) {
  if (!action) {
    m_actionTemplate.clear();
    return;
  }
  m_actionTemplate.assign(action, action + dict::HistAction::kSize);
}

void CLettreTypeDlg::SetAddressOverrides(const uint8_t* billing, const uint8_t* delivery) {
  m_billing.reset();
  m_delivery.reset();
  if (billing) {
    m_billing = std::make_unique<std::array<uint8_t, kAddressBlock>>();
    std::memcpy(m_billing->data(), billing, kAddressBlock);
  }
  if (delivery) {
    m_delivery = std::make_unique<std::array<uint8_t, kAddressBlock>>();
    std::memcpy(m_delivery->data(), delivery, kAddressBlock);
  }
}

void CLettreTypeDlg::SetBirthdayFilter(bool on, const EDate& start, const EDate& end) {
  m_birthday = on;
  m_birthdayStart = start;
  m_birthdayEnd = end;
}

void CLettreTypeDlg::ForgetRubrics() {
  m_access.RemoveAll();
  m_rubricNames.clear();
  m_registered = false;
  m_table = nullptr;
  m_ownTable.reset();
}

void CLettreTypeDlg::RegisterRubrics() {
  if (m_registered) return;
  m_registered = true;
  if (!m_table && m_tableId) {
    m_ownTable = SPrintOption::GetServices().allocTable(m_tableId);
    m_table = m_ownTable.get();
  }
  if (!m_table) return;
  // Reading a record reads the records its links lead to.
  m_table->AddLinks(false);
  m_access.RegisterTableAndLinks(*m_table);
  if (m_table->GetRubric()) m_rubricNames.push_back(m_table->GetRubric()->GetDDFName());
  for (const EDataTable::LinkDesc& link : m_table->GetLinks())
    if (link.Link() && link.LinkedTable()) m_rubricNames.push_back(GetTableName() + ">" + link.Link()->GetDDFName());
  if (m_selection.empty() && !m_wholeTable && m_table->GetCurrent() < 0) m_table->GetFirst();
  for (auto [id, holder] : {std::pair{kTableInfos, &m_infos}, std::pair{kTableSociete, &m_societe}}) {
    *holder = SPrintOption::GetServices().allocTable(id);
    EDataTable* table = holder->get();
    if (!table || !table->GetRubric()) continue;
    if (table->GetNextPhysical(-1) < 0) table->InitBuffer();
    const Chaine name = table->GetRubric()->GetDDFName();
    if (id == kTableInfos)
      // What guards the dossier is no field of a letter.
      m_access.RegisterTable(name, table->GetRubric(), table->GetBuffer(), {"CCryptPassword", "HashMotDePasse"});
    else
      m_access.RegisterTable(name, table->GetRubric(), table->GetBuffer());
    m_rubricNames.push_back(name);
  }
}

void CLettreTypeDlg::OnInitDialog() {
  if (IsInitialised()) return;
  CPrintDefaultPage::OnInitDialog();
  RegisterRubrics();
  FillTree();
}

QPushButton* CLettreTypeDlg::GetButton(int id) const {
  switch (id) {
    case IDC_MODIFIER: return m_modifier;
    case IDC_CREER: return m_creer;
    case IDC_SUPPRIMER: return m_supprimer;
    case IDC_NOUVEAU: return m_nouveau;
    default: return nullptr;
  }
}

void CLettreTypeDlg::FillTree() {
  m_tree->clear();
  const Chaine folder = GetLettersFolder();
  if (folder.IsEmpty()) return;
  for (const letters::Entry& entry : letters::ListFolder(folder)) {
    auto* item = new QTreeWidgetItem(m_tree, {ToQString(entry.name)});
    item->setData(0, Qt::UserRole, entry.binder ? kItemBinder : kItemTemplate);
    item->setIcon(0, style()->standardIcon(entry.binder ? QStyle::SP_DirClosedIcon : QStyle::SP_FileIcon));
    for (const Chaine& name : entry.templates) {
      auto* child = new QTreeWidgetItem(item, {ToQString(name)});
      child->setData(0, Qt::UserRole, kItemTemplate);
      child->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    }
  }
  UpdateButtons();
}

bool CLettreTypeDlg::GetSelectedTemplate(Chaine& name, Chaine& binder) const {
  QTreeWidgetItem* item = m_tree->currentItem();
  if (!item || item->data(0, Qt::UserRole).toInt() != kItemTemplate) return false;
  name = FromQString(item->text(0));
  binder = item->parent() ? FromQString(item->parent()->text(0)) : Chaine();
  return true;
}

void CLettreTypeDlg::UpdateButtons() {
  Chaine name, binder;
  const bool isTemplate = GetSelectedTemplate(name, binder);
  m_modifier->setEnabled(isTemplate);
  if (auto* dialog = dynamic_cast<CDlgLettreType*>(GetDialog()))
    if (GSplitButton* edit = dialog->GetPreviewButton()) edit->setEnabled(isTemplate);
}

void CLettreTypeDlg::OnItemDoubleClicked(QTreeWidgetItem* item) {
  if (!item || item->data(0, Qt::UserRole).toInt() != kItemTemplate) return;
  if (auto* dialog = dynamic_cast<CDlgLettreType*>(GetDialog())) {
    if (dialog->GetPreviewButton() && dialog->GetPreviewButton()->isEnabled())
      dialog->OnOutputCommand(CDlgLettreType::ID_EDITER);
    return;
  }
  GenerateLetters();
}

void CLettreTypeDlg::ShowMessage(unsigned id, int icon, const Chaine& content) {
  EAppServices::ShowTaskMessage(this, LettersText(id), EAppServices::kTaskButtonOk, content, icon, 0);
}

QTreeWidgetItem* CLettreTypeDlg::FindBinderItem(const Chaine& name) const {
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = m_tree->topLevelItem(i);
    if (item->data(0, Qt::UserRole).toInt() == kItemBinder && FromQString(item->text(0)) == name) return item;
  }
  return nullptr;
}

void CLettreTypeDlg::OnNouveau() {
  CNouveauClasseurDlg dialog(GetLettersFolder(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  auto* item = new QTreeWidgetItem(m_tree, {ToQString(dialog.GetName())});
  item->setData(0, Qt::UserRole, kItemBinder);
  item->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
  m_tree->setCurrentItem(item);
}

void CLettreTypeDlg::OnCreer() {
  std::vector<Chaine> binders;
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
    if (m_tree->topLevelItem(i)->data(0, Qt::UserRole).toInt() == kItemBinder)
      binders.push_back(FromQString(m_tree->topLevelItem(i)->text(0)));
  Chaine selected;
  if (QTreeWidgetItem* item = m_tree->currentItem()) {
    if (item->data(0, Qt::UserRole).toInt() == kItemBinder)
      selected = FromQString(item->text(0));
    else if (item->parent())
      selected = FromQString(item->parent()->text(0));
  }
  const Chaine folder = GetLettersFolder();
  CNouvelleLettreTypeDlg dialog(folder, binders, selected, this);
  if (dialog.exec() != QDialog::Accepted) return;
  QTreeWidgetItem* parent = dialog.GetBinder().IsEmpty() ? nullptr : FindBinderItem(dialog.GetBinder());
  auto* item = parent ? new QTreeWidgetItem(parent, {ToQString(dialog.GetName())})
                      : new QTreeWidgetItem(m_tree, {ToQString(dialog.GetName())});
  item->setData(0, Qt::UserRole, kItemTemplate);
  item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
  if (parent) parent->setExpanded(true);
  m_tree->setCurrentItem(item);
  const letters::Made made =
      letters::MakeTemplate(folder, letters::DefaultTemplate(GetTableName()), dialog.GetName(), dialog.GetBinder());
  if (made == letters::Made::kMade)
    EditTemplate(BuildTemplatePath(dialog.GetName(), dialog.GetBinder()));
  else
    ShowMessage(kTextErreurCreation, EAppServices::kTaskIconError);
}

void CLettreTypeDlg::OnModifier() {
  Chaine name, binder;
  if (GetSelectedTemplate(name, binder)) EditTemplate(BuildTemplatePath(name, binder));
}

void CLettreTypeDlg::EditTemplate(const Chaine& path) {
  if (path.IsEmpty()) return;
  RegisterRubrics();
  auto* picker = new CLettreVariablesDlg(m_access, path, window());
  picker->show();
  if (LetterShell::Get().open) LetterShell::Get().open(path);
}

void CLettreTypeDlg::OnSupprimer() {
  QTreeWidgetItem* item = m_tree->currentItem();
  if (!item) return;
  const bool binder = item->data(0, Qt::UserRole).toInt() == kItemBinder;
  Chaine question;
  question.Format(LettersText(binder ? kTextSupprimerClasseur : kTextSupprimerModele).GetString(),
                  FromQString(item->text(0)).GetString());
  if (EAppServices::ShowTaskMessage(this, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    Chaine(), EAppServices::kTaskIconInformation,
                                    EAppServices::kIdNo) != EAppServices::kIdYes)
    return;
  const Chaine folder = GetLettersFolder();
  if (!binder) {
    const Chaine parentName = item->parent() ? FromQString(item->parent()->text(0)) : Chaine();
    if (letters::RemoveTemplate(folder, FromQString(item->text(0)), parentName))
      delete item;
    else
      QApplication::beep();
    return;
  }
  const Chaine binderName = FromQString(item->text(0));
  while (item->childCount() > 0) {
    QTreeWidgetItem* child = item->child(0);
    if (!letters::RemoveTemplate(folder, FromQString(child->text(0)), binderName)) break;
    QApplication::beep();
    delete child;
  }
  if (letters::RemoveBinder(folder, binderName))
    delete item;
  else
    QApplication::beep();
}

void CLettreTypeDlg::GenerateLetters() {
  Chaine name, binder;
  if (GetSelectedTemplate(name, binder)) StartMerge(name, binder, false);
}

void CLettreTypeDlg::PrintLetters() {
  Chaine name, binder;
  if (GetSelectedTemplate(name, binder)) StartMerge(name, binder, true);
}

void CLettreTypeDlg::StartMerge(const Chaine& name, const Chaine& binder, bool print) {
  auto* dialog = dynamic_cast<CDlgLettreType*>(GetDialog());
  SPrintLettreType* provider = dialog ? dialog->GetLetterProvider() : nullptr;
  if (!provider) return;
  provider->m_template = name;
  provider->m_binder = binder;
  provider->m_print = print;
  provider->m_page = this;
  provider->m_ascending = GetAscendingBox() ? (GetAscendingBox()->isChecked() ? 1 : 0) : 1;
  m_mergePending = true;
  ++m_mergesStarted;
  provider->RunReport(GetSortIndex(), ReportCallback(), Chaine());
}

int CLettreTypeDlg::GetOutputMode() const {
  const auto* dialog = dynamic_cast<const CDlgLettreType*>(GetDialog());
  return dialog ? dialog->GetOutputMode() : kModeDocument;
}

// --- CDlgLettreType ----------------------------------------------------------------------

CDlgLettreType::CDlgLettreType(int tableId, QWidget* parent, CLettreTypeDlg* page)
    : CPrintDlg(tableId, new SPrintLettreType(tableId), IDD, parent, false),
      m_page(page ? page : new CLettreTypeDlg) {
  m_provider = static_cast<SPrintLettreType*>(GetProvider());
  setWindowTitle(LetterQText(kTextCourriers));
  SetReportName(LettersText(kTextCourriers));
  if (GetExportButton()) GetExportButton()->hide();
  GSplitButton* edit = GetPreviewButton();
  edit->setText(QStringLiteral("Editer"));
  QObject::disconnect(edit, &QToolButton::clicked, this, nullptr);
  connect(edit, &QToolButton::clicked, this, [this] { OnOutputCommand(ID_EDITER); });
  m_menu = new QMenu(this);
  m_menu->setObjectName(LetterCtlName(kMenuImpression));
  struct Entry {
    int id;
    const char* caption;
  };
  static const Entry kEntries[] = {{ID_IMPRIMER, "&Imprimer"},
                                   {ID_EMAIL, "&Envoi par e-mail..."},
                                   {ID_SMS, "Envoi par &SMS..."}};
  for (const Entry& entry : kEntries) {
    QAction* action = m_menu->addAction(ToQString(Chaine(entry.caption)));
    action->setData(entry.id);
    connect(action, &QAction::triggered, this, [this, id = entry.id] { OnOutputCommand(id); });
  }
  m_menu->addSeparator();
  m_menu->addAction(ToQString(Chaine("&Configurer l'imprimante...")), this,
                    [this] { OnCommand(ID_SETUP_PRINTER); });
  connect(m_menu, &QMenu::aboutToShow, this, [this] {
    for (QAction* action : m_menu->actions())
      if (action->data().isValid()) action->setEnabled(IsOutputEnabled(action->data().toInt()));
  });
  edit->setMenu(m_menu);
  if (!m_page->GetTableId()) m_page->SetSelection(tableId, nullptr);
  AddOptionPage(m_page);
  m_page->SetDicoTable(tableId);
}

CDlgLettreType::~CDlgLettreType() {
  // A provider that never ran is the dialog's.
  delete m_provider;
}

bool CDlgLettreType::IsOutputEnabled(int id) const {
  Chaine name, binder;
  return m_page && m_page->GetSelectedTemplate(name, binder) && (id == ID_EDITER || id == ID_IMPRIMER ||
                                                                   id == ID_EMAIL || id == ID_SMS);
}

bool CDlgLettreType::AskEMail() {
  Chaine name, binder;
  if (!m_page->GetSelectedTemplate(name, binder)) return false;
  CLettreTypeMail dialog(*m_page, name, binder, this);
  return dialog.exec() == QDialog::Accepted;
}

bool CDlgLettreType::AskSMS() {
  if (!CLettreTypeSMS::HasProvider()) {
    EAppServices::ShowTaskMessage(this, LettersText(kTextFournisseurAbsent), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
    return false;
  }
  CLettreTypeSMS dialog(*m_page, this);
  return dialog.exec() == QDialog::Accepted;
}

void CDlgLettreType::OnOutputCommand(int id) {
  if (!IsOutputEnabled(id)) return;
  bool go = true;
  switch (id) {
    case ID_EMAIL:
      m_mode = CLettreTypeDlg::kModeEMail;
      go = AskEMail();
      break;
    case ID_SMS:
      m_mode = CLettreTypeDlg::kModeSMS;
      go = AskSMS();
      break;
    default:
      m_mode = CLettreTypeDlg::kModeDocument;
      break;
  }
  ApplyOptions();
  if (go && m_provider) {
    const int started = m_page->GetMergesStarted();
    if (id == ID_IMPRIMER)
      m_page->PrintLetters();
    else
      m_page->GenerateLetters();
    if (m_page->GetMergesStarted() != started) {
      // The run owns the provider now; the sort index may be built first.
      m_provider = nullptr;
      while (m_page->IsMergePending()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
  }
  // Not EndWith: the provider may be gone.
  done(QDialog::Accepted);
}

// --- CNouveauClasseurDlg -----------------------------------------------------------------

QDialogButtonBox* LetterOkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(LetterCtlName(1));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(LetterCtlName(2));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

namespace {

void RefuseLetterName(QWidget* parent, const char* field, bool unsafe) {
  Chaine content;
  if (unsafe) content.Format(LettersText(kTextNomRefuse).GetString(), field);
  EAppServices::ShowTaskMessage(parent, LettersText(kTextNomPris), EAppServices::kTaskButtonOk, content,
                                EAppServices::kTaskIconInformation, 0);
}

}  // namespace

CNouveauClasseurDlg::CNouveauClasseurDlg(const Chaine& folder, QWidget* parent)
    : GDialog(IDD, parent), m_folder(folder) {
  setWindowTitle(LetterQText(kTextNouveauClasseur));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_edit = new QLineEdit(this);
  m_edit->setObjectName(LetterCtlName(IDC_NOM));
  m_edit->setMaxLength(30);
  m_edit->setMinimumWidth(260);
  form->addRow(QStringLiteral("&Intitulé du classeur"), m_edit);
  layout->addLayout(form);
  layout->addWidget(LetterOkCancel(this));
}

void CNouveauClasseurDlg::OnOK() {
  const Chaine name = FromQString(m_edit->text().trimmed());
  if (name.IsEmpty()) {
    EAppServices::ShowTaskMessage(this, LettersText(kTextNomVide), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
    return;
  }
  switch (letters::MakeBinder(m_folder, name)) {
    case letters::Made::kMade:
      m_name = name;
      QDialog::accept();
      return;
    case letters::Made::kRefused:
      RefuseLetterName(this, "Intitulé du classeur", true);
      return;
    default:
      RefuseLetterName(this, "Intitulé du classeur", false);
      return;
  }
}

// --- CNouvelleLettreTypeDlg --------------------------------------------------------------

CNouvelleLettreTypeDlg::CNouvelleLettreTypeDlg(const Chaine& folder, const std::vector<Chaine>& binders,
                                               const Chaine& selected, QWidget* parent)
    : GDialog(IDD, parent), m_folder(folder) {
  setWindowTitle(LetterQText(kTextNouvelleLettre));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_edit = new QLineEdit(this);
  m_edit->setObjectName(LetterCtlName(IDC_NOM));
  m_edit->setMaxLength(30);
  m_edit->setMinimumWidth(260);
  form->addRow(QStringLiteral("&Nom du modèle :"), m_edit);
  m_combo = new QComboBox(this);
  m_combo->setObjectName(LetterCtlName(IDC_CLASSEUR));
  m_combo->addItem(LetterQText(kTextAucun));
  const QIcon icon = style()->standardIcon(QStyle::SP_DirClosedIcon);
  for (const Chaine& binder : binders) {
    m_combo->addItem(icon, ToQString(binder));
    if (binder == selected) m_combo->setCurrentIndex(m_combo->count() - 1);
  }
  form->addRow(QStringLiteral("Dans le &classeur :"), m_combo);
  layout->addLayout(form);
  layout->addWidget(LetterOkCancel(this));
}

void CNouvelleLettreTypeDlg::OnOK() {
  const Chaine name = FromQString(m_edit->text().trimmed());
  if (name.IsEmpty()) {
    EAppServices::ShowTaskMessage(this, LettersText(kTextNomVide), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
    return;
  }
  const Chaine binder = m_combo->currentIndex() > 0 ? FromQString(m_combo->currentText()) : Chaine();
  if (!letters::IsSafeName(name, 30) || letters::TemplatePath(m_folder, name, binder).IsEmpty()) {
    RefuseLetterName(this, "Nom du modèle", true);
    return;
  }
  if (letters::TemplateExists(m_folder, name, binder)) {
    RefuseLetterName(this, "Nom du modèle", false);
    return;
  }
  m_name = name;
  m_binder = binder;
  QDialog::accept();
}

bool CLettreTypeDlg::TemplateUsesPartyFields(const Chaine& name, const Chaine& binder) {
  Chaine text;
  const Chaine path = BuildTemplatePath(name, binder);
  if (path.IsEmpty() || !ReadTemplate(path, true, text)) return false;
  RemplEngine engine;
  engine.SetFieldAccess(&m_access);
  engine.ParseRtf(text, RemplEngine::kPattern);
  const Chaine table = GetTableName();
  for (int i = 0; i < engine.GetItemCount(); ++i) {
    const auto* variable = dynamic_cast<const RemplEngine::Variable*>(&engine.GetItem(i));
    if (!variable) continue;
    const Chaine& field = variable->GetName();
    const int dot = field.Find(".");
    // A bare name may be the party's: taken as such.
    if (dot < 0) return true;
    const Chaine group = field.Left(dot);
    if (group == table || group.Left(table.GetLength() + 1) == table + ">") return true;
  }
  return false;
}
