#include "management/recordviews/CCliFidelite.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>

#include "base/ETimeStamp.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CClientFiche.h"
#include "management/recordviews/RecordViewPages.h"
#include "ui/views/CFichiersView.h"
#include "ui/views/EPropertyPage.h"

namespace {
namespace C = dict::Client;

QString QCliFidelite(const char* text) { return ToQString(Chaine(text)); }

template <class W>
W* Named(W* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

void Forward(QWidget* page, int id) { ForwardToRecordView(page, CFichiersView::WM_CONTROL_MODIFIED, id, 0); }

bool GestionFidelite() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe && societe[CSociete::kFideliteActive];
}

// The counters: carry-forward, current and total of the counter, then of
// its turnover column (none for the turnover itself).
struct Compteur {
  const char* titre;
  const DFieldLayout *report, *courant, *total;
  const DFieldLayout *reportCa, *courantCa, *totalCa;
  bool entier;
};
const Compteur kCompteurs[3] = {
    {"Points", &C::ReportPoints, &C::Points, &C::TotalPoints, &C::ReportBasePoints, &C::BasePoints, &C::TotalBasePoints,
     true},
    {"C.A. TTC", &C::ReportMontant, &C::MontantFidelite, &C::TotalMontantFidelite, nullptr, nullptr, nullptr, false},
    {"Nombre de passages", &C::ReportPassages, &C::Passages, &C::TotalPassages, &C::ReportBasePassages,
     &C::BasePassages, &C::TotalBasePassages, true},
};

QString ValeurCliFidelite(const uint8_t* r, const DFieldLayout& field, bool entier) {
  return entier ? QString::number(RecordGet<int32_t>(r, field.offset))
                : QString::number(RecordGet<double>(r, field.offset), 'f', 2);
}
}  // namespace

CCliFideliteDetail::CCliFideliteDetail(int kind, CClientFiche& fiche, QWidget* page)
    : QWidget(page), m_kind(kind), m_fiche(fiche) {
  const Compteur& c = kCompteurs[kind];
  setWindowTitle(QCliFidelite(c.titre));
  auto* grid = new QGridLayout(this);
  grid->addWidget(Named(new QLabel(QCliFidelite(c.titre), this), IDC_TITRE), 0, 1);
  m_report = AddBoundEdit(grid, this, page, 1, 0, "&Report  :", IDC_REPORT, *c.report);
  const char* libelles[] = {"En cours :", "Total :"};
  const int ids[] = {IDC_EN_COURS, IDC_TOTAL, IDC_EN_COURS_CA, IDC_TOTAL_CA};
  for (int i = 0; i < 2; ++i) {
    grid->addWidget(new QLabel(QCliFidelite(libelles[i]), this), 2 + i, 0);
    grid->addWidget(m_valeurs[i] = Named(new QLabel(this), ids[i]), 2 + i, 1);
  }
  if (c.reportCa) {
    grid->addWidget(Named(new QLabel(QCliFidelite("C.A."), this), IDC_CA_ENTETE), 0, 2);
    m_reportCa = AddBoundEdit(grid, this, page, 1, 1, "", IDC_REPORT_CA, *c.reportCa);
    for (int i = 0; i < 2; ++i) grid->addWidget(m_valeurs[2 + i] = Named(new QLabel(this), ids[2 + i]), 2 + i, 2);
  }
  for (EEdit* edit : {m_report, m_reportCa})
    if (edit)
      connect(edit, &QLineEdit::editingFinished, this, [this] {
        m_fiche.CalcTotauxFidelite();
        Redisplay();
      });
}

void CCliFideliteDetail::EnableCarryForward(bool enable) {
  const bool ouvert = enable && m_fiche.IsReportModifiable();
  for (EEdit* edit : {m_report, m_reportCa})
    if (edit) edit->setEnabled(ouvert);
}

void CCliFideliteDetail::Redisplay() {
  const Compteur& c = kCompteurs[m_kind];
  const uint8_t* r = m_fiche.Record();
  for (EEdit* edit : {m_report, m_reportCa})
    if (edit) edit->UpdateFromRecord();
  m_valeurs[0]->setText(ValeurCliFidelite(r, *c.courant, c.entier));
  m_valeurs[1]->setText(ValeurCliFidelite(r, *c.total, c.entier));
  if (c.reportCa) {
    m_valeurs[2]->setText(ValeurCliFidelite(r, *c.courantCa, false));
    m_valeurs[3]->setText(ValeurCliFidelite(r, *c.totalCa, false));
  }
}

CCliFidelite::CCliFidelite(CClientFiche& fiche, QWidget* parent) : GResizablePage(IDD, parent), m_fiche(fiche) {
  setWindowTitle(QCliFidelite("Fidélité"));
  auto* grid = new QGridLayout(this);
  m_membre = Named(new QCheckBox(QCliFidelite("&Gestion d'une carte de fidélité "), this), IDC_MEMBRE);
  grid->addWidget(m_membre, 0, 0, 1, 2);
  m_date = Named(new QDateEdit(this), IDC_DATE);
  m_date->setCalendarPopup(true);
  grid->addWidget(new QLabel(QCliFidelite("&Date d'ouverture :"), this), 1, 0);
  grid->addWidget(m_date, 1, 1);
  m_codeBarre = AddBoundEdit(grid, this, this, 2, 0, "&Code barre :", IDC_CODE_BARRE, C::CodeCarteFid);
  m_duree = Named(new QSpinBox(this), IDC_DUREE);
  m_duree->setRange(0, 9999);
  m_duree->setSuffix(QCliFidelite(" mois"));
  grid->addWidget(new QLabel(QCliFidelite("Durée de &validité :"), this), 3, 0);
  grid->addWidget(m_duree, 3, 1);
  m_expiration = Named(new QLabel(this), IDC_EXPIRATION);
  grid->addWidget(new QLabel(QCliFidelite("Date d'expiration :"), this), 4, 0);
  grid->addWidget(m_expiration, 4, 1);
  // The birthday: 0 is "not given"; the year goes from 1900 to this year,
  // the step below 1900 meaning none.
  EDate today;
  today.Today();
  const int ids[3] = {IDC_JOUR, IDC_MOIS, IDC_ANNEE};
  const DFieldLayout* champs[3] = {&C::JourAnniversaire, &C::MoisAnniversaire, &C::AnneeAnniversaire};
  const int maxima[3] = {31, 12, today.GetYear()};
  const char* libelles[3] = {"Jour", "Mois", "Année\n(facultatif)"};
  grid->addWidget(new QLabel(QCliFidelite("Date anniversaire"), this), 5, 0);
  for (int i = 0; i < 3; ++i) {
    auto* spin = m_anniversaire[i] = Named(new QSpinBox(this), ids[i]);
    spin->setRange(i == 2 ? 1899 : 0, maxima[i]);
    spin->setSpecialValueText(QCliFidelite(" "));
    grid->addWidget(new QLabel(QCliFidelite(libelles[i]), this), 6, i);
    grid->addWidget(spin, 7, i);
    const int offset = champs[i]->offset;
    const bool annee = i == 2;
    connect(spin, &QSpinBox::valueChanged, this, [this, offset, annee, spin](int value) {
      if (m_filling) return;
      RecordPut<uint16_t>(m_fiche.Record(), offset,
                          static_cast<uint16_t>(value == spin->minimum() && annee ? 0 : value));
      Forward(this, spin->objectName().mid(3).toInt());
    });
  }
  auto* details = Named(new QTabWidget(this), IDC_DETAILS);
  for (int kind = 0; kind < 3; ++kind) {
    m_details[kind] = new CCliFideliteDetail(kind, m_fiche, this);
    details->addTab(m_details[kind], m_details[kind]->windowTitle());
  }
  grid->addWidget(details, 8, 0, 1, 3);
  connect(m_membre, &QCheckBox::clicked, this, [this](bool on) {
    m_fiche.Record()[C::Fidelite.offset] = on ? 1 : 0;
    Forward(this, IDC_MEMBRE);
    MembreChange();
  });
  connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate& date) {
    if (m_filling || !date.isValid()) return;
    RecordPut(m_fiche.Record(), C::DateDebutFidelite.offset, EDate(date.year(), date.month(), date.day()));
    Forward(this, IDC_DATE);
    Expiration();
  });
  connect(m_duree, &QSpinBox::valueChanged, this, [this](int value) {
    if (m_filling) return;
    RecordPut<uint16_t>(m_fiche.Record(), C::DureeFidelite.offset, static_cast<uint16_t>(value));
    Forward(this, IDC_DUREE);
    Expiration();
  });
}

void CCliFidelite::Afficher() {
  m_filling = true;
  const uint8_t* r = m_fiche.Record();
  m_membre->setChecked(r[C::Fidelite.offset] != 0);
  const auto date = RecordGet<EDate>(r, C::DateDebutFidelite.offset);
  m_date->setDate(QDate(date.GetYear(), date.GetMonth(), date.GetDay()));
  m_codeBarre->UpdateFromRecord();
  m_duree->setValue(RecordGet<uint16_t>(r, C::DureeFidelite.offset));
  const DFieldLayout* champs[3] = {&C::JourAnniversaire, &C::MoisAnniversaire, &C::AnneeAnniversaire};
  for (int i = 0; i < 3; ++i) {
    const int value = RecordGet<uint16_t>(r, champs[i]->offset);
    m_anniversaire[i]->setValue(value == 0 ? m_anniversaire[i]->minimum() : value);
  }
  for (CCliFideliteDetail* detail : m_details) detail->Redisplay();
  m_filling = false;
  Expiration();
}

void CCliFidelite::Expiration() {
  m_fiche.CalcExpirationFidelite();
  const auto fin = RecordGet<EDate>(m_fiche.Record(), C::DateFinFidelite.offset);
  m_expiration->setText(fin.IsValid() ? ToQString(fin.DateToString(EDate::formatFull)) : QString());
}

void CCliFidelite::OnSetActive() {
  RefreshStates();
  Afficher();
}

void CCliFidelite::RefreshStates() {
  uint8_t* r = m_fiche.Record();
  if (!RecordGet<EDate>(r, C::DateDebutFidelite.offset).IsValid()) {
    EDate today;
    today.Today();
    RecordPut(r, C::DateDebutFidelite.offset, today);
    ETimeStamp now;
    now.SetCurrent(1);
    RecordPut<int64_t>(r, C::HorodatageFidelite.offset, now.GetValue());
    Afficher();
  }
  const bool membre = r[C::Fidelite.offset] != 0;
  m_membre->setEnabled(GestionFidelite());
  for (QWidget* control : std::initializer_list<QWidget*>{m_date, m_codeBarre, m_expiration, m_duree})
    control->setEnabled(membre);
  for (CCliFideliteDetail* detail : m_details) detail->EnableCarryForward(membre);
}

void CCliFidelite::MembreChange() {
  uint8_t* r = m_fiche.Record();
  if (r[C::Fidelite.offset] || !m_fiche.IsFideliteUtilisee()) {
    const uint8_t* societe = EAppServices::CurrentSocieteRecord();
    RecordPut<uint16_t>(r, C::DureeFidelite.offset,
                        societe ? RecordGet<uint16_t>(societe, CSociete::kDureeFideliteDefaut) : uint16_t(0));
  } else {
    m_fiche.RazFidelite();
  }
  Afficher();
  RefreshStates();
}
