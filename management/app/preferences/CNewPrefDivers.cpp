#include "management/app/preferences/CNewPrefDivers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "business/catalogue/RecordBytes.h"
#include "dict/Societe.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"

namespace {

namespace s = dict::Societe;

enum : unsigned {
  kReglements = 64955, kCommentaire = 64956, kTrisRecherches = 64957, kTransfert = 65369, kTexteNumero = 65370,
  kInclureNumero = 65371, kTexteDate = 65372, kInclureDate = 65373, kPieces = 65374, kLibelleNewPrefDivers = 65375,
  kLibelleRegl = 65377, kNumeroRegl = 65378, kRaisonRegl = 65379, kCaTtc = 65380
};

// The label of the payment entries of each party kind: text, number and
// name flags.
struct SLibelleRegl {
  int libelle, numero, raison;
};
constexpr SLibelleRegl kReglClients{s::Libelle4.offset, s::Option5.offset, s::NomClientLibelleRegl.offset};
constexpr SLibelleRegl kReglFourns{s::LibelleEntreesReglFourn.offset, s::NumeroPieceLibelleRegl.offset,
                                   s::NomFournLibelleRegl.offset};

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
T* NamedNewPrefDivers(T* widget, int id) {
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
  auto* transfert = new QGroupBox(PrefText(kTransfert), this);
  auto* tr = new QFormLayout(transfert);
  auto* texteNumero = NamedNewPrefDivers(new QLineEdit(transfert), IDC_TEXTE_NUMERO);
  auto* inclureNumero = NamedNewPrefDivers(new QCheckBox(PrefText(kInclureNumero), transfert), IDC_INCLURE_NUMERO);
  auto* texteDate = NamedNewPrefDivers(new QLineEdit(transfert), IDC_TEXTE_DATE);
  auto* inclureDate = NamedNewPrefDivers(new QCheckBox(PrefText(kInclureDate), transfert), IDC_INCLURE_DATE);
  tr->addRow(PrefText(kTexteNumero), texteNumero);
  tr->addRow(QString(), inclureNumero);
  tr->addRow(PrefText(kTexteDate), texteDate);
  tr->addRow(QString(), inclureDate);
  layout->addWidget(transfert);
  auto* pieces = new QGroupBox(PrefText(kPieces), this);
  auto* pi = new QFormLayout(pieces);
  auto* libellePieces = NamedNewPrefDivers(new QLineEdit(pieces), IDC_LIBELLE_PIECES);
  pi->addRow(PrefText(kLibelleNewPrefDivers), libellePieces);
  layout->addWidget(pieces);
  auto* reglements = new QGroupBox(PrefText(kReglements), this);
  auto* r = new QVBoxLayout(reglements);
  auto* kinds = new QHBoxLayout;
  m_clients = NamedNewPrefDivers(new QRadioButton(PrefText(27025), reglements), IDC_CLIENTS);
  m_fournisseurs = NamedNewPrefDivers(new QRadioButton(PrefText(27026), reglements), IDC_FOURNISSEURS);
  kinds->addWidget(m_clients);
  kinds->addWidget(m_fournisseurs);
  kinds->addStretch();
  r->addLayout(kinds);
  m_commentaire = NamedNewPrefDivers(new QCheckBox(PrefText(kCommentaire), reglements), IDC_COMMENTAIRE);
  r->addWidget(m_commentaire);
  auto* libelleRegl = new QFormLayout;
  m_libelleRegl = NamedNewPrefDivers(new QLineEdit(reglements), IDC_LIBELLE_REGL);
  m_numeroRegl = NamedNewPrefDivers(new QCheckBox(PrefText(kNumeroRegl), reglements), IDC_NUMERO_REGL);
  m_raisonRegl = NamedNewPrefDivers(new QCheckBox(PrefText(kRaisonRegl), reglements), IDC_RAISON_REGL);
  libelleRegl->addRow(PrefText(kLibelleRegl), m_libelleRegl);
  libelleRegl->addRow(QString(), m_numeroRegl);
  libelleRegl->addRow(QString(), m_raisonRegl);
  r->addLayout(libelleRegl);
  layout->addWidget(reglements);
  auto* tris = new QGroupBox(PrefText(kTrisRecherches), this);
  auto* t = new QVBoxLayout(tris);
  const ERegKey settings(Chaine("Settings"));
  for (size_t i = 0; i < std::size(kSettings); ++i) {
    m_settings[i] = NamedNewPrefDivers(new QCheckBox(PrefText(kSettings[i].caption), tris), kSettings[i].id);
    m_settings[i]->setChecked(settings[kSettings[i].value].Get(0u) != 0);
    connect(m_settings[i], &QCheckBox::clicked, this, [this] { SetModifie(true); });
    t->addWidget(m_settings[i]);
  }
  layout->addWidget(tris);
  auto* caTtc = NamedNewPrefDivers(new QCheckBox(PrefText(kCaTtc), this), IDC_CA_TTC);
  layout->addWidget(caTtc);
  layout->addStretch();
  m_clients->setChecked(true);
  if (!m_record) return;
  BindText(texteNumero, m_record, s::Libelle2.offset, s::Libelle2.width);
  BindByte(inclureNumero, m_record, s::Option3.offset);
  BindText(texteDate, m_record, s::Libelle3.offset, s::Libelle3.width);
  BindByte(inclureDate, m_record, s::Option4.offset);
  BindText(libellePieces, m_record, s::Libelle.offset, s::Libelle.width);
  BindByte(caTtc, m_record, s::TaxeTTCMontantsDashboard.offset);
  ShowKind();
  connect(m_clients, &QRadioButton::toggled, this, [this] { ShowKind(); });
  connect(m_commentaire, &QCheckBox::toggled, this, [this](bool on) {
    if (m_showing) return;
    m_record[CommentOffset()] = on ? 1 : 0;
    SetModifie(true);
    ApplyLabelRule();
  });
  auto kind = [this] { return m_fournisseurs->isChecked() ? kReglFourns : kReglClients; };
  connect(m_libelleRegl, &QLineEdit::textEdited, this, [this, kind](const QString& text) {
    RecordPutText(m_record, kind().libelle, s::Libelle4.width, FromQString(text).GetString());
    ForwardModified(IDC_LIBELLE_REGL, 0);
  });
  for (QCheckBox* box : {m_numeroRegl, m_raisonRegl})
    connect(box, &QCheckBox::clicked, this, [this, kind, box](bool on) {
      m_record[box == m_numeroRegl ? kind().numero : kind().raison] = on ? 1 : 0;
      ForwardModified(GetControlId(box), 0);
    });
}

void CNewPrefDivers::ApplyLabelRule() {
  const bool libre = m_record[CommentOffset()] == 0;
  for (QWidget* w : std::initializer_list<QWidget*>{m_libelleRegl, m_numeroRegl, m_raisonRegl}) w->setEnabled(libre);
}

void CNewPrefDivers::ShowKind() {
  m_showing = true;
  m_commentaire->setChecked(m_record[CommentOffset()] != 0);
  const SLibelleRegl& k = m_fournisseurs->isChecked() ? kReglFourns : kReglClients;
  m_libelleRegl->setMaxLength(s::Libelle4.width - 1);
  m_libelleRegl->setText(ToQString(Chaine(reinterpret_cast<const char*>(m_record) + k.libelle, s::Libelle4.width - 1, true)));
  m_numeroRegl->setChecked(m_record[k.numero] != 0);
  m_raisonRegl->setChecked(m_record[k.raison] != 0);
  m_showing = false;
  ApplyLabelRule();
}

void CNewPrefDivers::StoreRegistry() {
  if (!m_settings[0]) return;
  const ERegKey settings(Chaine("Settings"));
  for (size_t i = 0; i < std::size(kSettings); ++i)
    settings[kSettings[i].value].Set(m_settings[i]->isChecked() ? 1u : 0u);
}
