#include "management/app/preferences/CNewPrefComptes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "ui/browse/EEditTableCombos.h"

namespace {

namespace s = dict::Societe;

enum : unsigned {
  kGroupeTiers = 65325, kGenerer = 65326, kModeRacine = 65327, kModeCode = 65328, kModeRaison = 65329,
  kComptabilisation = 65330, kGroupeZone = 65331, kAutres = 65332
};

// A field of a group: its control, caption, the variable of each side
// (customers or sales first) and whether the chooser is positioned on the
// sales or purchase class.
struct SCompte {
  int id;
  unsigned caption;
  uint32_t premier, second;
  bool classe;
};
constexpr SCompte kTiers[] = {
    {CNewPrefComptes::IDC_RACINE, 65333, s::RacineCompte8.id, s::RacineCompte7.id, false},
    {CNewPrefComptes::IDC_REMISE, 65334, s::RacineCompte19.id, s::RacineCompte18.id, true},
    {CNewPrefComptes::IDC_REMISE_SUP, 65335, s::RacineCompte4.id, s::RacineCompte3.id, true},
    {CNewPrefComptes::IDC_ESCOMPTE, 65336, s::RacineCompte2.id, s::RacineCompte.id, true},
    {CNewPrefComptes::IDC_DIVERS, 65337, s::RacineCompte6.id, s::RacineCompte5.id, true},
};
constexpr SCompte kZones[] = {
    {CNewPrefComptes::IDC_NATIONAL, 65338, s::RacineCompte13.id, s::RacineCompte12.id, true},
    {CNewPrefComptes::IDC_UE, 65339, s::RacineCompte15.id, s::RacineCompte14.id, true},
    {CNewPrefComptes::IDC_INTERNATIONAL, 65340, s::RacineCompte11.id, s::RacineCompte10.id, true},
    {CNewPrefComptes::IDC_PORT, 65341, s::RacineCompte17.id, s::RacineCompte16.id, true},
};
// The single accounts and their class while the accounting dossier is
// linked.
struct SCompteSeul {
  int id;
  unsigned caption;
  uint32_t variable;
  int classe;
};
constexpr SCompteSeul kSeuls[] = {
    {CNewPrefComptes::IDC_ACOMPTE, 65342, s::Compte.id, CNewPrefComptes::kClasseVentes},
    {CNewPrefComptes::IDC_BANQUE, 65343, s::RacineCompte9.id, CNewPrefComptes::kClasseBanque},
    {CNewPrefComptes::IDC_VALEURS, 65344, s::CodeImport.id, CNewPrefComptes::kClasseValeurs},
    {CNewPrefComptes::IDC_DECAISSEMENT, 65345, s::RacineCompte20.id, CNewPrefComptes::kClasseValeurs},
};
// The generation mode of the account numbers of new parties, and the
// posting of the two discounts, per party kind.
constexpr int kModes[2] = {s::MiseANiveauComptesClients.offset, s::ModeGenerationNumeroCompte.offset};
constexpr int kComptaRemise[2] = {s::ComptaRemiseClient.offset, s::ComptaRemiseFourn.offset};
constexpr int kComptaRemiseSup[2] = {s::ComptaRemiseSupClient.offset, s::ComptaRemiseSupFourn.offset};

bool LienCompta() { return EAppServices::Get() && EAppServices::Get()->IsLienComptaActif(); }

}  // namespace

CNewPrefComptes::CNewPrefComptes(uint8_t* record, QWidget* parent)
    : CNewPrefPage(IDD, PrefText(IDD), 4829, parent), m_record(record) {}

EEditNoCompta* CNewPrefComptes::GetCompte(int id) const {
  return PrefFind(m_comptes, id);
}

EEditNoCompta* CNewPrefComptes::NewCompte(int id, QWidget* parent) {
  auto* compte = new EEditNoCompta(id, parent);
  compte->setObjectName(QStringLiteral("ctl%1").arg(id));
  m_comptes.push_back(compte);
  return compte;
}

bool CNewPrefComptes::Fournisseurs() const { return m_fournisseur && m_fournisseur->isChecked(); }

void CNewPrefComptes::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  auto* tiers = new QGroupBox(PrefText(kGroupeTiers), this);
  auto* t = new QVBoxLayout(tiers);
  auto* kinds = new QHBoxLayout;
  m_client = PrefNamed(new QRadioButton(PrefText(IDC_CLIENT), tiers), IDC_CLIENT);
  m_fournisseur = PrefNamed(new QRadioButton(PrefText(IDC_FOURNISSEUR), tiers), IDC_FOURNISSEUR);
  kinds->addWidget(m_client);
  kinds->addWidget(m_fournisseur);
  kinds->addStretch();
  t->addLayout(kinds);
  auto* form = new QFormLayout;
  form->addRow(PrefText(kTiers[0].caption), NewCompte(kTiers[0].id, tiers));
  t->addLayout(form);
  t->addWidget(new QLabel(PrefText(kGenerer), tiers));
  auto* modes = new QHBoxLayout;
  const int modeIds[3] = {IDC_MODE_RACINE, IDC_MODE_CODE, IDC_MODE_RAISON};
  const unsigned modeTextes[3] = {kModeRacine, kModeCode, kModeRaison};
  for (int i = 0; i < 3; ++i) {
    // Not exclusive: the page checks the one of the party kind shown.
    m_modes[i] = PrefNamed(new QRadioButton(PrefText(modeTextes[i]), tiers), modeIds[i]);
    m_modes[i]->setAutoExclusive(false);
    modes->addWidget(m_modes[i]);
  }
  t->addLayout(modes);
  auto* comptes = new QFormLayout;
  m_comptaRemise = PrefNamed(new QCheckBox(PrefText(kComptabilisation), tiers), IDC_COMPTA_REMISE);
  m_comptaRemiseSup = PrefNamed(new QCheckBox(PrefText(kComptabilisation), tiers), IDC_COMPTA_REMISE_SUP);
  for (size_t i = 1; i < std::size(kTiers); ++i) {
    auto* row = new QHBoxLayout;
    row->addWidget(NewCompte(kTiers[i].id, tiers));
    if (kTiers[i].id == IDC_REMISE) row->addWidget(m_comptaRemise);
    if (kTiers[i].id == IDC_REMISE_SUP) row->addWidget(m_comptaRemiseSup);
    comptes->addRow(PrefText(kTiers[i].caption), row);
  }
  t->addLayout(comptes);
  layout->addWidget(tiers);

  auto* zones = new QGroupBox(PrefText(kGroupeZone), this);
  auto* z = new QVBoxLayout(zones);
  auto* sens = new QHBoxLayout;
  m_vente = PrefNamed(new QRadioButton(PrefText(IDC_VENTE), zones), IDC_VENTE);
  m_achat = PrefNamed(new QRadioButton(PrefText(IDC_ACHAT), zones), IDC_ACHAT);
  sens->addWidget(m_vente);
  sens->addWidget(m_achat);
  sens->addStretch();
  z->addLayout(sens);
  auto* zoneForm = new QFormLayout;
  for (const SCompte& c : kZones) zoneForm->addRow(PrefText(c.caption), NewCompte(c.id, zones));
  z->addLayout(zoneForm);
  layout->addWidget(zones);

  auto* autres = new QGroupBox(PrefText(kAutres), this);
  auto* a = new QFormLayout(autres);
  for (const SCompteSeul& c : kSeuls) a->addRow(PrefText(c.caption), NewCompte(c.id, autres));
  layout->addWidget(autres);
  layout->addStretch();

  m_client->setChecked(true);
  m_vente->setChecked(true);
  if (!m_record) return;
  for (const SCompteSeul& c : kSeuls) {
    EEditNoCompta* compte = GetCompte(c.id);
    compte->SetBuffer(c.variable, m_record);
    if (LienCompta()) compte->SetAccountKind(c.classe);
  }
  ShowZone();
  ShowTiers();
  connect(m_client, &QRadioButton::toggled, this, [this] { ShowTiers(); });
  connect(m_vente, &QRadioButton::toggled, this, [this] { ShowZone(); });
  for (int i = 0; i < 3; ++i)
    connect(m_modes[i], &QRadioButton::clicked, this, [this, i] {
      for (int j = 0; j < 3; ++j) m_modes[j]->setChecked(j == i);
      m_record[kModes[Fournisseurs() ? 1 : 0]] = static_cast<uint8_t>(i + 1);
      ForwardModified(GetControlId(m_modes[i]), 0);
    });
  auto bindCompta = [this](QCheckBox* box, const int (&offsets)[2]) {
    connect(box, &QCheckBox::clicked, this, [this, box, &offsets](bool on) {
      m_record[offsets[Fournisseurs() ? 1 : 0]] = on ? 1 : 0;
      ForwardModified(GetControlId(box), 0);
    });
  };
  bindCompta(m_comptaRemise, kComptaRemise);
  bindCompta(m_comptaRemiseSup, kComptaRemiseSup);
}

void CNewPrefComptes::ShowTiers() {
  if (!m_record || !m_client) return;
  const bool fournisseurs = Fournisseurs();
  for (const SCompte& c : kTiers) {
    EEditNoCompta* compte = GetCompte(c.id);
    compte->SetBuffer(fournisseurs ? c.second : c.premier, m_record);
    compte->SetAccountKind(c.classe ? (fournisseurs ? kClasseAchats : kClasseVentes) : 0);
  }
  m_comptaRemise->setChecked(m_record[kComptaRemise[fournisseurs ? 1 : 0]] != 0);
  m_comptaRemiseSup->setChecked(m_record[kComptaRemiseSup[fournisseurs ? 1 : 0]] != 0);
  const uint8_t mode = m_record[kModes[fournisseurs ? 1 : 0]];
  const int shown = mode == 2 ? 1 : mode == 3 ? 2 : 0;
  for (int i = 0; i < 3; ++i) m_modes[i]->setChecked(i == shown);
}

void CNewPrefComptes::ShowZone() {
  if (!m_record || !m_vente) return;
  const bool achats = m_achat->isChecked();
  for (const SCompte& c : kZones) {
    EEditNoCompta* compte = GetCompte(c.id);
    compte->SetBuffer(achats ? c.second : c.premier, m_record);
    compte->SetAccountKind(achats ? kClasseAchats : kClasseVentes);
  }
}
