#include "management/app/CStratTiers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/parties/CStatut.h"
#include "business/parties/CStrat.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"
#include "management/app/CWizStatut.h"
#include "management/app/ClassementLot.h"
#include "ui/controls/GSpinButton.h"

namespace {

enum : unsigned {
  kTitreDef = 4494,              // "Paramétrage de la classification"
  kTitreStatut = 4495,           // "Définition des classifications (Avancée)"
  kTitreListe = 4769,            // "Classification"
  kAucun = 4662,
  kProspect = 6755,
  kInactif = 6756,
  kPeriodeTropCourte = 4858,     // "Le nombre de mois pour la %dème période doit être supérieure à %d"
  kSeuilTropBas = 4873,          // "Le CA %s doit être supérieur à %s"
  kClientsTraites = 6324,        // "%ld Fiche(s) Client traitée(s)"
  kAucunClient = 6143,           // "Aucune fiche tiers trouvée !"
  kSimplifiee = 63150,
  kAvancee = 63151,
  kAvecSeuils = 63152,
  kAvecPeriodes = 63153,
  kTexteSimplifiee = 63154,
  kTexteSimplifiee2 = 63155,
  kTexteHorsGrille = 63156,
  kMoisSuffixe = 63157,
  kPeriode = 63158,              // "Période %d"
  kNonEnregistre = 63159,
  kNouveau = 63160,
  kSupprimer = 63161,
  kMonter = 63162,
  kDescendre = 63163,
  kClassificationAnnulee = 62633,
};

constexpr int kModeSimplifie = 1, kModeAvance = 2;

using classement::Named;
using classement::QText;
using classement::Text;

// The dossier's company object: its record, as the program holds it.
uint8_t* SocieteEnMemoire() {
  EAppServices* app = EAppServices::Get();
  EDataTable* societe = app ? app->GetSociete() : nullptr;
  return societe ? static_cast<uint8_t*>(societe->GetBuffer()) : nullptr;
}

// Writes bytes of the company record under its lock, not waited for; the
// caller's transaction decides whether they stay. False when it could not.
bool EcrireOctetsSociete(GDataTable& company, const std::vector<std::pair<int, uint8_t>>& bytes) {
  const long position = company.GetFirst(dict::Societe::Key0.number);
  if (position < 0 || company.Lock(position, false) < 0) return false;
  for (const auto& [offset, value] : bytes) static_cast<uint8_t*>(company.GetBuffer())[offset] = value;
  const bool written = company.Update() >= 0;
  company.Unlock();
  return written;
}

void SayStratTiers(QWidget* parent, const Chaine& text, int icon) {
  EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, Chaine(), icon, 0);
}

QString Montant(double value) { return QString::number(value, 'f', EAppServices::CurrentDecimals().amounts); }

double LireMontant(const QString& text) {
  QString t = text.trimmed();
  t.replace(u',', u'.');
  t.remove(u' ');
  return t.toDouble();
}

}  // namespace

uint8_t CStratTiers::OctetSociete(int offset) {
  const uint8_t* record = EAppServices::CurrentSocieteRecord();
  return record ? record[offset] : 0;
}

bool CStratTiers::EcrireOctetSociete(int offset, uint8_t value) {
  GDataTable company(CSociete::kTableId);
  if (company.IsError() != 0 || !EcrireOctetsSociete(company, {{offset, value}})) return false;
  if (uint8_t* record = SocieteEnMemoire()) record[offset] = value;
  return true;
}

// --- The settings page ---------------------------------------------------------------

CStratDef::CStratDef(CStratTiers& sheet) : m_sheet(sheet) {
  setObjectName(QString("page%1").arg(IDD));
  auto* layout = new QVBoxLayout(this);
  m_simplifiee = Named(new QCheckBox(QText(kSimplifiee)), IDC_SIMPLIFIEE);
  m_texteSimplifiee = Named(new QLabel(QText(kTexteSimplifiee)), IDC_TEXTE_SIMPLIFIEE);
  m_texteSimplifiee2 = Named(new QLabel(QText(kTexteSimplifiee2)), IDC_TEXTE_SIMPLIFIEE2);
  for (QLabel* text : {m_texteSimplifiee, m_texteSimplifiee2}) text->setWordWrap(true);
  m_separateur = Named(new QFrame, IDC_SEPARATEUR);
  m_separateur->setFrameShape(QFrame::HLine);
  m_avancee = Named(new QCheckBox(QText(kAvancee)), IDC_AVANCEE);
  layout->addWidget(m_simplifiee);
  layout->addWidget(m_texteSimplifiee);
  layout->addWidget(m_texteSimplifiee2);
  layout->addWidget(m_separateur);
  layout->addWidget(m_avancee);

  auto* criteres = new QHBoxLayout;
  m_groupeSeuils = new QGroupBox;
  auto* seuils = new QVBoxLayout(m_groupeSeuils);
  m_avecSeuils = Named(new QCheckBox(QText(kAvecSeuils)), IDC_AVEC_SEUILS);
  seuils->addWidget(m_avecSeuils);
  m_groupePeriodes = new QGroupBox;
  auto* periodes = new QGridLayout(m_groupePeriodes);
  m_avecPeriodes = Named(new QCheckBox(QText(kAvecPeriodes)), IDC_AVEC_PERIODES);
  periodes->addWidget(m_avecPeriodes, 0, 0, 1, 4);
  uint8_t* s = m_sheet.GetStrategie();
  for (int i = 0; i < 4; ++i) {
    m_seuils[i] = Named(new QLineEdit(Montant(RecordGet<double>(s, CStrat::kSeuilCA + 8 * i))), kSeuils[i]);
    seuils->addWidget(m_seuils[i]);
    connect(m_seuils[i], &QLineEdit::textEdited, this, [this, i](const QString& text) {
      RecordPut<double>(m_sheet.GetStrategie(), CStrat::kSeuilCA + 8 * i, LireMontant(text));
    });
    m_mois[i] = Named(new QLineEdit(QString::number(RecordGet<uint16_t>(s, CStrat::kNbMoisPeriode + 2 * i))), kMois[i]);
    m_spins[i] = new GSpinButton(kSpins[i], m_mois[i], 0, 100, this);
    m_spins[i]->onMoved = [this, i] { OnMoisChanged(i); };
    connect(m_mois[i], &QLineEdit::textEdited, this, [this, i] { OnMoisChanged(i); });
    m_debuts[i] = Named(new QLabel, kDebuts[i]);
    periodes->addWidget(m_mois[i], i + 1, 0);
    periodes->addWidget(m_spins[i], i + 1, 1);
    periodes->addWidget(new QLabel(QText(kMoisSuffixe)), i + 1, 2);
    periodes->addWidget(m_debuts[i], i + 1, 3);
    ShowDebut(i);
  }
  criteres->addWidget(m_groupeSeuils);
  criteres->addWidget(m_groupePeriodes);
  layout->addLayout(criteres);

  auto* grille = new QGridLayout;
  for (int p = 0; p < 4; ++p) {
    Chaine row;
    row.Format(Text(kPeriode).GetString(), p + 1);
    grille->addWidget(new QLabel(ToQString(row)), p, 0);
    for (int t = 0; t < 4; ++t) {
      m_grille[p][t] = Named(new QComboBox, kGrille[p][t]);
      grille->addWidget(m_grille[p][t], p, t + 1);
      const int offset = CStrat::kStatutGrille + 8 * p + 2 * t;
      connect(m_grille[p][t], &QComboBox::activated, this, [this, p, t, offset] {
        RecordPut<int16_t>(m_sheet.GetStrategie(), offset, static_cast<int16_t>(m_grille[p][t]->currentData().toInt()));
      });
    }
  }
  layout->addLayout(grille);
  m_texteHorsGrille = Named(new QLabel(QText(kTexteHorsGrille)), IDC_TEXTE_HORS_GRILLE);
  m_texteHorsGrille->setWordWrap(true);
  m_horsGrille = Named(new QComboBox, IDC_HORS_GRILLE);
  connect(m_horsGrille, &QComboBox::activated, this, [this] {
    RecordPut<int16_t>(m_sheet.GetStrategie(), CStrat::kStatutDefaut,
                       static_cast<int16_t>(m_horsGrille->currentData().toInt()));
  });
  layout->addWidget(m_texteHorsGrille);
  layout->addWidget(m_horsGrille);
  layout->addStretch();

  m_avecSeuils->setChecked(s[CStrat::kAvecSeuils] != 0);
  m_avecPeriodes->setChecked(s[CStrat::kAvecPeriodes] != 0);
  connect(m_avecSeuils, &QCheckBox::toggled, this, [this](bool on) {
    m_sheet.GetStrategie()[CStrat::kAvecSeuils] = on ? 1 : 0;
    UpdateEnabling();
  });
  connect(m_avecPeriodes, &QCheckBox::toggled, this, [this](bool on) {
    m_sheet.GetStrategie()[CStrat::kAvecPeriodes] = on ? 1 : 0;
    UpdateEnabling();
  });
  m_simplifiee->setChecked(m_sheet.GetMode() == kModeSimplifie);
  m_avancee->setChecked(m_sheet.GetMode() == kModeAvance);
  connect(m_simplifiee, &QCheckBox::clicked, this, [this](bool on) { ChooseMode(kModeSimplifie, on); });
  connect(m_avancee, &QCheckBox::clicked, this, [this](bool on) { ChooseMode(kModeAvance, on); });
  // Without the status feature, only the advanced mode.
  if (!m_sheet.IsFeatureReady())
    for (QWidget* w : std::initializer_list<QWidget*>{m_simplifiee, m_texteSimplifiee, m_texteSimplifiee2,
                                                      m_separateur, m_horsGrille, m_texteHorsGrille})
      w->setVisible(false);
  FillCombos();
  UpdateEnabling();
}

void CStratDef::FillCombos() {
  // The grid offers "Aucun" and the user's statuses; beside the grid,
  // Prospect and Inactif too once the status feature is there.
  CStratTiers::Statuts items = {{CStrat::kAucun, Text(kAucun)}};
  items.insert(items.end(), m_sheet.GetStatuts().begin(), m_sheet.GetStatuts().end());
  CStratTiers::Statuts outside = items;
  if (m_sheet.IsFeatureReady()) {
    outside.emplace_back(CStrat::kProspect, Text(kProspect));
    outside.emplace_back(CStrat::kInactif, Text(kInactif));
  }
  // A status that is gone leaves its cells to "Aucun".
  const auto fill = [this](QComboBox* combo, const CStratTiers::Statuts& list, int offset) {
    combo->clear();
    for (const auto& [code, name] : list) combo->addItem(ToQString(name), code);
    int index = combo->findData(RecordGet<int16_t>(m_sheet.GetStrategie(), offset));
    if (index < 0) {
      index = 0;
      RecordPut<int16_t>(m_sheet.GetStrategie(), offset, CStrat::kAucun);
    }
    combo->setCurrentIndex(index);
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0));
  };
  for (int p = 0; p < 4; ++p)
    for (int t = 0; t < 4; ++t) fill(m_grille[p][t], items, CStrat::kStatutGrille + 8 * p + 2 * t);
  fill(m_horsGrille, outside, CStrat::kStatutDefaut);
}

void CStratDef::UpdateEnabling() {
  const bool advanced = m_sheet.GetMode() == kModeAvance;
  const bool t = m_avecSeuils->isChecked(), p = m_avecPeriodes->isChecked();
  m_avecSeuils->setEnabled(advanced);
  m_avecPeriodes->setEnabled(advanced);
  m_groupeSeuils->setEnabled(advanced);
  m_groupePeriodes->setEnabled(advanced);
  for (int i = 0; i < 4; ++i) {
    m_seuils[i]->setEnabled(advanced && t);
    for (QWidget* w : std::initializer_list<QWidget*>{m_mois[i], m_spins[i], m_debuts[i]})
      w->setEnabled(advanced && p);
  }
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      const bool byTurnover = col > 0, byPeriod = row > 0;
      bool on = advanced;
      if (!byTurnover && !byPeriod) on = on && (t || p);
      if (byTurnover) on = on && t;
      if (byPeriod) on = on && p;
      m_grille[row][col]->setEnabled(on);
    }
  m_horsGrille->setEnabled(advanced && (t || p));
  m_texteHorsGrille->setEnabled(advanced && (t || p));
  m_texteSimplifiee->setEnabled(m_sheet.GetMode() == kModeSimplifie);
  m_texteSimplifiee2->setEnabled(m_sheet.GetMode() == kModeSimplifie);
  m_sheet.EnableOk(!advanced || t || p);
}

void CStratDef::ChooseMode(int mode, bool checked) {
  if (checked) (mode == kModeSimplifie ? m_avancee : m_simplifiee)->setChecked(false);
  m_sheet.SetMode(m_simplifiee->isChecked() ? kModeSimplifie : m_avancee->isChecked() ? kModeAvance : 0);
  UpdateEnabling();
}

void CStratDef::OnMoisChanged(int periode) {
  bool ok = false;
  const int months = m_mois[periode]->text().trimmed().toInt(&ok);
  RecordPut<uint16_t>(m_sheet.GetStrategie(), CStrat::kNbMoisPeriode + 2 * periode,
                      static_cast<uint16_t>(ok ? std::clamp(months, 0, 0xFFFF) : 0));
  ShowDebut(periode);
}

void CStratDef::ShowDebut(int periode) {
  EDate debut;
  debut.Today();
  debut.SetNbMonths(-RecordGet<uint16_t>(m_sheet.GetStrategie(), CStrat::kNbMoisPeriode + 2 * periode));
  RecordPut(m_sheet.GetStrategie(), CStrat::kDebutPeriode + 4 * periode, debut);
  const QDate date(debut.GetYear(), debut.GetMonth(), debut.GetDay());
  m_debuts[periode]->setText(QLocale(QLocale::French, QLocale::France).toString(date, u"MMMM yyyy"_qs));
}

void CStratDef::OnSetActive() {
  FillCombos();
  UpdateEnabling();
}

// --- The statuses page ---------------------------------------------------------------

CStratStatut::CStratStatut(CStratTiers& sheet) : m_sheet(sheet) {
  setObjectName(QString("page%1").arg(IDD));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QText(kTitreListe)));
  m_list = new QListWidget;
  m_list->setObjectName("statuts");
  for (const auto& [code, name] : m_sheet.GetStatuts()) {
    auto* item = new QListWidgetItem(ToQString(name));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(Qt::UserRole, code);
    m_list->addItem(item);
  }
  if (m_list->count() > 0) m_list->setCurrentRow(0);
  layout->addWidget(m_list);
  m_buttons = new QWidget;
  auto* buttons = new QHBoxLayout(m_buttons);
  buttons->setContentsMargins(0, 0, 0, 0);
  const auto button = [&](unsigned text, const char* name, auto action) {
    auto* b = new QPushButton(QText(text));
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, action);
    buttons->addWidget(b);
  };
  button(kNouveau, "nouveau", [this] {
    auto* item = new QListWidgetItem;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_list->addItem(item);
    m_list->setCurrentItem(item);
    m_list->editItem(item);
  });
  button(kSupprimer, "supprimer", [this] { delete m_list->takeItem(m_list->currentRow()); });
  const auto move = [this](int by) {
    const int row = m_list->currentRow(), to = row + by;
    if (row < 0 || to < 0 || to >= m_list->count()) return;
    QListWidgetItem* item = m_list->takeItem(row);
    m_list->insertItem(to, item);
    m_list->setCurrentRow(to);
  };
  button(kMonter, "monter", [move] { move(-1); });
  button(kDescendre, "descendre", [move] { move(1); });
  layout->addWidget(m_buttons);
}

std::vector<Chaine> CStratStatut::GetLines() const {
  std::vector<Chaine> lines;
  for (int i = 0; i < m_list->count() && lines.size() < kMaxStatuts; ++i) {
    Chaine line = FromQString(m_list->item(i)->text().trimmed());
    if (line.IsEmpty()) continue;
    if (line.GetLength() >= CStatut::kLibelleSize) line = line.Left(CStatut::kLibelleSize - 1);
    lines.push_back(line);
  }
  return lines;
}

void CStratStatut::OnSetActive() {
  m_shown = true;
  // The settings are confirmed from the first page.
  m_sheet.EnableOk(false);
  const bool editable = m_sheet.GetMode() == kModeAvance;
  m_list->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
  m_buttons->setEnabled(editable);
}

// --- The sheet -----------------------------------------------------------------------

CStratTiers::CStratTiers(QWidget* parent) : QDialog(parent) {
  setObjectName("stratTiers");
  setWindowTitle(QText(IDS_CAPTION));
  CStrat strategie;
  if (strategie.IsError() == 0) strategie.LireStrategie();
  const auto* s = static_cast<const uint8_t*>(strategie.GetBuffer());
  m_strategie.assign(s, s + strategie.GetSizeBuffer());
  m_modeDossier = OctetSociete(CSociete::kModeStatuts);
  m_mode = m_modeDossier == kModeTransition ? kModeAvance : m_modeDossier;
  m_ready = OctetSociete(CSociete::kStatutsClientsPrets) != 0;
  CStatut statuts;
  for (long p = statuts.IsError() == 0 ? statuts.GetFirst(0) : -1; p >= 0; p = statuts.GetNext()) {
    if (statuts.EstStatutStandard()) continue;
    const auto* r = static_cast<const uint8_t*>(statuts.GetBuffer());
    m_statuts.emplace_back(RecordGet<int16_t>(r, CStatut::kCodeStatut),
                           Chaine(reinterpret_cast<const char*>(r) + CStatut::kLibelle, CStatut::kLibelleSize, true));
    if (m_statuts.size() == CStratStatut::kMaxStatuts) break;
  }
  m_statutsInitiaux = m_statuts;

  auto* layout = new QVBoxLayout(this);
  m_tabs = new QTabWidget;
  m_def = new CStratDef(*this);
  m_statut = new CStratStatut(*this);
  m_tabs->addTab(m_def, QText(kTitreDef));
  m_tabs->addTab(m_statut, QText(kTitreStatut));
  layout->addWidget(m_tabs);
  m_boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  layout->addWidget(m_boutons);
  connect(m_boutons, &QDialogButtonBox::accepted, this, &CStratTiers::accept);
  connect(m_boutons, &QDialogButtonBox::rejected, this, &CStratTiers::reject);
  connect(m_tabs, &QTabWidget::currentChanged, this, &CStratTiers::OnPageChanged);
  m_def->OnSetActive();
}

CStratTiers::~CStratTiers() = default;

void CStratTiers::EnableOk(bool enable) {
  if (m_boutons) m_boutons->button(QDialogButtonBox::Ok)->setEnabled(enable);
}

void CStratTiers::OnPageChanged(int index) {
  if (m_tabs->widget(index) == m_statut) {
    m_statut->OnSetActive();
    return;
  }
  if (m_statut->WasShown()) {
    // The lines become the user's statuses, numbered in their order.
    m_statuts.clear();
    int16_t code = 1;
    for (const Chaine& line : m_statut->GetLines()) m_statuts.emplace_back(code++, line);
  }
  m_def->OnSetActive();
}

namespace {

// The first of `count` values from `offset` (1-based) that is not above
// the one before it, a zero imposing nothing; 0 when none.
template <class T>
int FirstNotGrowing(const uint8_t* record, int offset, int count) {
  T before = RecordGet<T>(record, offset);
  for (int i = 1; i < count; ++i) {
    const T value = RecordGet<T>(record, offset + static_cast<int>(sizeof(T)) * i);
    if (value != 0 && before != 0 && value <= before) return i + 1;
    before = value;
  }
  return 0;
}

}  // namespace

int CStratTiers::BadPeriod() const {
  return FirstNotGrowing<uint16_t>(m_strategie.data(), CStrat::kNbMoisPeriode, CStrat::kNbPeriodes);
}

int CStratTiers::BadThreshold() const {
  return FirstNotGrowing<double>(m_strategie.data(), CStrat::kSeuilCA, CStrat::kNbSeuils);
}

void CStratTiers::accept() {
  if (m_mode == 0) {
    if (Enregistrer(false)) QDialog::accept();
    return;
  }
  if (const int bad = BadPeriod()) {
    Chaine message;
    message.Format(Text(kPeriodeTropCourte).GetString(), bad,
                   static_cast<int>(RecordGet<uint16_t>(m_strategie.data(), CStrat::kNbMoisPeriode + 2 * (bad - 2))));
    SayStratTiers(this, message, EAppServices::kTaskIconError);
    m_tabs->setCurrentWidget(m_def);
    m_def->GetMois(bad - 1)->setFocus();
    return;
  }
  if (const int bad = BadThreshold()) {
    Chaine message;
    const QString amount = Montant(RecordGet<double>(m_strategie.data(), CStrat::kSeuilCA + 8 * (bad - 1)));
    const QString previous = Montant(RecordGet<double>(m_strategie.data(), CStrat::kSeuilCA + 8 * (bad - 2)));
    message.Format(Text(kSeuilTropBas).GetString(), FromQString(amount).GetString(),
                   FromQString(previous).GetString());
    SayStratTiers(this, message, EAppServices::kTaskIconError);
    m_tabs->setCurrentWidget(m_def);
    m_def->GetSeuil(bad - 1)->setFocus();
    return;
  }
  if (LancerAssistant(m_mode != m_modeDossier, false)) QDialog::accept();
}

bool CStratTiers::Enregistrer(bool strategie) {
  GDataTable company(CSociete::kTableId);
  CStatut statuts;
  CStrat strat;
  if (company.IsError() != 0 || statuts.IsError() != 0 || strat.IsError() != 0 || !company.StartTransaction()) {
    SayStratTiers(this, Text(kNonEnregistre), EAppServices::kTaskIconError);
    return false;
  }
  bool ok = true;
  if (m_statuts != m_statutsInitiaux) {
    // Every status goes, the built-in ones come back, then the user's.
    ok = statuts.DeleteLoop() >= 0;
    for (const auto& [code, name] : m_statuts) {
      if (!ok) break;
      statuts.InitBuffer();
      auto* r = static_cast<uint8_t*>(statuts.GetBuffer());
      RecordPut<int16_t>(r, CStatut::kCodeStatut, code);
      name.CopyToBuffer(reinterpret_cast<char*>(r) + CStatut::kLibelle, CStatut::kLibelleSize);
      ok = statuts.Insert() >= 0;
    }
  }
  ok = ok && EcrireOctetsSociete(company, {{CSociete::kModeStatuts, m_mode}});
  ok = ok && (!strategie || strat.EcrireStrategie(m_strategie.data()) >= 0);
  if (!ok || !company.CloseTransaction()) {
    if (company.IsInTransaction()) company.AbortTransaction();
    SayStratTiers(this, Text(kNonEnregistre), EAppServices::kTaskIconError);
    return false;
  }
  if (uint8_t* record = SocieteEnMemoire()) record[CSociete::kModeStatuts] = m_mode;
  m_modeDossier = m_mode;
  m_statutsInitiaux = m_statuts;
  return true;
}

bool CStratTiers::LancerAssistant(bool modeChanged, bool firstRun) {
  CWizStatut wizard(CWizStatut::IDS_CAPTION, firstRun, this, modeChanged || firstRun);
  wizard.exec();
  if (!wizard.IsFinished()) return false;
  // Left from its intro, the settings are still to be chosen in the sheet.
  if (!wizard.IsFinishedFromIntro() && Enregistrer(true)) {
    wizard.Classer();
    if (wizard.IsCancelled()) {
      SayStratTiers(this, Text(kClassificationAnnulee), EAppServices::kTaskIconInformation);
    } else if (!wizard.HasFailed()) {
      Chaine message = Text(kAucunClient);
      if (wizard.GetCount() > 0) message.Format(Text(kClientsTraites).GetString(), wizard.GetCount());
      SayStratTiers(this, message, EAppServices::kTaskIconInformation);
    }
  }
  if (firstRun && OctetSociete(CSociete::kStatutsClientsPrets) == 0) {
    EcrireOctetSociete(CSociete::kStatutsClientsPrets, 1);
    m_ready = true;
  }
  return true;
}
