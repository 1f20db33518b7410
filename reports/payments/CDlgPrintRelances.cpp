#include "reports/payments/CDlgPrintRelances.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "data/Rounding.h"
#include "dict/Client.h"
#include "dict/Societe.h"
#include "framework/ketrine/DRubricTable.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/payments/ClientKeyRange.h"
#include "reports/payments/PaymentsText.h"
#include "reports/sending/CFaxPiecesDlg.h"
#include "reports/sending/MailPdf.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/GSpinButton.h"

namespace {

constexpr int kSpinMax = 99;

template <class W>
W* Numbered(W* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

int Entier(const QLineEdit* edit) { return edit->text().trimmed().toInt(); }

double Montant(const QLineEdit* edit) {
  QString text = edit->text().trimmed();
  text.remove(u' ').remove(QChar(0x00A0)).replace(u',', u'.');
  return text.toDouble();
}

}  // namespace

// --- the general page -------------------------------------------------------------------------

COptionRelances::COptionRelances(QWidget* parent)
    : CPrintDefaultPage(IDD, Text("Général"), hasDynamicSort | hasAscending | hasModel, parent) {
  auto* layout = new QVBoxLayout;
  auto* echeances = new QGroupBox(Text("Echéances "), this);
  auto* form = new QFormLayout(echeances);
  form->addRow(Text("&Date de référence : "), m_date = new CDateEdit(IDC_DATE, echeances));
  auto* jours = new QHBoxLayout;
  jours->addWidget(NewEdit(IDC_JOURS, 3));
  auto* spinJours = new GSpinButton(IDC_SPIN_JOURS, Edit(IDC_JOURS), 0, kSpinMax, echeances);
  jours->addWidget(spinJours);
  jours->addStretch();
  form->addRow(Text("&Nombre minimal de jours de dépassement : "), jours);
  layout->addWidget(echeances);

  auto* seuils = new QGroupBox(Text("Seuils "), this);
  auto* seuilsLayout = new QHBoxLayout(seuils);
  auto* seuilsGroup = new QButtonGroup(seuils);
  auto* automatique = Numbered(new QRadioButton(Text("Automati&que"), seuils), IDC_AUTO);
  auto* fixe = Numbered(new QRadioButton(Text("&Fixe"), seuils), IDC_FIXE);
  seuilsGroup->addButton(automatique);
  seuilsGroup->addButton(fixe);
  seuilsLayout->addWidget(automatique);
  seuilsLayout->addWidget(fixe);
  seuilsLayout->addWidget(NewEdit(IDC_MONTANT, 15));
  Edit(IDC_MONTANT)->setValidator(nullptr);
  seuilsLayout->addStretch();
  layout->addWidget(seuils);

  auto* options = new QGroupBox(Text("Options "), this);
  auto* grid = new QGridLayout(options);
  auto* modes = new QButtonGroup(options);
  auto radio = [&](int id, const char* text, int row) {
    auto* button = Numbered(new QRadioButton(Text(text), options), id);
    modes->addButton(button);
    grid->addWidget(button, row, 0, 1, 4);
    return button;
  };
  radio(IDC_MODE_AUTO, "Incrémentation automatique du niveau de &relance", 0);
  radio(IDC_MODE_FICHE, "&Tenir compte du niveau de relance (Fiche client)", 1);
  grid->removeWidget(radio(IDC_MODE_FIXE, "Indi&quer un niveau de relance", 2));
  grid->addWidget(Radio(IDC_MODE_FIXE), 2, 0, 1, 2);
  grid->addWidget(NewEdit(IDC_NIVEAU, 1), 2, 2);
  auto* spinNiveau = new GSpinButton(IDC_SPIN_NIVEAU, Edit(IDC_NIVEAU), 1, 3, options);
  grid->addWidget(spinNiveau, 2, 3);
  radio(IDC_MODE_JOURS, "Tenir compte du nombre de &jours de dépassement", 3);
  const struct {
    int edit, spin, minimum;
    const char* label;
  } levels[] = {{IDC_NIVEAU1, IDC_SPIN1, 0, "Niveau &1 :"},
                {IDC_NIVEAU2, IDC_SPIN2, 1, "Niveau &2 :"},
                {IDC_NIVEAU3, IDC_SPIN3, 2, "Niveau &3 :"}};
  auto* niveaux = new QHBoxLayout;
  std::vector<GSpinButton*> spins;
  for (const auto& level : levels) {
    auto* label = new QLabel(Text(level.label), options);
    QLineEdit* edit = NewEdit(level.edit, 3);
    edit->setParent(options);
    label->setBuddy(edit);
    niveaux->addWidget(label);
    niveaux->addWidget(edit);
    spins.push_back(new GSpinButton(level.spin, edit, level.minimum, kSpinMax, options));
    niveaux->addWidget(spins.back());
  }
  niveaux->addStretch();
  grid->addLayout(niveaux, 4, 0, 1, 4);
  grid->addWidget(m_renvoyer = Numbered(new QCheckBox(Text("Autoriser l'envoi des relances déjà envoyées (même niveau)"),
                                                      options),
                                        IDC_RENVOYER),
                  5, 0, 1, 4);
  layout->addWidget(options);
  GetLayout()->insertLayout(0, layout);

  // The options live under "RelanceOptions": the saved values of the
  // report's key never replace them, nor the day's reference date.
  for (int id : {int(IDC_DATE), int(IDC_JOURS), int(IDC_AUTO), int(IDC_FIXE), int(IDC_MONTANT), int(IDC_MODE_AUTO),
                 int(IDC_MODE_FICHE), int(IDC_MODE_FIXE), int(IDC_NIVEAU), int(IDC_MODE_JOURS), int(IDC_NIVEAU1),
                 int(IDC_NIVEAU2), int(IDC_NIVEAU3), int(IDC_RENVOYER)})
    AddNeverSaved(id);

  for (int id : {int(IDC_AUTO), int(IDC_FIXE), int(IDC_MODE_AUTO), int(IDC_MODE_FICHE), int(IDC_MODE_FIXE),
                 int(IDC_MODE_JOURS)})
    connect(Radio(id), &QRadioButton::clicked, this, [this] { UpdateControls(); });
  for (int id : {int(IDC_JOURS), int(IDC_NIVEAU), int(IDC_NIVEAU1)})
    connect(Edit(id), &QLineEdit::textEdited, this, [this, id] { OnValueModified(id); });
  spinJours->onMoved = [this] { OnValueModified(IDC_JOURS); };
  spinNiveau->onMoved = [this] { OnValueModified(IDC_NIVEAU); };
  spins[0]->onMoved = [this] { OnValueModified(IDC_NIVEAU1); };
}

QLineEdit* COptionRelances::NewEdit(int id, int digits) {
  auto* edit = Numbered(new QLineEdit(this), id);
  edit->setMaxLength(digits);
  edit->setValidator(new QIntValidator(0, 999, edit));
  edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (digits + 3) + 12);
  return edit;
}

QLineEdit* COptionRelances::Edit(int id) const { return findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(id)); }
QRadioButton* COptionRelances::Radio(int id) const {
  return findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(id));
}

void COptionRelances::OnInitDialog() {
  if (IsInitialised()) return;
  SetSortCombo(new CTriVariableComboPrintRelanceClient(this));
  CPrintDefaultPage::OnInitDialog();
  if (!m_provider) return;
  FillControls();
}

void COptionRelances::FillControls() {
  const DunningOptions& o = m_provider->m_options;
  m_updating = true;
  m_date->SetDate(o.dateReference);
  Edit(IDC_JOURS)->setText(QString::number(o.joursMini));
  Radio(o.seuilAuto ? IDC_AUTO : IDC_FIXE)->setChecked(true);
  double amount = o.montantMini;
  Edit(IDC_MONTANT)->setText(
      ToQString(FormatAmount(amount, EAppServices::CurrentDecimals().amounts, false)).replace(u'.', u','));
  Edit(IDC_NIVEAU)->setText(QString::number(o.niveauFixe));
  Edit(IDC_NIVEAU1)->setText(QString::number(o.joursNiveau[0]));
  Edit(IDC_NIVEAU2)->setText(QString::number(o.joursNiveau[1]));
  Edit(IDC_NIVEAU3)->setText(QString::number(o.joursNiveau[2]));
  m_renvoyer->setChecked(o.renvoyer != 0);
  int mode = IDC_MODE_AUTO;
  if (o.mode == DunningOptions::modeFixe) mode = IDC_MODE_FIXE;
  if (o.mode == DunningOptions::modeFiche) mode = IDC_MODE_FICHE;
  if (o.mode == DunningOptions::modeJours) mode = Radio(IDC_MODE_JOURS)->isEnabled() ? IDC_MODE_JOURS : IDC_MODE_FIXE;
  Radio(mode)->setChecked(true);
  m_updating = false;
  UpdateControls();
}

void COptionRelances::UpdateControls() {
  if (m_updating || !m_provider) return;
  m_updating = true;
  int mode = DunningOptions::modeAuto;
  if (Radio(IDC_MODE_FIXE)->isChecked())
    mode = DunningOptions::modeFixe;
  else if (Radio(IDC_MODE_FICHE)->isChecked())
    mode = DunningOptions::modeFiche;
  else if (Radio(IDC_MODE_JOURS)->isChecked())
    mode = DunningOptions::modeJours;
  else
    Radio(IDC_MODE_AUTO)->setChecked(true);
  m_provider->m_options.mode = mode;
  m_provider->m_options.seuilAuto = Radio(IDC_AUTO)->isChecked() ? 1 : 0;
  auto enable = [this](int edit, int spin, bool on) {
    Edit(edit)->setEnabled(on);
    if (auto* arrows = findChild<GSpinButton*>(QStringLiteral("ctl%1").arg(spin))) arrows->setEnabled(on);
  };
  enable(IDC_NIVEAU, IDC_SPIN_NIVEAU, mode == DunningOptions::modeFixe);
  enable(IDC_NIVEAU1, IDC_SPIN1, mode == DunningOptions::modeJours);
  enable(IDC_NIVEAU2, IDC_SPIN2, mode == DunningOptions::modeJours);
  enable(IDC_NIVEAU3, IDC_SPIN3, mode == DunningOptions::modeJours);
  enable(IDC_JOURS, IDC_SPIN_JOURS, mode != DunningOptions::modeJours);
  Edit(IDC_MONTANT)->setEnabled(Radio(IDC_FIXE)->isChecked());
  m_updating = false;
}

void COptionRelances::OnValueModified(int id) {
  if (m_updating || !m_provider) return;
  UpdateControls();
  m_updating = true;
  // The least number of days and the first level's days are one number.
  if (id == IDC_NIVEAU) m_provider->m_options.niveauFixe = static_cast<uint8_t>(std::clamp(Entier(Edit(id)), 0, 255));
  if (id == IDC_JOURS) Edit(IDC_NIVEAU1)->setText(Edit(IDC_JOURS)->text());
  if (id == IDC_NIVEAU1) Edit(IDC_JOURS)->setText(Edit(IDC_NIVEAU1)->text());
  m_updating = false;
}

void COptionRelances::ReadControls() {
  if (!m_provider || !IsInitialised()) return;
  UpdateControls();
  DunningOptions& o = m_provider->m_options;
  o.dateReference = m_date->GetDate();
  o.joursMini = Entier(Edit(IDC_JOURS));
  o.montantMini = Montant(Edit(IDC_MONTANT));
  o.niveauFixe = static_cast<uint8_t>(std::clamp(Entier(Edit(IDC_NIVEAU)), 0, 255));
  o.joursNiveau[0] = Entier(Edit(IDC_NIVEAU1));
  o.joursNiveau[1] = Entier(Edit(IDC_NIVEAU2));
  o.joursNiveau[2] = Entier(Edit(IDC_NIVEAU3));
  o.renvoyer = m_renvoyer->isChecked() ? 1 : 0;
}

// --- the customers page -----------------------------------------------------------------------

void COptionClientRelance::Restore(const AdvancedReminderSettings& s) {
  OnInitDialog();
  const ClientFilter& c = s.criteres;
  int16_t country = 0;
  if (const uint8_t* company = EAppServices::CurrentSocieteRecord())
    country = RecordGet<int16_t>(company, dict::Societe::PaysSociete.offset);
  // Each bound looked up on its table, its combo on the record found.
  auto seek = [](GEditCombo* combo, int key, const void* value, int length, bool given) {
    EDataTable* data = combo ? combo->GetData() : nullptr;
    if (!data || !given) return;
    const long position = data->GetEqual(key, value, length);
    if (position >= 0) combo->SetData(position);
  };
  const struct {
    Range range;
    int key;
    const char *from, *to;
    int width;
  } ranges[] = {{rangeCode, 0, c.codeDe, c.codeA, 11},
                {rangeName, 1, c.nomDe, c.nomA, 37},
                {rangeRep, 0, c.representantDe, c.representantA, 7},
                {rangeFamily, 0, c.familleDe, c.familleA, 7}};
  for (const auto& r : ranges) {
    for (int to = 0; to < 2; ++to) {
      char key[64] = {};
      std::strncpy(key, to ? r.to : r.from, r.width - 1);
      seek(to ? GetTo(r.range) : GetFrom(r.range), r.key, key, r.width, key[0] != 0);
    }
  }
  // The towns: the company's country, then the post code.
  for (int to = 0; to < 2; ++to) {
    uint8_t key[12] = {};
    RecordPut<int16_t>(key, 0, country);
    std::strncpy(reinterpret_cast<char*>(key + 2), to ? c.cpA : c.cpDe, 9);
    seek(to ? GetTo(rangePostCode) : GetFrom(rangePostCode), 0, key, sizeof key, key[2] != 0);
  }
  if (QComboBox* status = GetStatusCombo())
    for (int i = 0; i < status->count(); ++i)
      if (status->itemData(i).toInt() == c.statut) status->setCurrentIndex(i);
}

// --- the currencies page ----------------------------------------------------------------------

void COptionPrintDevisesRelance::Restore(const AdvancedReminderSettings& s) {
  if (IsLocalCurrency() != (s.deviseLocale != 0)) OnLocalCurrency();
  auto set = [this](int id, int index) {
    if (auto* combo = findChild<QComboBox*>(QStringLiteral("ctl%1").arg(id)); combo && index >= 0 && index < combo->count())
      combo->setCurrentIndex(index);
  };
  set(IDC_FROM, s.deviseDe);
  set(IDC_TO, s.deviseA);
}

// --- the dialog -------------------------------------------------------------------------------

void AppliquerReglagesVue(CPrintRelances& provider, const AdvancedReminderSettings& settings) {
  DunningOptions& o = provider.m_options;
  o.dateReference = settings.dateReference;
  o.montantMini = settings.montantMini;
  o.joursMini = settings.joursMini;
  for (int i = 0; i < 3; ++i) o.joursNiveau[i] = settings.joursNiveau[i];
  o.renvoyer = settings.renvoyer;
  o.niveauFixe = static_cast<uint8_t>(std::clamp(settings.niveauFixe, 0, 255));
  o.seuilAuto = settings.seuilAuto;
  o.mode = settings.mode;
  o.niveauLePlusHaut = settings.niveauLePlusHaut;
  o.niveauAtteint = settings.niveauAtteint;
  o.criteres = settings.criteres;
  // The view's customers are the run's even when the page is not opened.
  provider.m_criteresFiltre = true;
  provider.m_deviseDe = settings.libelleDeviseDe;
  provider.m_deviseA = settings.libelleDeviseA;
  provider.m_printEuro = settings.deviseLocale;
}


CDlgPrintRelances::CDlgPrintRelances(CPrintRelances* provider, const AdvancedReminderSettings* settings, bool hier,
                                     QWidget* parent)
    : CPrintDlg(CPrintRelances::kTableClient, provider, 0, parent), m_provider(provider), m_settings(settings) {
  provider->InitOptions(nullptr);
  if (hier) provider->m_options.dateReference -= 1;
  provider->LoadOptions();
  if (settings) AppliquerReglagesVue(*provider, *settings);
  m_general = new COptionRelances;
  m_general->SetProvider(provider);
  m_customers = new COptionClientRelance;
  m_currencies = new COptionPrintDevisesRelance;
  AddOptionPage(m_general);
  AddOptionPage(m_customers);
  AddOptionPage(m_currencies);
  if (settings)
    for (CPrintDefaultPage* page : {static_cast<CPrintDefaultPage*>(m_general), static_cast<CPrintDefaultPage*>(m_customers),
                                    static_cast<CPrintDefaultPage*>(m_currencies)})
      page->SetSaveDisabled(true);
  const Chaine title = TextePaiements(CPrintRelances::kStringTitre);
  SetReportName(title);
  setWindowTitle(ToQString(title));
}

CDlgPrintRelances::~CDlgPrintRelances() = default;

bool CDlgPrintRelances::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  SetAdvancedExportEnabled(false);
  if (m_settings) {
    m_customers->Restore(*m_settings);
    m_currencies->OnInitDialog();
    m_currencies->Restore(*m_settings);
  }
  return true;
}

void CDlgPrintRelances::Warn(unsigned id) {
  EAppServices::ShowTaskMessage(this, TextePaiements(id), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconWarning, 0);
}

bool CDlgPrintRelances::ApplyOptions() {
  m_general->ReadControls();
  DunningOptions& o = m_provider->m_options;
  if (o.niveauFixe < 1 || o.niveauFixe > 3) {
    Warn(kStringNiveau);
    return false;
  }
  if (o.mode == DunningOptions::modeJours) {
    if (!(o.joursNiveau[0] < o.joursNiveau[1] && o.joursNiveau[1] < o.joursNiveau[2])) {
      Warn(kStringJours);
      return false;
    }
    o.joursMini = o.joursNiveau[0];
  } else {
    o.joursNiveau[0] = o.joursMini;
  }
  m_provider->SaveOptions();
  if (!CPrintDlg::ApplyOptions()) return false;
  if (!CheckSavedCriteria(*this)) return false;
  if (m_customers->IsShown()) {
    o.criteres = m_customers->GetFilter();
    m_provider->SetCondition(m_customers->GetCondition());
    m_provider->m_criteresFiltre = true;
  }
  if (m_currencies->IsShown()) {
    const bool local = m_currencies->IsLocalCurrency();
    m_provider->m_printEuro = local ? 1 : 0;
    m_provider->m_deviseDe = local ? Chaine() : m_currencies->GetFirstLabel();
    m_provider->m_deviseA = local ? Chaine() : m_currencies->GetLastLabel();
  } else {
    m_provider->m_printEuro = ReportKey(GetWindowKey())["DeviseLocale"].Get(1u) != 0 ? 1 : 0;
  }
  o.deviseLocale = m_provider->m_printEuro;
  m_provider->KeyRange().key = GetSortKeyNumber();
  KeyRangeOf(GetSortIndex(), *m_provider);
  m_provider->SaveOptions();
  return true;
}

void CDlgPrintRelances::KeyRangeOf(const EIxIndex* index, CPrintRelances& p) {
  KeyRangeClients(index, p, p.m_options.criteres);
}

// --- the run ----------------------------------------------------------------------------------

void ImprimerRelances(const AdvancedReminderSettings* settings, bool hier, QWidget* parent) {
  // The run writes the customers' reminder dates and the due dates' levels.
  if (!EWistral::HasRight(kCommandeRelances)) {
    EAppServices::ShowTaskMessage(parent, TextePaiements(5805), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return;
  }
  auto* provider = new SPreparePrintRelances;
  const bool telephone = settings && settings->telephone;
  provider->SetModelFamily(telephone ? Chaine(CPrintRelances::kFamille) + "2" : Chaine(CPrintRelances::kFamille));
  const Chaine title = TextePaiements(CPrintRelances::kStringTitre);
  provider->SetDocumentTitle(title);
  provider->m_criteresFiltre = false;
  if (settings) {
    provider->m_telephone = telephone;
    provider->m_filtreDerniereRelance = settings->filtreDerniereRelance != 0;
    provider->m_joursDerniereRelance = settings->joursDerniereRelance;
    provider->m_filtreType = settings->filtreType;
  }
  int command = 0;
  std::unique_ptr<EIxIndex> index;
  {
    CDlgPrintRelances dialog(provider, settings, hier, parent);
    dialog.exec();
    command = dialog.GetOutputCommand();
    if (const EIxIndex* chosen = dialog.GetSortIndex()) index = std::make_unique<EIxIndex>(*chosen);
  }
  provider->m_outputCommand = command;
  provider->m_options.commande = command;
  if (command == ID_REPORT_FAX) {
    // No fax here: said before any customer is read, nothing written.
    EAppServices::ShowTaskMessage(parent, TextePaiements(47910), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    delete provider;
    return;
  }
  if (!PrepareTempOutput(*provider, command, title)) {
    delete provider;
    return;
  }
  provider->StartComposite(title);
  provider->RunReport(index.get(), OnPrepareRelances, TextePaiements(5551) + title, provider->GetComposite());
}

void EnvoyerRelanceClient(const AdvancedReminderSettings& settings, const uint8_t* customer, int mode,
                          QWidget* parent) {
  if (!customer) return;
  // No fax line: said as the sending dialog says it, nothing read.
  if (mode != CFaxPiecesDlg::kModeMail) {
    CFaxRelances::Run(parent);
    return;
  }
  if (!EWistral::HasRight(kCommandeRelances)) {
    EAppServices::ShowTaskMessage(parent, TextePaiements(5805), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return;
  }
  auto provider = std::make_unique<SPreparePrintRelances>();
  provider->SetModelFamily(Chaine(CPrintRelances::kFamille));
  const Chaine title = TextePaiements(CPrintRelances::kStringTitre);
  provider->SetDocumentTitle(title);
  provider->InitOptions(nullptr);
  provider->LoadOptions();
  AppliquerReglagesVue(*provider, settings);
  provider->m_filtreDerniereRelance = settings.filtreDerniereRelance != 0;
  provider->m_joursDerniereRelance = settings.joursDerniereRelance;
  provider->m_filtreType = settings.filtreType;
  // That customer alone: its code as both bounds of the criteria.
  ClientFilter& criteres = provider->m_options.criteres;
  std::memset(criteres.codeDe, 0, sizeof criteres.codeDe);
  std::memcpy(criteres.codeDe, customer + dict::Client::Code.offset,
              std::min<size_t>(sizeof criteres.codeDe - 1, dict::Client::Code.width));
  std::memcpy(criteres.codeA, criteres.codeDe, sizeof criteres.codeA);
  int command = 0;
  {
    CFaxPiecesDlg dialog(parent, provider.get(), nullptr, customer, mode, CPrintRelances::kTableClient,
                         settings.dateReference);
    dialog.exec();
    command = dialog.GetOutputCommand();
  }
  // The sending given up.
  if (command != ID_REPORT_PDF) return;
  const std::vector<Chaine> recipients = provider->GetMailRecipients();
  const Chaine caption = provider->GetDocumentTitle();
  const Chaine subject = provider->GetMailSubject().IsEmpty() ? caption : provider->GetMailSubject();
  const Chaine text = provider->GetMailText();
  const std::vector<Chaine> attachments = provider->GetMailAttachments();
  // The letter as a PDF of its own in the program's private folder.
  if (!PrepareTempOutput(*provider, ID_REPORT_PDF, caption, false, true)) return;
  const Chaine pdf = provider->GetPrefOutputPathName();
  provider->m_options.commande = ID_REPORT_PDF;
  // What the letter writes waits for the mail: a letter that did not
  // leave leaves the customer and its due dates as they were.
  auto written = std::make_shared<std::vector<RelanceEcrite>>();
  provider->m_differees = written;
  provider->StartComposite(caption);
  SPreparePrintRelances* run = provider.release();
  // No sort index: the run plays at once, and its provider, its composite
  // output with it, is gone when it returns.
  run->RunReport(nullptr, OnPrepareRelances, TextePaiements(5551) + title, run->GetComposite());
  if (written->empty()) return;
  std::string error;
  if (!sending::MailPdf(recipients, subject, pdf, error, text, attachments)) {
    Chaine message;
    message.Format(TextePaiements(4799).GetString(), error.c_str());
    EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return;
  }
  std::vector<Chaine> occupes;
  for (const RelanceEcrite& relance : *written)
    if (!EcrireRelance(relance, settings.dateReference, true)) occupes.push_back(relance.nom);
  if (!occupes.empty()) {
    Chaine names;
    for (const Chaine& name : occupes) names += (names.IsEmpty() ? Chaine() : Chaine(", ")) + name;
    Chaine message;
    message.Format(TextePaiements(47932).GetString(), names.GetString());
    EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
  }
}
