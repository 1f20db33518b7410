#include "management/recordviews/CAdresseView.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CPays.h"
#include "business/parties/CAdresses.h"
#include "data/EAppServices.h"
#include "dict/Adresses.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/Villes.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CClientFiche.h"
#include "management/recordviews/EEditMultiLigne.h"
#include "management/recordviews/RecordViewPages.h"
#include "ui/browse/CBrowseGridMethodTables.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/controls/EEditComboScoped.h"
#include "ui/controls/GEditCombo.h"
#include "ui/views/CFichiersDoc.h"

namespace {
namespace AAdresseView = dict::Adresses;

// Strings of the use radios.
enum : unsigned { kFacturation = 6751, kLivraison = 6752, kCommande = 5746, kEnlevement = 7174 };

struct Preparation {
  bool presente = false;
  int usage = 1;
  uint8_t typeTiers = CAdresses::tiersClient;
  Chaine code;
};

Preparation& Preparee() {
  static Preparation preparation;
  return preparation;
}

Chaine TexteAdresseView(const uint8_t* record, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
}

void Show(QWidget* parent, unsigned id, int icon) {
  Chaine text;
  text.LoadString(id);
  EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, Chaine(), icon, 0);
}

QString Libelle(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return ToQString(Chaine("&") + text);
}
}  // namespace

void CAdresseView::PreparerNouvelle(int usage, uint8_t typeTiers, const Chaine& code) {
  Preparee() = {true, usage, typeTiers, code};
}

CAdresseView::CAdresseView(QWidget* parent) : CFichiersView(IDD, parent) {
  auto* grid = new QGridLayout(this);
  auto* tiers = new QGroupBox(ToQString("Tiers"), this);
  auto* tiersLayout = new QHBoxLayout(tiers);
  m_client = new QRadioButton(ToQString("Client"), tiers);
  m_fournisseur = new QRadioButton(ToQString("Fournisseur"), tiers);
  SetControlId(m_client, IDC_CLIENT);
  SetControlId(m_fournisseur, IDC_FOURNISSEUR);
  tiersLayout->addWidget(m_client);
  tiersLayout->addWidget(m_fournisseur);
  auto* usage = new QGroupBox(ToQString("Type Adresse"), this);
  auto* usageLayout = new QHBoxLayout(usage);
  m_facturation = new QRadioButton(usage);
  m_livraison = new QRadioButton(usage);
  SetControlId(m_facturation, IDC_FACTURATION);
  SetControlId(m_livraison, IDC_LIVRAISON);
  usageLayout->addWidget(m_facturation);
  usageLayout->addWidget(m_livraison);
  grid->addWidget(tiers, 0, 0, 1, 2);
  grid->addWidget(usage, 0, 2, 1, 2);
  m_code = new GEditCombo(IDC_CODE, this);
  m_code->Bind(FieldDesc(AAdresseView::CodeTiers));
  grid->addWidget(new QLabel(ToQString("&Code :"), this), 1, 0);
  grid->addWidget(m_code, 1, 1);
  auto* texte = new EEditMultiLigne(IDC_ADRESSE, this);
  texte->Bind(FieldDesc(AAdresseView::Adresse));
  grid->addWidget(new QLabel(ToQString("&Adresse :"), this), 2, 0, Qt::AlignTop);
  grid->addWidget(texte, 2, 1, 1, 3);
  m_cp = new EEditComboCP(IDC_CP, this);
  m_cp->Bind(FieldDesc(AAdresseView::CP));
  InitComboCP(m_cp);
  auto* ville = new EEdit(IDC_VILLE, this);
  ville->Bind(FieldDesc(AAdresseView::Ville));
  ville->setMaxLength(AAdresseView::Ville.width - 1);
  grid->addWidget(new QLabel(ToQString("C&ode Postal :"), this), 3, 0);
  grid->addWidget(m_cp, 3, 1);
  grid->addWidget(ville, 3, 2, 1, 2);
  m_pays = new QComboBox(this);
  SetControlId(m_pays, IDC_PAYS);
  CPays::RemplirComboPays(m_pays, static_cast<int16_t>(CClientFiche::PaysDefaut()));
  grid->addWidget(new QLabel(ToQString("Pa&ys :"), this), 4, 0);
  grid->addWidget(m_pays, 4, 1);
  m_npai = new RecordCheck(this, [this] { return GetBuffer(); }, AAdresseView::Incomplete.offset, IDC_NPAI, "&NPAI");
  grid->addWidget(m_npai->Box(), 4, 2);
  grid->setRowStretch(5, 1);
  for (QRadioButton* radio : {m_facturation, m_livraison})
    connect(radio, &QRadioButton::clicked, this, [this] { SetModified(true); });
  connect(m_client, &QRadioButton::clicked, this, [this] { ChoisirTiers(CAdresses::tiersClient); });
  connect(m_fournisseur, &QRadioButton::clicked, this, [this] { ChoisirTiers(CAdresses::tiersFournisseur); });
  connect(m_pays, &QComboBox::activated, this, [this](int index) {
    const auto id = static_cast<uint16_t>(m_pays->itemData(index).toInt());
    if (index < 0 || id == RecordGet<uint16_t>(GetBuffer(), AAdresseView::Pays.offset)) return;
    RecordPut<uint16_t>(GetBuffer(), AAdresseView::Pays.offset, id);
    SetModified(true);
  });
}

CAdresseView::~CAdresseView() = default;

void CAdresseView::Defauts() {
  m_usageDefaut = CAdresses::usageFacturation;
  m_tiersDefaut = CAdresses::tiersClient;
  m_codeDefaut = Chaine();
  m_codeFixe = false;
  CBrowseViewTralon* liste = ListeDuDocument(*this);
  if (liste) {
    auto* methode = dynamic_cast<CBrowseGridMethodAdresses*>(liste->GetMethod());
    if (methode && methode->m_typeAdresse == 2) m_usageDefaut = CAdresses::usageLivraison;
    return;
  }
  Preparation& preparee = Preparee();
  if (!preparee.presente) return;
  if (preparee.usage == 2) m_usageDefaut = CAdresses::usageLivraison;
  m_tiersDefaut = preparee.typeTiers;
  m_codeDefaut = preparee.code;
  m_codeFixe = !m_codeDefaut.IsEmpty();
  preparee = Preparation();
}

void CAdresseView::OnInitialUpdate() {
  Defauts();
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  // AAdresseView copy keeps neither the number nor the main flag of its model.
  if (GetPosition() == -1 && IsModified()) {
    GetBuffer()[AAdresseView::NumAdresse.offset] = 0;
    GetBuffer()[AAdresseView::Principale.offset] = 0;
  }
}

void CAdresseView::AppliquerDefauts() {
  uint8_t* r = GetBuffer();
  r[AAdresseView::TypeTiers.offset] = m_tiersDefaut;
  r[AAdresseView::Principale.offset] = 0;
  RecordPut<uint16_t>(r, AAdresseView::Pays.offset, CClientFiche::PaysDefaut());
  r[AAdresseView::Usage.offset] = m_usageDefaut;
  RecordPutText(r, AAdresseView::CodeTiers.offset, AAdresseView::CodeTiers.width, m_codeDefaut.GetString());
}

void CAdresseView::UpdateControls() {
  const bool nouvelle = GetPosition() == -1;
  if (nouvelle && GetTable()) AppliquerDefauts();
  CFichiersView::UpdateControls();
  if (!GetTable()) return;
  const uint8_t* r = GetBuffer();
  const bool libre = nouvelle && !m_codeFixe;
  m_code->setReadOnly(!libre);
  for (QRadioButton* radio : {m_facturation, m_livraison}) radio->setEnabled(libre);
  for (QRadioButton* radio : {m_client, m_fournisseur}) radio->setEnabled(libre);
  m_cp->m_country = reinterpret_cast<const int16_t*>(GetBuffer() + AAdresseView::Pays.offset);
  m_npai->Show();
  MontrerPays();
  MontrerTiers(r[AAdresseView::TypeTiers.offset]);
  (r[AAdresseView::Usage.offset] == CAdresses::usageFacturation ? m_facturation : m_livraison)->setChecked(true);
  m_code->UpdateFromRecord();
  UpdateTitle();
}

void CAdresseView::MontrerPays() {
  m_pays->setCurrentIndex(m_pays->findData(RecordGet<uint16_t>(GetBuffer(), AAdresseView::Pays.offset)));
}

void CAdresseView::MontrerTiers(uint8_t typeTiers) {
  const bool fournisseur = typeTiers == CAdresses::tiersFournisseur;
  (fournisseur ? m_fournisseur : m_client)->setChecked(true);
  m_facturation->setText(Libelle(fournisseur ? kCommande : kFacturation));
  m_livraison->setText(Libelle(fournisseur ? kEnlevement : kLivraison));
  const int table = fournisseur ? dict::Fourn::kTableId : dict::Client::kTableId;
  if (table == m_tableCode) return;
  m_tableCode = table;
  InitComboTiers(m_code, fournisseur);
  m_code->Bind(FieldDesc(AAdresseView::CodeTiers));
  EControl::SetOrigin(m_code, GetBuffer());
}

void CAdresseView::ChoisirTiers(uint8_t typeTiers) {
  const int table = typeTiers == CAdresses::tiersFournisseur ? dict::Fourn::kTableId : dict::Client::kTableId;
  if (table == m_tableCode) return;
  uint8_t* r = GetBuffer();
  std::memset(r + AAdresseView::CodeTiers.offset, 0, AAdresseView::CodeTiers.width);
  r[AAdresseView::TypeTiers.offset] = typeTiers;
  MontrerTiers(typeTiers);
  m_code->UpdateFromRecord();
  SetModified(true);
}

bool CAdresseView::Validate() {
  uint8_t* r = GetBuffer();
  const Chaine code = TexteAdresseView(r, AAdresseView::CodeTiers);
  if (code.IsEmpty()) {
    if (m_code->hasFocus()) {
      m_facturation->setFocus();
      return false;
    }
    m_code->setFocus();
    Show(this, kCodeVide, EAppServices::kTaskIconError);
    return false;
  }
  const bool fournisseur = r[AAdresseView::TypeTiers.offset] == CAdresses::tiersFournisseur;
  if (!TiersExiste(fournisseur, code)) {
    m_code->setFocus();
    Show(this, fournisseur ? kCodeFournisseur : kCodeClient, EAppServices::kTaskIconWarning);
    return false;
  }
  r[AAdresseView::Usage.offset] = m_facturation->isChecked() ? CAdresses::usageFacturation : CAdresses::usageLivraison;
  return true;
}

void CAdresseView::OnUpdateDelete(QAction* action) const {
  if (action) action->setEnabled(false);
}

bool CAdresseView::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event);
      message && message->message == EEditCombo::WM_VALUE_FROM_TABLE && message->wParam == IDC_CP) {
    if (PrendreCodePostal(message, IDC_CP, GetBuffer(), AAdresseView::Ville, AAdresseView::Pays)) {
      if (auto* edit = findChild<EEdit*>(QStringLiteral("ctl%1").arg(IDC_VILLE))) edit->UpdateFromRecord();
      MontrerPays();
      SetModified(true);
    }
    message->result = 0;
    return true;
  }
  return CFichiersView::event(event);
}
