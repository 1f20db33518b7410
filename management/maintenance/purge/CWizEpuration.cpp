#include "management/maintenance/purge/CWizEpuration.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "business/catalogue/CDepot.h"
#include "data/EAppServices.h"
#include "framework/orvasse/EDicoLoader.h"
#include "framework/qt/QtText.h"
#include "management/maintenance/purge/EpurationDateLimite.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

enum : unsigned {
  kWizEpurHorsCriteres = 7473,  // "Les dates sélectionnées ne rentrent pas ... antérieures au %s."
  kWizEpurIrreversible = 5952,  // "Attention ! Cette épuration est irréversible. ..."
  kWizEpurConfirmez = 5654,     // "Confirmez-vous l'opération ?"
  kWizEpurOccupe = 6292,        // "Pour lancer la supression des données, vérifiez que personne ..."
};

QString WizEpurQ(const char* text) { return ToQString(Chaine(text)); }

QLabel* WizEpurTexte(const char* text, QWidget* parent) {
  auto* label = new QLabel(WizEpurQ(text), parent);
  label->setWordWrap(true);
  return label;
}

template <class W>
W* WizEpurNomme(W* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

const char* const kWizEpurTransferees =
    "Attention : Seules les pièces \"transférées\" sont supprimées définitivement de la base de données";

// What each group's page shows.
struct WizEpurPage {
  unsigned templateId, titre, sousTitre;
  const char* sousTitreTexte;
  const char* groupe;
  const char* remarque;
  struct Sorte {
    int id;
    const char* texte;
    int flag;  // a Sorte; -1 customer payments, -2 supplier payments
  };
  std::vector<Sorte> sortes;
};

const WizEpurPage& WizEpurPageDe(CWizEpurationGroupe::Groupe g) {
  using S = EpurationSelection;
  static const WizEpurPage pages[4] = {
      {4323, 6148, 6149, nullptr, "&Pièces de ventes", kWizEpurTransferees,
       {{25747, "&Devis", S::devis}, {25744, "&Bons de livraison", S::bonsLivraison},
        {25746, "&Factures", S::factures}, {25722, "&Commandes", S::commandesClient},
        {27386, "&Tickets de Caisse", S::tickets}}},
      {4306, 0, 0, "Pièces d'achats", "&Pièces d'achat", kWizEpurTransferees,
       {{25750, "&Commandes", S::commandesFourn}, {25721, "&Bons de réception", S::bonsReception},
        {25748, "&Factures", S::facturesFourn}}},
      {4307, 6064, 6065, nullptr, "&Pièces de Stock", "Sélectionnez les données que vous souhaitez épurer dans ce dossier ",
       {{25751, "&Entrées", S::entrees}, {25724, "&Sorties", S::sorties},
        {25830, "&Transferts inter-dépôts", S::transferts}, {25544, "&Ordres de fabrication", S::ordresFabrication},
        {25829, "&Inventaires", S::inventaires}}},
      {4308, 6067, 6068, nullptr, "&Paiements ", kWizEpurTransferees,
       {{25728, "&Clients", -1}, {25538, "&Fournisseurs", -2}}},
  };
  return pages[g];
}

}  // namespace

// --- the sheet ----------------------------------------------------------------------------

CWizEpuration::CWizEpuration(EDicoLoader* loader, QWidget* parent) : CWizPropertySheet(0, parent), m_loader(loader) {
  setObjectName(QStringLiteral("CWizEpuration"));
  setWindowTitle(WizEpurQ("Suppression des données"));
  m_presentation = new CWizEpurationPresentation(*this);
  AddPage(m_presentation);
  for (int g = 0; g < 4; ++g) {
    m_groupes[g] = new CWizEpurationGroupe(*this, static_cast<CWizEpurationGroupe::Groupe>(g));
    AddPage(m_groupes[g]);
  }
  m_avertissement = new CWizEpuration5(*this);
  AddPage(m_avertissement);
}

bool CWizEpuration::ComputeLimitDate() { return CalculerDateLimiteEpuration(m_selection.m_dateLimite); }

Chaine CWizEpuration::GetDateAffichee() const { return EpurationDateAffichee(m_selection.m_dateLimite); }

bool CWizEpuration::AtteintDesDonnees() const {
  const EpurationSelection& s = m_selection;
  const EDate& l = s.m_dateLimite;
  return (s.m_ventes && !(l < s.m_ventesDu)) || (s.m_achats && !(l < s.m_achatsDu)) ||
         (s.m_stock && !(l < s.m_stockDu)) || (s.m_paiements && !(l < s.m_paiementsDu));
}

// --- the presentation ---------------------------------------------------------------------

CWizEpurationPresentation::CWizEpurationPresentation(CWizEpuration& sheet)
    : CWizPropertyPage(IDD, 0, 6148, 0), m_sheet(sheet) {
  setObjectName(QStringLiteral("CWizEpurationPresentation"));
  setSubTitle(WizEpurQ("Données..."));
  auto* layout = new QVBoxLayout(this);
  m_texteDate = WizEpurNomme(
      WizEpurTexte("L'assistant de suppression des données ne pourra traiter que les données antérieures au ", this),
      IDC_TEXTE_DATE);
  layout->addWidget(m_texteDate);
  layout->addSpacing(8);
  layout->addWidget(WizEpurTexte(
      "La suppression des pièces de ventes et/ou d'achats n'est effectuée que sur les pièces \"transférées\"", this));
  layout->addSpacing(8);
  layout->addWidget(WizEpurTexte("Cette opération peut être longue en fonction du nombre de données à supprimer", this));
  layout->addStretch();
}

bool CWizEpurationPresentation::OnInitDialog() {
  m_texteDate->setText(m_texteDate->text() + ToQString(m_sheet.GetDateAffichee()));
  return CWizPropertyPage::OnInitDialog();
}

void CWizEpurationPresentation::OnSetActive() { SetWizardButtons(CWizPropertySheet::kNext); }

// --- the pages of the groups --------------------------------------------------------------

CWizEpurationGroupe::CWizEpurationGroupe(CWizEpuration& sheet, Groupe groupe)
    : CWizPropertyPage(WizEpurPageDe(groupe).templateId, 0, WizEpurPageDe(groupe).titre, WizEpurPageDe(groupe).sousTitre),
      m_sheet(sheet),
      m_g(groupe) {
  const WizEpurPage& page = WizEpurPageDe(groupe);
  setObjectName(QStringLiteral("CWizEpuration%1").arg(static_cast<int>(groupe) + 1));
  if (page.sousTitreTexte) {
    setTitle(WizEpurQ("Suppression des..."));
    setSubTitle(WizEpurQ(page.sousTitreTexte));
  }
  auto* layout = new QVBoxLayout(this);
  m_groupe = WizEpurNomme(new QCheckBox(WizEpurQ(page.groupe), this), IDC_GROUPE);
  layout->addWidget(m_groupe);
  auto* corps = new QHBoxLayout;
  auto* dates = new QGridLayout;
  m_periode = new EComboDefaultDate(IDC_PERIODE, this);
  m_du = new CDateEdit(IDC_DU, this);
  m_au = new CDateEdit(IDC_AU, this);
  m_libelleDu = WizEpurNomme(new QLabel(WizEpurQ("&Du :"), this), IDC_LIBELLE_DU);
  m_libelleAu = WizEpurNomme(new QLabel(WizEpurQ("&Au :"), this), IDC_LIBELLE_AU);
  m_libelleDu->setBuddy(m_du);
  m_libelleAu->setBuddy(m_au);
  dates->addWidget(m_periode, 0, 0, 1, 2);
  dates->addWidget(m_libelleDu, 1, 0);
  dates->addWidget(m_du, 1, 1);
  dates->addWidget(m_libelleAu, 2, 0);
  dates->addWidget(m_au, 2, 1);
  dates->setRowStretch(3, 1);
  corps->addLayout(dates);
  auto* sortes = new QVBoxLayout;
  for (const WizEpurPage::Sorte& sorte : page.sortes) {
    auto* box = WizEpurNomme(new QCheckBox(WizEpurQ(sorte.texte), this), sorte.id);
    sortes->addWidget(box);
    m_sortes.emplace_back(box, sorte.flag);
    connect(box, &QCheckBox::clicked, this, [this] { MajPage(); });
  }
  sortes->addStretch();
  corps->addSpacing(24);
  corps->addLayout(sortes, 1);
  layout->addLayout(corps);
  layout->addSpacing(8);
  layout->addWidget(WizEpurTexte(page.remarque, this));
  layout->addStretch();
  connect(m_groupe, &QCheckBox::clicked, this, [this] { MajPage(); });
}

bool& CWizEpurationGroupe::Flag() const {
  EpurationSelection& s = m_sheet.m_selection;
  return m_g == ventes ? s.m_ventes : m_g == achats ? s.m_achats : m_g == stock ? s.m_stock : s.m_paiements;
}

EDate& CWizEpurationGroupe::Du() const {
  EpurationSelection& s = m_sheet.m_selection;
  return m_g == ventes ? s.m_ventesDu : m_g == achats ? s.m_achatsDu : m_g == stock ? s.m_stockDu : s.m_paiementsDu;
}

EDate& CWizEpurationGroupe::Au() const {
  EpurationSelection& s = m_sheet.m_selection;
  return m_g == ventes ? s.m_ventesAu : m_g == achats ? s.m_achatsAu : m_g == stock ? s.m_stockAu : s.m_paiementsAu;
}

QCheckBox* CWizEpurationGroupe::GetSorte(int id) const {
  for (const auto& [box, flag] : m_sortes)
    if (box->objectName() == QStringLiteral("ctl%1").arg(id)) return box;
  return nullptr;
}

bool CWizEpurationGroupe::OnInitDialog() {
  m_du->SetPeriodCombo(m_periode);
  m_au->SetPeriodCombo(m_periode);
  m_periode->Init(m_du, m_au, &Du(), &Au(), nullptr, 0, 0, 0, 0, false);
  for (QWidget* w : std::initializer_list<QWidget*>{m_periode, m_du, m_au, m_libelleDu, m_libelleAu})
    w->setEnabled(false);
  for (const auto& [box, flag] : m_sortes) box->setEnabled(false);
  // Transfers between depots need more than one depot.
  if (m_g == stock && CDepot::GetNbCache() <= 2)
    if (QCheckBox* transferts = GetSorte(25830)) transferts->hide();
  return CWizPropertyPage::OnInitDialog();
}

void CWizEpurationGroupe::MajPage() {
  EpurationSelection& s = m_sheet.m_selection;
  const bool actif = m_groupe->isChecked();
  Flag() = actif;
  for (QWidget* w : std::initializer_list<QWidget*>{m_periode, m_du, m_au, m_libelleDu, m_libelleAu})
    w->setEnabled(actif);
  bool uneSorte = false;
  for (const auto& [box, flag] : m_sortes) {
    // A payment group switched off chooses no payment.
    if (m_g == paiements && !actif) box->setChecked(false);
    box->setEnabled(actif);
    const bool coche = box->isChecked() && !box->isHidden();
    if (flag == -1) s.m_paiementsClients = coche;
    else if (flag == -2) s.m_paiementsFourn = coche;
    else s.m_sortes[flag] = coche;
    uneSorte = uneSorte || coche;
  }
  bool suite = !actif || uneSorte;
  if (m_g == paiements) {
    bool rien = !s.m_paiementsClients && !s.m_paiementsFourn && !s.m_achats && !s.m_stock;
    for (const bool sorte : s.m_sortes) rien = rien && !sorte;
    suite = !rien;
  }
  SetWizardButtons(suite ? CWizPropertySheet::kBack | CWizPropertySheet::kNext : CWizPropertySheet::kBack);
}

void CWizEpurationGroupe::OnSetActive() { MajPage(); }

void CWizEpurationGroupe::Prendre() {
  Du() = m_du->GetDate();
  Au() = m_au->GetDate();
}

int CWizEpurationGroupe::OnWizardNext() {
  Prendre();
  return 0;
}

int CWizEpurationGroupe::OnWizardBack() {
  Prendre();
  return 0;
}

// --- the warning --------------------------------------------------------------------------

CWizEpuration5::CWizEpuration5(CWizEpuration& sheet) : CWizPropertyPage(IDD, 0, 6066, 0), m_sheet(sheet) {
  setObjectName(QStringLiteral("CWizEpuration5"));
  auto* layout = new QVBoxLayout(this);
  auto* attention = WizEpurNomme(new QLabel(WizEpurQ("Attention !!"), this), IDC_ATTENTION);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(30);
  font.setWeight(QFont::ExtraBold);
  attention->setFont(font);
  attention->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
  attention->setAlignment(Qt::AlignCenter);
  layout->addWidget(attention);
  layout->addWidget(WizEpurTexte(
      "Ce traitement est irréversible, les pièces sélectionnées seront physiquement et définitivement supprimées.",
      this));
  layout->addWidget(WizEpurNomme(
      WizEpurTexte("Les stocks et les statistiques étant déterminés à partir de ces pièces, ils seront recalculés à la "
                   "fin du traitement SANS TENIR COMPTE DES PIECES SUPPRIMEES dont aucun historique n'est conservé.",
                   this),
      28199));
  layout->addWidget(WizEpurTexte("Il est donc très vivement recommandé de faire une sauvegarde de vos données avant "
                                 "de lancer cette procédure.",
                                 this));
  layout->addStretch();
}

void CWizEpuration5::OnSetActive() { SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kFinish); }

bool CWizEpuration5::OnWizardFinish() {
  using A = EAppServices;
  if (!m_sheet.AtteintDesDonnees()) {
    Chaine texte;
    texte.FormatId(kWizEpurHorsCriteres, m_sheet.GetDateAffichee().GetString());
    A::ShowTaskMessage(this, texte, A::kTaskButtonOk, Chaine(), A::kTaskIconInformation, 0);
    return false;
  }
  A::ShowTaskMessage(this, Texte(kWizEpurIrreversible), A::kTaskButtonOk, Chaine(), A::kTaskIconInformation, 0);
  if (A::ShowTaskMessage(this, Texte(kWizEpurConfirmez), A::kTaskButtonYes | A::kTaskButtonNo, Chaine(),
                         A::kTaskIconInformation, A::kTaskButtonNo) != A::kIdYes)
    return false;
  EDicoLoader* loader = m_sheet.GetLoader();
  if (!loader || !loader->SetDBExclusive(true, false)) return false;
  if (!loader->SetExclusive(true)) {
    loader->SetDBExclusive(false, false);
    A::ShowTaskMessage(this, Texte(kWizEpurOccupe), A::kTaskButtonOk, Chaine(), A::kTaskIconError, 0);
    return false;
  }
  return true;
}
