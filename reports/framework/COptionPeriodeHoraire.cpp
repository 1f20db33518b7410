#include "reports/framework/COptionPeriodeHoraire.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <ctime>

#include "framework/qt/QtText.h"
#include "reports/framework/ReportKeys.h"

namespace {

const Chaine kCle("StatCA");

QCheckBox* Case(QWidget* page, QVBoxLayout* layout, const char* texte, int id) {
  auto* box = new QCheckBox(ToQString(Chaine(texte)), page);
  box->setObjectName(QStringLiteral("ctl%1").arg(id));
  layout->insertWidget(layout->count() - 1, box);
  return box;
}

QTimeEdit* Heure(QWidget* page, int id) {
  auto* edit = new QTimeEdit(page);
  edit->setObjectName(QStringLiteral("ctl%1").arg(id));
  edit->setDisplayFormat(QStringLiteral("H:mm"));
  return edit;
}

bool LireBooleen(ERegKey& cle, const char* nom) { return cle[nom].Get(1u) != 0; }

}  // namespace

int COptionPeriodeHoraire::LireMinutes(uint32_t stocke, int defaut, bool& ancien) {
  ancien = false;
  if (stocke < 24 * 60) return static_cast<int>(stocke);
  const auto valeur = static_cast<int32_t>(stocke);
  // A day's seconds from the epoch are no time stamp a picker ever gave.
  if (valeur >= 0 && valeur < 24 * 3600) return defaut;
  const std::time_t t = valeur;
  std::tm local{};
  if (!localtime_r(&t, &local)) return defaut;
  ancien = true;
  return local.tm_hour * 60 + local.tm_min;
}

COptionPeriodeHoraire::COptionPeriodeHoraire(QWidget* parent)
    : COptionPeriode(IDD, ToQString(Chaine("Général")), hasModel, parent) {
  m_ouverture = Heure(this, IDC_OUVERTURE);
  m_fermeture = Heure(this, IDC_FERMETURE);
  auto* form = new QFormLayout;
  form->addRow(ToQString(Chaine("Heure d'ouverture")), m_ouverture);
  form->addRow(ToQString(Chaine("Heure de fermeture")), m_fermeture);
  GetLayout()->insertLayout(GetLayout()->count() - 1, form);
  m_recap = Case(this, GetLayout(), "Récapitulatif par jour", IDC_RECAP_JOUR);
  m_vendeur = Case(this, GetLayout(), "Tableau par vendeur", IDC_TAB_VENDEUR);
  m_tout = Case(this, GetLayout(), "Afficher les tranches horaires sans vente", IDC_AFFICHER_TOUT);
  connect(m_recap, &QCheckBox::clicked, this, [this] { OnRecapJour(); });
  connect(m_vendeur, &QCheckBox::clicked, this, [this] { OnTabVendeur(); });

  ERegKey cle = ReportKey(kCle);
  RecapJour = LireBooleen(cle, "RecapJour");
  TabVendeur = LireBooleen(cle, "TabVendeur");
  AfficherTout = LireBooleen(cle, "AfficherTout");
  bool ancienDebut = false, ancienFin = false;
  Ouverture = LireMinutes(cle["HeureDebut"].Get(static_cast<uint32_t>(kOuvertureDefaut)), kOuvertureDefaut, ancienDebut);
  Fermeture = LireMinutes(cle["HeureFin"].Get(static_cast<uint32_t>(kFermetureDefaut)), kFermetureDefaut, ancienFin);
  // An older stamp is rewritten at once as minutes.
  if (ancienDebut) cle["HeureDebut"].Set(static_cast<uint32_t>(Ouverture));
  if (ancienFin) cle["HeureFin"].Set(static_cast<uint32_t>(Fermeture));
  if (!RecapJour && !TabVendeur) RecapJour = true;
  Montrer();
}

COptionPeriodeHoraire::~COptionPeriodeHoraire() { Sauver(); }

void COptionPeriodeHoraire::OnInitDialog() {
  if (IsInitialised()) return;
  COptionPeriode::OnInitDialog();
  Montrer();
}

void COptionPeriodeHoraire::Montrer() {
  m_ouverture->setTime(QTime(Ouverture / 60, Ouverture % 60));
  m_fermeture->setTime(QTime(Fermeture / 60, Fermeture % 60));
  m_recap->setChecked(RecapJour);
  m_vendeur->setChecked(TabVendeur);
  m_tout->setChecked(AfficherTout);
}

void COptionPeriodeHoraire::Echanger() {
  RecapJour = m_recap->isChecked();
  TabVendeur = m_vendeur->isChecked();
  AfficherTout = m_tout->isChecked();
  const QTime o = m_ouverture->time(), f = m_fermeture->time();
  Ouverture = o.hour() * 60 + o.minute();
  Fermeture = f.hour() * 60 + f.minute();
}

void COptionPeriodeHoraire::UnTableauAuMoins(bool recapClique) {
  Echanger();
  if (!RecapJour && !TabVendeur) {
    if (recapClique)
      TabVendeur = true;
    else
      RecapJour = true;
  }
  Montrer();
}

void COptionPeriodeHoraire::OnRecapJour() { UnTableauAuMoins(true); }
void COptionPeriodeHoraire::OnTabVendeur() { UnTableauAuMoins(false); }

int COptionPeriodeHoraire::OnApplyPrintOptions() {
  Echanger();
  return COptionPeriode::OnApplyPrintOptions();
}

void COptionPeriodeHoraire::Sauver() const {
  ERegKey cle = ReportKey(kCle);
  // The hours as the pickers show them last, even when the dialog was
  // cancelled.
  const QTime o = m_ouverture->time(), f = m_fermeture->time();
  cle["TabVendeur"].Set(static_cast<uint32_t>(m_vendeur->isChecked()));
  cle["RecapJour"].Set(static_cast<uint32_t>(m_recap->isChecked()));
  cle["AfficherTout"].Set(static_cast<uint32_t>(m_tout->isChecked()));
  cle["HeureDebut"].Set(static_cast<uint32_t>(o.hour() * 60 + o.minute()));
  cle["HeureFin"].Set(static_cast<uint32_t>(f.hour() * 60 + f.minute()));
}

COptionPeriodeSousTotaux::COptionPeriodeSousTotaux(QWidget* parent)
    : COptionPeriode(IDD, ToQString(Chaine("Général")), hasModel, parent) {
  m_semaine = Case(this, GetLayout(), "Par semaine", IDC_SEMAINE);
  m_mois = Case(this, GetLayout(), "Par mois", IDC_MOIS);
  ERegKey cle = ReportKey(kCle);
  Semaine = LireBooleen(cle, "Semaine");
  Mois = LireBooleen(cle, "Mois");
  m_semaine->setChecked(Semaine);
  m_mois->setChecked(Mois);
}

COptionPeriodeSousTotaux::~COptionPeriodeSousTotaux() { Sauver(); }

void COptionPeriodeSousTotaux::OnInitDialog() {
  if (IsInitialised()) return;
  COptionPeriode::OnInitDialog();
  m_semaine->setChecked(Semaine);
  m_mois->setChecked(Mois);
}

void COptionPeriodeSousTotaux::Echanger() {
  Semaine = m_semaine->isChecked();
  Mois = m_mois->isChecked();
}

int COptionPeriodeSousTotaux::OnApplyPrintOptions() {
  Echanger();
  return COptionPeriode::OnApplyPrintOptions();
}

void COptionPeriodeSousTotaux::Sauver() const {
  ERegKey cle = ReportKey(kCle);
  cle["Semaine"].Set(static_cast<uint32_t>(m_semaine->isChecked()));
  cle["Mois"].Set(static_cast<uint32_t>(m_mois->isChecked()));
}
