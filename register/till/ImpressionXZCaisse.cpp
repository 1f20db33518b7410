#include "register/till/ImpressionXZCaisse.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTime>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "base/ETimeZone.h"
#include "base/StringText.h"
#include "base/sDate.h"
#include "base/sTime.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CComptaTables.h"
#include "business/company/CInfos.h"
#include "business/company/CSociete.h"
#include "business/documents/CMvtCaisse.h"
#include "business/documents/CPiece.h"
#include "business/documents/CTypeMvtCaisse.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "device/CDeviceFactory.h"
#include "device/CDeviceReport.h"
#include "device/CDeviceReportList.h"
#include "device/CPOSPrinter.h"
#include "device/config/CDevicesConfiguration.h"
#include "dict/MvtCaisse.h"
#include "dict/Piece.h"
#include "dict/Ventilation.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/plandor/Plandor.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "register/settings/CRegisterSettings.h"
#include "register/till/COptionImpression.h"
#include "register/till/CDeclarationMontantsEnCaisse.h"
#include "register/till/CleOctets.h"
#include "register/till/DevicesCaisse.h"
#include "register/till/EditeurModeles.h"
#include "register/till/STotauxCaisse.h"
#include "reports/framework/ReportAppServices.h"
#include "reports/framework/ReportHelpers.h"
#include "ui/controls/CDateEdit.h"

namespace impression_xz_caisse {



constexpr uint8_t kTicket = TypePiece::kTicketCaisse;
constexpr int kDroitTheorique = 257;
constexpr unsigned kTitreZ = 6717, kTitreX = 6680, kCaptionZ = 6716, kCaptionX = 6681, kRienAImprimer = 6104,
                   kConfirmerCloture = 6671, kPiecesEnAttente = 6728;
constexpr char kUtiliserImprimante[] = "Utiliser Imprimante Ticket", kImprimante[] = "Imprimante Ticket",
               kModeleWin[] = "Modèle Quilvex", kModeleTicket[] = "Modèle Ticket";

// The moment the local clock shows as `date` at that time of day.
ETimeStamp MomentLocalXZ(const EDate& date, int heure, int minute, int seconde) {
  const sDate& d = date.GetSDate();
  const ETimeStamp mur(d.year, d.month, d.day, heure, minute, seconde, 0);
  return mur + ETimeZone::GetLocal().GetUtcBias(mur);
}

ETimeStamp MaintenantXZ(const ETimeStamp& horloge) {
  if (!horloge.IsNull()) return horloge;
  ETimeStamp t;
  t.SetCurrent(1);
  return t;
}

template <class T>
T* Numerote(T* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

// The float of this register before `moment`: the latest float movement.
double FondCaisseXZ(const ETimeStamp& moment) {
  CTypeMvtCaisse types;
  types.CreerTypesDefaut();
  char code[4];
  STotauxCaisse::CodeCaisse(Chaine(), code);
  CMvtCaisse mouvements;
  mouvements.SetReadLinks(false);
  const int cle = dict::MvtCaisse::Key1.number;
  const int32_t idInit = STotauxCaisse::IdInitialisation();
  CleOctets min, max;
  min.Ajouter(code).Ajouter(idInit).Ajouter(ETimeStamp());
  max.Ajouter(code).Ajouter(idInit).Ajouter(ETimeStamp(moment.GetValue() - 1));
  mouvements.SetKeyRange(cle, min.Octets(), min.Taille(), max.Octets(), max.Taille());
  if (mouvements.GetLast(cle) < 0) return 0;
  return RecordGet<double>(static_cast<const uint8_t*>(mouvements.GetBuffer()), CMvtCaisse::kMontant);
}

}  // namespace impression_xz_caisse

namespace IXZ = impression_xz_caisse;
namespace VXZ = dict::Ventilation;

// ---- requests and the mixed report -------------------------------------------

SZCaisse::SZCaisse() : ventilation(std::make_unique<CVentilation>()) {
  family = kFamilleXZCaisse;
  xz.Effacer();
}

SZCaisse::~SZCaisse() = default;

CDeviceMixedZReport::CDeviceMixedZReport() : CDeviceMixedReport(kSectionBase, kFamilleXZCaisse) {}

SZCaisse* CDeviceMixedZReport::Requete() const {
  if (!data) return nullptr;
  if (isDevice) return static_cast<SZCaisse*>(static_cast<SDeviceReportBase*>(data));
  return dynamic_cast<SPrintZCaisse*>(static_cast<SPrintBase*>(data));
}

int CDeviceMixedZReport::Begin() {
  if (!report) return 0;
  if (isDevice) return static_cast<CDeviceReport*>(report)->Play(0) ? 1 : 0;
  auto* provider = dynamic_cast<SPrintZCaisse*>(static_cast<SPrintBase*>(data));
  if (!provider) return 0;
  provider->SetModelFamily(kFamilleXZCaisse);
  provider->AddOptionsRubric(provider->xz.Octets, sizeof provider->xz.Octets);
  provider->AddInfosRubrics();
  AddRubricToReport("Ventilation", provider->ventilation->GetBuffer(), provider->GetEngineParams());
  return static_cast<TReport*>(report)->Start() ? 1 : 0;
}

bool ImprimerVentilation(CDeviceMixedReport& report, uint8_t* totaux, CVentilation& ventilation, int16_t genre,
                         int rangee, int entete, int pied) {
  std::memset(totaux, 0, VXZ::kSize);
  RecordPut<int16_t>(totaux, VXZ::Type.offset, genre);
  const int cle = VXZ::Key1.number;
  ventilation.SetKeyRange(cle, &genre, sizeof genre, &genre, sizeof genre);
  long pos = ventilation.GetFirst(cle);
  if (pos < 0) return true;
  bool ok = report.Play(entete) != 0;
  for (; pos >= 0; pos = ventilation.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(ventilation.GetBuffer());
    if (ok) ok = report.Play(rangee) != 0;
    for (int offset : {VXZ::NumeroLignes.offset, VXZ::NumeroRegls.offset})
      RecordPut<int32_t>(totaux, offset, RecordGet<int32_t>(totaux, offset) + RecordGet<int32_t>(r, offset));
    for (int offset : {VXZ::TaxeHTMontantNet.offset, VXZ::TaxeHTMontantBrut.offset, VXZ::TaxeTTCMontantBrut.offset,
                       VXZ::TaxeHTRemise.offset, VXZ::TaxeTTCRemise.offset, VXZ::BasePart.offset,
                       VXZ::TaxeTTCMontantNet.offset, VXZ::PartPourc.offset})
      RecordPut<double>(totaux, offset, RecordGet<double>(totaux, offset) + RecordGet<double>(r, offset));
  }
  RecordPut<double>(totaux, VXZ::Taxe.offset,
                    RecordGet<double>(totaux, VXZ::TaxeTTCMontantNet.offset) -
                        RecordGet<double>(totaux, VXZ::TaxeHTMontantNet.offset));
  auto* buffer = static_cast<uint8_t*>(ventilation.GetBuffer());
  std::vector<uint8_t> sauve(buffer, buffer + VXZ::kSize);
  std::memcpy(buffer, totaux, VXZ::kSize);
  if (ok) ok = report.Play(pied) != 0;
  std::memcpy(buffer, sauve.data(), VXZ::kSize);
  return ok;
}

bool XZCaisseCbk(CDeviceMixedZReport& report) {
  SZCaisse* requete = report.Requete();
  if (!requete) return false;
  // The record is complete before Begin, which hands a copy of it to a
  // page report.
  SXZCaisse& xz = requete->xz;
  xz.SetTotalCalcule(0, xz.TotalCalcule(0) + IXZ::FondCaisseXZ(xz.Horodatage()));
  for (int i = 0; i < MontantsCaisse::kNombre; ++i) xz.SetMontantDeclare(i, xz.TotalCalcule(i) + xz.Ecart(i));
  if (!EWistral::HasRight(IXZ::kDroitTheorique)) {
    for (int i = 0; i < MontantsCaisse::kNombre; ++i) xz.SetEcart(i, 0);
    for (int i = 0; i < 7; ++i) xz.SetTotalCalcule(i, 0);
    if (!(requete->cloture && requete->declaration))
      for (int i = 0; i < MontantsCaisse::kNombre; ++i) xz.SetMontantDeclare(i, 0);
  }
  const bool debut = report.Begin() != 0;
  bool ok = debut && report.Play(0) != 0;
  uint8_t totaux[VXZ::kSize];
  for (int16_t genre = 0; ok && genre <= 5; ++genre) {
    const int entete = 1 + 3 * genre;
    ok = ImprimerVentilation(report, totaux, *requete->ventilation, genre, entete + 1, entete, entete + 2);
  }
  if (ok) ok = report.Play(19) != 0;
  if (ok) ok = report.End() != 0;
  report.Release();
  return ok;
}

int XZCaisseReportCbk(SReport* handle) {
  CDeviceMixedZReport report;
  report.report = handle->pReport;
  report.data = handle->pProvider;
  report.isDevice = 0;
  return report.Resultat(XZCaisseCbk(report));
}

uint32_t XZCaisseDeviceCbk(SDeviceReportBase* request) {
  CDeviceMixedZReport report;
  report.report = request->report;
  report.data = request;
  report.isDevice = 1;
  return static_cast<uint32_t>(report.Resultat(XZCaisseCbk(report)));
}

uint32_t XZCaisseInitCbk(SDeviceReportBase* request) {
  auto* requete = static_cast<SZCaisse*>(request);
  CDeviceReport* report = request->report;
  if (!report) return 1;
  requete->ventilation->AddLinks(false);
  report->AddCollec(CVentilation::kTableId, static_cast<char*>(requete->ventilation->GetBuffer()),
                    requete->ventilation.get());
  requete->infos = std::make_unique<CInfos>();
  if (requete->infos->RePos(CInfos::kPosition) < 0) requete->infos->InitBuffer();
  report->AddCollec(CInfos::kTableId, static_cast<char*>(requete->infos->GetBuffer()), requete->infos.get());
  requete->societe = std::make_unique<CSociete>();
  requete->societe->AddLinks(false);
  requete->societe->GetFirst(0);
  requete->societe->ReadLinks();
  report->AddCollec(CSociete::kTableId, static_cast<char*>(requete->societe->GetBuffer()), requete->societe.get());
  report->AddDialogStruct(kStructureXZCaisse, reinterpret_cast<char*>(requete->xz.Octets));
  return 0;
}

// ---- the dialog ----------------------------------------------------------------

CPrintZCaisse::CPrintZCaisse(SPrintZCaisse* provider, SZCaisse* requete, bool masquerReimpression, QWidget* parent)
    : CDlgPrintDefault(0, provider, IDD, parent),
      m_provider(provider),
      m_requete(requete),
      m_masquerReimpression(masquerReimpression) {
  QVBoxLayout* layout = GetLayout();
  auto* ligneDate = new QHBoxLayout;
  ligneDate->addWidget(new QLabel(QStringLiteral("Du :"), this));
  m_dateEdit = new GDateEdit(IDC_DATE, this);
  IXZ::Numerote(m_dateEdit, IDC_DATE);
  ligneDate->addWidget(m_dateEdit);
  layout->insertLayout(0, ligneDate);
  m_centraliserBox = IXZ::Numerote(new QCheckBox(QStringLiteral("Centraliser les caisses"), this), IDC_CENTRALISER);
  m_reimprimerBox =
      IXZ::Numerote(new QCheckBox(QStringLiteral("Réimprimer une ancienne clôture"), this), IDC_REIMPRIMER);
  m_cloturesCombo = IXZ::Numerote(new QComboBox(this), IDC_CLOTURES);
  m_cloturesCombo->hide();
  m_imprimanteBox = IXZ::Numerote(new QCheckBox(QStringLiteral("Imprimante ticket"), this), IDC_IMPRIMANTE_TICKET);
  m_imprimanteLabel = IXZ::Numerote(new QLabel(QStringLiteral("&Imprimante :"), this), IDC_LABEL_IMPRIMANTE);
  m_imprimantes = IXZ::Numerote(new QComboBox(this), IDC_IMPRIMANTES);
  m_imprimanteLabel->setBuddy(m_imprimantes);
  layout->insertWidget(1, m_centraliserBox);
  layout->insertWidget(2, m_reimprimerBox);
  layout->insertWidget(3, m_cloturesCombo);
  layout->insertWidget(4, m_imprimanteBox);
  auto* ligneImprimante = new QHBoxLayout;
  ligneImprimante->addWidget(m_imprimanteLabel);
  ligneImprimante->addWidget(m_imprimantes);
  layout->insertLayout(5, ligneImprimante);
  // The report reads no table: no selection, sort or saved filter.
  if (GetSortCombo()) GetSortCombo()->hide();
  if (GetFilterCombo()) GetFilterCombo()->hide();
  for (int id : {int(IDC_SELECTION), int(ID_FILTERS), int(ID_OPTIONS), 25505})
    if (QWidget* w = findChild<QWidget*>(QStringLiteral("ctl%1").arg(id))) w->hide();

  // These choices are kept under the caption's key, with the flags they
  // stand for; the base's saved values leave them alone.
  for (int id : {int(IDC_DATE), int(IDC_CENTRALISER), int(IDC_REIMPRIMER), int(IDC_CLOTURES),
                 int(IDC_IMPRIMANTE_TICKET), int(IDC_IMPRIMANTES), int(IDC_MODEL)})
    AddNeverSaved(id);

  connect(m_imprimanteBox, &QCheckBox::clicked, this, [this] { OnImprimanteTicket(); });
  connect(m_imprimantes, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { OnImprimante(); });
  connect(m_reimprimerBox, &QCheckBox::clicked, this, [this] { OnReimprimer(); });
  connect(m_centraliserBox, &QCheckBox::clicked, this, [this] { OnCentraliser(); });
  connect(m_cloturesCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int index) { m_indexCloture = index; });
  connect(m_dateEdit, &QDateEdit::dateChanged, this, [this] { OnDate(); });
}

CPrintZCaisse::~CPrintZCaisse() {
  if (m_exclusif)
    if (ReportAppServices* services = ReportAppServices::Get()) services->SetDossierExclusive(false);
}

EDate CPrintZCaisse::Aujourdhui() const {
  sDate date;
  sTime heure;
  STotauxCaisse::DateHeureLocales(IXZ::MaintenantXZ(m_maintenant), date, heure);
  return EDate(date);
}

bool CPrintZCaisse::OnInitDialog() {
  CDlgPrintDefault::OnInitDialog();
  if (m_masquerReimpression) m_reimprimerBox->hide();
  if (!m_caption.IsEmpty()) setWindowTitle(ToQString(m_caption));
  const ERegKey cle(m_caption);
  if (cle[IXZ::kUtiliserImprimante].Exist()) m_ticketSpecifique = cle[IXZ::kUtiliserImprimante].GetBool(false) ? 1 : 0;
  m_imprimanteTicket = DeviceKey::FromString(cle[IXZ::kImprimante].Get(Chaine()));
  if (!m_imprimanteTicket.IsUsable()) m_imprimanteTicket = m_imprimanteCaisse;
  m_modeleWin = cle[IXZ::kModeleWin].Get(Chaine());
  m_modeleTicket = cle[IXZ::kModeleTicket].Get(Chaine());
  FillModelCombo();
  {
    const QSignalBlocker bloque(m_imprimantes);
    CListesImpression::RemplirImprimantes(*this, m_imprimantes, m_imprimanteTicket);
    if (m_imprimantes->currentIndex() < 0 && m_imprimantes->count() > 0) m_imprimantes->setCurrentIndex(0);
  }
  m_imprimanteBox->setChecked(m_ticketSpecifique != 0);
  AfficherImprimantes();
  m_date = Aujourdhui();
  {
    const QSignalBlocker bloque(m_dateEdit);
    m_dateEdit->SetDate(m_date);
  }
  m_centraliserBox->setChecked(m_centraliser);
  m_centraliserBox->setEnabled(EWistral::HasRight(kDroitCentraliser));
  return true;
}

void CPrintZCaisse::AfficherImprimantes() {
  m_imprimantes->setVisible(m_ticketSpecifique != 0);
  m_imprimanteLabel->setVisible(m_ticketSpecifique != 0);
}

void CPrintZCaisse::FillModelCombo() {
  QComboBox* combo = GetModelCombo();
  if (!combo || !m_provider) return;
  const bool ticket = m_ticketSpecifique != 0;
  CListesImpression listes(ticket ? nullptr : GetModelLibrary());
  const Chaine famille = ticket ? Chaine(kFamilleXZCaisse) : m_provider->GetModelFamily();
  listes.RemplirListeModeles(combo, ticket ? m_modeleTicket : m_modeleWin, famille, ticket);
  if (combo->currentIndex() < 0 && combo->count() > 0) combo->setCurrentIndex(0);
}

void CPrintZCaisse::OnImprimanteTicket() {
  if (m_imprimanteBox->isChecked() == (m_ticketSpecifique != 0)) return;
  m_ticketSpecifique = m_ticketSpecifique ? 0 : 1;
  FillModelCombo();
  AfficherImprimantes();
}

void CPrintZCaisse::OnImprimante() {
  CListesImpression::ChoisirImprimante(*this, m_imprimantes, m_imprimanteTicket);
}

void CPrintZCaisse::OnReimprimer() {
  m_reimpression = m_reimprimerBox->isChecked();
  m_centraliserBox->setEnabled(!m_reimpression && EWistral::HasRight(kDroitCentraliser));
  if (m_reimpression) {
    RemplirClotures();
  } else {
    m_cloturesCombo->clear();
    m_cloturesCombo->hide();
    m_clotures.clear();
    m_imprimanteBox->setEnabled(true);
  }
}

void CPrintZCaisse::OnDate() {
  m_date = m_dateEdit->GetDate();
  if (m_reimpression) RemplirClotures();
}

void CPrintZCaisse::RemplirClotures() {
  const QSignalBlocker bloque(m_cloturesCombo);
  m_cloturesCombo->clear();
  m_cloturesCombo->hide();
  m_clotures.clear();
  m_indexCloture = -1;
  char code[4];
  STotauxCaisse::CodeCaisse(Chaine(), code);
  const ETimeStamp debut = IXZ::MomentLocalXZ(m_date, 0, 0, 0);
  CleOctets min, max;
  min.Ajouter(IXZ::kTicket).Ajouter(code).Ajouter(uint8_t{1}).Ajouter(debut);
  max.Ajouter(IXZ::kTicket).Ajouter(code).Ajouter(uint8_t{1}).Ajouter(ETimeStamp(debut.GetValue() + kUnJour));
  CPiece pieces;
  pieces.SetReadLinks(false);
  const int cle = dict::Piece::Key15.number;
  pieces.SetKeyRange(cle, min.Octets(), min.Taille(), max.Octets(), max.Taille());
  const QLocale locale;
  for (long pos = pieces.GetFirst(cle); pos >= 0; pos = pieces.GetNext()) {
    const ETimeStamp cloture = RecordGet<ETimeStamp>(static_cast<const uint8_t*>(pieces.GetBuffer()),
                                                     dict::Piece::HorodatageCloture.offset);
    if (!m_clotures.empty() && m_clotures.back() == cloture) continue;
    m_clotures.push_back(cloture);
    sDate date;
    sTime heure;
    STotauxCaisse::DateHeureLocales(cloture, date, heure);
    m_cloturesCombo->addItem(
        locale.toString(QTime(heure.hours % 24, heure.minutes, heure.seconds), QLocale::LongFormat));
  }
  m_imprimanteBox->setEnabled(!m_clotures.empty());
  if (m_clotures.empty()) return;
  m_cloturesCombo->setCurrentIndex(0);
  m_indexCloture = 0;
  m_cloturesCombo->setVisible(m_clotures.size() > 1);
}

ETimeStamp CPrintZCaisse::GetClotureChoisie() const {
  if (m_indexCloture < 0 || m_indexCloture >= static_cast<int>(m_clotures.size())) return ETimeStamp();
  return m_clotures[m_indexCloture];
}

void CPrintZCaisse::OnCentraliser() {
  m_centraliser = m_centraliserBox->isChecked();
  if (!m_centraliser) return;
  CPieceFO attente;
  attente.SetReadLinks(false);
  const uint8_t type = IXZ::kTicket;
  attente.SetKeyRange(0, &type, 1, &type, 1);
  if (attente.GetFirst(0) >= 0) {
    EAppServices::ShowTaskMessage(this, Texte(kAttenteAutreCaisse), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
    m_centraliserBox->setChecked(false);
    m_centraliser = false;
    return;
  }
  if (m_exclusif) return;
  ReportAppServices* services = ReportAppServices::Get();
  if (services && services->SetDossierExclusive(true)) {
    m_exclusif = true;
  } else {
    m_centraliserBox->setChecked(false);
    m_centraliser = false;
  }
}

bool CPrintZCaisse::VerifierSortie() {
  m_date = m_dateEdit->GetDate();
  if (Aujourdhui() < m_date) {
    EAppServices::ShowTaskMessage(this, Texte(kDateFuture), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
    return false;
  }
  if (!m_centraliserBox->isEnabled()) m_centraliser = false;
  return true;
}

void CPrintZCaisse::OnPrint() {
  if (VerifierSortie()) CDlgPrintDefault::OnPrint();
}

void CPrintZCaisse::OnPreview() {
  if (VerifierSortie()) CDlgPrintDefault::OnPreview();
}

void CPrintZCaisse::OnPdf() {
  if (VerifierSortie()) CDlgPrintDefault::OnPdf();
}

bool CPrintZCaisse::ApplyOptions() {
  const bool ticket = m_ticketSpecifique != 0;
  // The device template's name is no report model to remember.
  SetRememberModel(!ticket);
  CDlgPrintDefault::ApplyOptions();
  const Chaine modele = FromQString(GetModelCombo()->currentText());
  (ticket ? m_modeleTicket : m_modeleWin) = modele;
  const ERegKey cle(m_caption);
  cle[IXZ::kUtiliserImprimante].SetBool(ticket);
  cle[IXZ::kImprimante].Set(m_imprimanteTicket.ToString());
  cle[IXZ::kModeleWin].Set(m_modeleWin);
  cle[IXZ::kModeleTicket].Set(m_modeleTicket);
  const ETimeStamp maintenant = IXZ::MaintenantXZ(m_maintenant);
  ETimeStamp horodatage = std::min(IXZ::MomentLocalXZ(m_date, 23, 59, 59), maintenant);
  if (m_reimpression && !GetClotureChoisie().IsNull()) horodatage = GetClotureChoisie();
  m_provider->xz.SetHorodatage(horodatage);
  m_requete->xz.SetHorodatage(horodatage);
  CDeviceReportList modeles(true, true);
  m_requete->modelePath = modeles.GetModelePathName(kFamilleXZCaisse, m_modeleTicket);
  return true;
}

void CPrintZCaisse::EditModel() {
  if (m_ticketSpecifique == 0) {
    CDlgPrintDefault::EditModel();
    return;
  }
  ESchema* schema = ESchema::GetCurrent();
  const Chaine dictionnaire =
      schema ? schema->GetPathFile() + "/" + ESchema::kDictionaryFile : Chaine();
  EditerModeleTicket(dictionnaire, Chaine(), kFamilleXZCaisse, FromQString(GetModelCombo()->currentText()), this);
  FillModelCombo();
}

// ---- the run -------------------------------------------------------------------

ResultatXZCaisse LancerXZCaisse(bool cloture, bool declaration, const CRegisterSettings& settings,
                                const ServicesXZCaisse& services) {
  QWidget* parent = services.parent;
  const Chaine titre = Texte(cloture ? IXZ::kTitreZ : IXZ::kTitreX);
  std::unique_ptr<SPrintZCaisse> provider(new SPrintZCaisse);
  provider->SetTitle(titre);
  provider->SetDocumentTitle(titre);
  provider->SetModelFamily(Chaine(kFamilleXZCaisse) + "!" + titre);
  provider->xz.Effacer();
  SZCaisse requete;

  CPrintZCaisse dialogue(provider.get(), &requete, !cloture, parent);
  dialogue.SetCaption(Texte(cloture ? IXZ::kCaptionZ : IXZ::kCaptionX));
  dialogue.SetMaintenant(services.maintenant);
  dialogue.SetImprimanteCaisse(settings.GetImprimanteTicket());
  int commande = 0;
  if (services.executerDialogue) {
    commande = services.executerDialogue(dialogue);
  } else {
    dialogue.exec();
    commande = dialogue.GetOutputCommand();
  }
  // No export of the X and the Z.
  if (!PrepareTempOutput(*provider, commande, titre, false)) return ResultatXZCaisse::Annule;

  OptionsXZ options;
  options.Date = dialogue.GetDate();
  // A reprint of a day without closing selects nothing: nothing to print.
  options.Reimpression = dialogue.IsReimpression();
  options.HorodatageReimprime = dialogue.GetClotureChoisie();
  options.Cloture = cloture;
  options.Declaration = declaration;
  options.Centraliser = dialogue.IsCentraliser();
  options.Maintenant = services.maintenant;
  CCalculXZCaisse calcul(options);
  const bool ticket = dialogue.UtiliseImprimanteTicket();
  SZCaisse& cible = ticket ? requete : static_cast<SZCaisse&>(*provider);
  calcul.Calculer(cible.xz, *cible.ventilation, parent);
  for (SZCaisse* r : {static_cast<SZCaisse*>(provider.get()), &requete}) {
    r->reimpression = calcul.Options().Reimpression;
    r->cloture = calcul.Options().Cloture;
    r->declaration = calcul.Options().Declaration;
  }

  if (calcul.RienAImprimer(*cible.ventilation)) {
    EAppServices::ShowTaskMessage(parent, Texte(IXZ::kRienAImprimer), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
    return ResultatXZCaisse::RienAImprimer;
  }

  DeclarationCaisses declares;
  if (calcul.Options().Declaration) {
    for (int i = 0; i < MontantsCaisse::kNombre; ++i) cible.xz.SetEcart(i, 0);
    CDeclarationMontantsEnCaisse saisie(calcul.HorodatageCloture(), calcul.Caisses(), parent);
    const int fin = services.executerDeclaration ? services.executerDeclaration(saisie) : saisie.exec();
    if (fin != QDialog::Accepted) return ResultatXZCaisse::Annule;
    declares = saisie.GetModele().Declaration();
    CCalculXZCaisse::AppliquerDeclaration(cible.xz, declares, calcul.Caisses());
  } else if (calcul.Options().Reimpression) {
    calcul.AppliquerEcartsEnregistres(cible.xz);
  }

  if (ticket) {
    if (CPOSPrinter* imprimante = GetTicketPrinter(settings, &dialogue, false)) {
      imprimante->PrintReceipt(&requete, &XZCaisseDeviceCbk, &XZCaisseInitCbk);
      CDevicesConfiguration configuration(false);
      if (configuration.isPrinterShared(imprimante)) CDeviceFactory::GetFactory().Get()->RemoveDevice(imprimante);
    }
  } else {
    // The engine owns the provider from here on. The report is titled as
    // the user knows it; the provider names its model family.
    PrintReport(titre, &XZCaisseReportCbk, provider.release(), nullptr, commande);
  }

  if (!calcul.Options().Cloture) return ResultatXZCaisse::Imprime;
  if (EAppServices::ShowTaskMessage(parent, Texte(IXZ::kConfirmerCloture),
                                    EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                    EAppServices::kTaskIconInformation, 0) != EAppServices::kIdYes)
    return ResultatXZCaisse::Imprime;
  GroupesRemise groupes = NouveauxGroupesRemise();
  if (!EcrireClotureXZ(calcul, calcul.Options().Declaration ? &declares : nullptr, settings.GetModeReglementEspeces(),
                       groupes, parent))
    return ResultatXZCaisse::Echec;
  RemettreCartesXZ(groupes, services.imprimerRemise, parent);
  return ResultatXZCaisse::Cloture;
}

ResultatXZCaisse CommandeXCaisse(const CRegisterSettings& settings, const ServicesXZCaisse& services) {
  return LancerXZCaisse(false, false, settings, services);
}

ResultatXZCaisse CommandeClotureCaisse(const CRegisterSettings& settings, const ServicesXZCaisse& services) {
  if (PiecesEnAttenteXZ()) {
    EAppServices::ShowTaskMessage(services.parent, Texte(IXZ::kPiecesEnAttente), EAppServices::kTaskButtonOk,
                                  Chaine(), EAppServices::kTaskIconWarning, 0);
    if (services.afficherPiecesEnAttente) services.afficherPiecesEnAttente();
    return ResultatXZCaisse::Annule;
  }
  return LancerXZCaisse(true, settings.GetDeclarationMontants(), settings, services);
}
