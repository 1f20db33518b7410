#include "management/app/preferences/CNewPrefDivers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dict/Societe.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"

namespace {

namespace s = dict::Societe;

enum : unsigned { kReglements = 64955, kCommentaire = 64956, kTrisRecherches = 64957 };

// The search and print settings: the check box, its caption and its
// registry value under "Settings".
struct SSetting {
  int id;
  unsigned caption;
  const char* value;
};
constexpr SSetting kSettings[] = {
    {CNewPrefDivers::IDC_TRI, 64958, "Sauvegarder le tri dans les grilles de recherche"},
    {CNewPrefDivers::IDC_RECHERCHE, 64959, "Désactiver la recherche automatique"},
    {CNewPrefDivers::IDC_VIDER, 64960, "Supprimer coontenu zone recherche"},
    {CNewPrefDivers::IDC_IMPRESSIONS, 64961, "Sauvegarder les paramètres des impressions"},
};

template <typename T>
T* Named(T* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

}  // namespace

CNewPrefDivers::CNewPrefDivers(uint8_t* record, QWidget* parent)
    : CNewPrefPage(IDD, PrefText(IDD), 4817, parent), m_record(record) {}

QCheckBox* CNewPrefDivers::GetSetting(int id) const {
  for (size_t i = 0; i < std::size(kSettings); ++i)
    if (kSettings[i].id == id) return m_settings[i];
  return nullptr;
}

int CNewPrefDivers::CommentOffset() const {
  return m_fournisseurs->isChecked() ? s::LibelleCommentReglEntree2.offset : s::LibelleCommentReglEntree.offset;
}

void CNewPrefDivers::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  auto* reglements = new QGroupBox(PrefText(kReglements), this);
  auto* r = new QVBoxLayout(reglements);
  auto* kinds = new QHBoxLayout;
  m_clients = Named(new QRadioButton(PrefText(27025), reglements), IDC_CLIENTS);
  m_fournisseurs = Named(new QRadioButton(PrefText(27026), reglements), IDC_FOURNISSEURS);
  kinds->addWidget(m_clients);
  kinds->addWidget(m_fournisseurs);
  kinds->addStretch();
  r->addLayout(kinds);
  m_commentaire = Named(new QCheckBox(PrefText(kCommentaire), reglements), IDC_COMMENTAIRE);
  r->addWidget(m_commentaire);
  layout->addWidget(reglements);
  auto* tris = new QGroupBox(PrefText(kTrisRecherches), this);
  auto* t = new QVBoxLayout(tris);
  const ERegKey settings(Chaine("Settings"));
  for (size_t i = 0; i < std::size(kSettings); ++i) {
    m_settings[i] = Named(new QCheckBox(PrefText(kSettings[i].caption), tris), kSettings[i].id);
    m_settings[i]->setChecked(settings[kSettings[i].value].Get(0u) != 0);
    connect(m_settings[i], &QCheckBox::clicked, this, [this] { SetModifie(true); });
    t->addWidget(m_settings[i]);
  }
  layout->addWidget(tris);
  layout->addStretch();
  m_clients->setChecked(true);
  if (!m_record) return;
  ShowKind();
  connect(m_clients, &QRadioButton::toggled, this, [this] { ShowKind(); });
  connect(m_commentaire, &QCheckBox::toggled, this, [this](bool on) {
    if (m_showing) return;
    m_record[CommentOffset()] = on ? 1 : 0;
    SetModifie(true);
  });
}

void CNewPrefDivers::ShowKind() {
  m_showing = true;
  m_commentaire->setChecked(m_record[CommentOffset()] != 0);
  m_showing = false;
}

void CNewPrefDivers::StoreRegistry() {
  if (!m_settings[0]) return;
  const ERegKey settings(Chaine("Settings"));
  for (size_t i = 0; i < std::size(kSettings); ++i)
    settings[kSettings[i].value].Set(m_settings[i]->isChecked() ? 1u : 0u);
}
