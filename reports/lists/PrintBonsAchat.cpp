#include "reports/lists/PrintBonsAchat.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/SystemHelpers.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/tervil/CCondition.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/plandor/ObjLib.h"
#include "framework/plandor/Plandor.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/lists/ListReport.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

enum {
  kBonsMsgTypesMelanges = 6862,
  kBonsMsgReimpression = 6865,
  kBonsTitreListeBons = 5636,
  kBonsTitreListeCheques = 5688,
};
constexpr int kBonsTaillePrefixe = dict::BonAchats::VentePrefixe.width;
constexpr char kBonsValeurType[] = "Bons Achat";
constexpr char kBonsModeleDirect[] = "Bon d'achat";
constexpr char kBonsEvenement[] = "BON";

QString BonsCtl(int id) { return QStringLiteral("ctl%1").arg(id); }

const uint8_t* BonsRecord(const CBonAchats& t) { return static_cast<const uint8_t*>(t.GetBuffer()); }

void BonsMessage(QWidget* parent, unsigned id) {
  EAppServices::ShowTaskMessage(parent, FromQString(LoadText(id)), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
}

// Marks the vouchers at `positions` printed, all or none.
bool BonsMarquerImprimes(CBonAchats& table, const std::vector<long>& positions) {
  if (!table.StartTransaction()) return false;
  bool ok = true;
  for (long position : positions) {
    if (table.RePos(position) < 0) continue;
    auto* r = static_cast<uint8_t*>(table.GetBuffer());
    if (r[kBonImprime]) continue;
    r[kBonImprime] = 1;
    if (table.GDataTable::Update(position) < 0) {
      ok = false;
      break;
    }
  }
  if (ok) return table.CloseTransaction();
  table.AbortTransaction();
  return false;
}

const char* BonsSortie(int command) {
  switch (command) {
    case ID_REPORT_PRINT: return "impression";
    case ID_REPORT_PREVIEW: return "aperçu";
    case ID_REPORT_PDF: return "PDF";
    case ID_REPORT_EXPORT: return "export";
    default: return "sortie";
  }
}

}  // namespace

// --- CPrintBonAchats ----------------------------------------------------------------------

bool CPrintBonAchats::IsInFilter() {
  const auto* p = static_cast<const SPrintBonsAchat*>(GetFilter());
  if (!p || p->m_printSelection) return true;
  const uint8_t* r = BonsRecord(*this);
  const BonsAchatCriteres& c = p->m_criteres;
  if (c.etat != -1 && RecordGet<int32_t>(r, kEtatBon) != c.etat) return false;
  if (c.type != kTypeBonsNonChoisi && r[kTypeBon] != c.type) return false;
  const uint32_t numero = RecordGet<uint32_t>(r, kNumBon);
  if (c.numeroA != 0 && (numero < c.numeroDe || numero > c.numeroA)) return false;
  const sDate date = RecordGet<sDate>(r, kDateEmission);
  return !(date < c.dates[2]) && !(c.dates[3] < date);
}

// --- SPrintBonsAchat ----------------------------------------------------------------------

SPrintBonsAchat::SPrintBonsAchat() {
  m_tableId = CBonAchats::kTableId;
  SetModelFamily(kFamilleBonsAchat);
}

SPrintBonsAchat::~SPrintBonsAchat() = default;

std::vector<long> SPrintBonsAchat::Rassembler() {
  std::vector<long> positions;
  if (m_printSelection && !Selection().empty()) {
    for (int32_t position : Selection())
      if (m_bons.RePos(position) >= 0) positions.push_back(position);
    return positions;
  }
  m_bons.SetFilter(this, 0);
  ApplyRangeTo(m_bons);
  CCondition* condition = GetCondition();
  for (long position = m_bons.GetFirst(); position >= 0; position = m_bons.GetNext()) {
    if (condition && !condition->Evaluate(m_bons.GetBuffer())) continue;
    if (m_criteres.clientsActifs) {
      const uint8_t* r = BonsRecord(m_bons);
      if (m_clients.GetEqual(0, r + CBonAchats::kCodeClient, CBonAchats::kTailleCodeClient) >= 0) {
        m_clients.SetFiltre(&m_criteres.client);
        m_clients.SetCondition(m_conditionClient.get());
        if (!m_clients.IsInFilter()) continue;
      }
    }
    positions.push_back(position);
  }
  m_bons.SetFilter(nullptr, 0);
  return positions;
}

bool SPrintBonsAchat::ContientImprimes(const std::vector<long>& positions) {
  for (long position : positions)
    if (m_bons.RePos(position) >= 0 && BonsRecord(m_bons)[kBonImprime]) return true;
  return false;
}

// --- COptionBA ----------------------------------------------------------------------------

COptionBA::COptionBA(QWidget* parent)
    : COptionPeriode(IDD, ToQString(Chaine("Général")),
                     hasSelection | hasFixedSort | hasFilter | hasModel, parent) {
  auto* form = new QFormLayout;
  auto* choix = new QHBoxLayout;
  m_bonAchat = new QRadioButton(ToQString(Chaine("&Bon d'achat")), this);
  m_bonAchat->setObjectName(BonsCtl(IDC_BON_ACHAT));
  m_cheque = new QRadioButton(ToQString(Chaine("&Chèque cadeau")), this);
  m_cheque->setObjectName(BonsCtl(IDC_CHEQUE_CADEAU));
  choix->addWidget(m_bonAchat);
  choix->addWidget(m_cheque);
  form->addRow(ToQString(Chaine("&Choix : ")), choix);
  m_etat = new QComboBox(this);
  m_etat->setObjectName(BonsCtl(IDC_ETAT));
  form->addRow(ToQString(Chaine("&État : ")), m_etat);
  auto* numeros = new QHBoxLayout;
  m_numeroDe = new QLineEdit(this);
  m_numeroDe->setObjectName(BonsCtl(IDC_NUMERO_DE));
  m_numeroA = new QLineEdit(this);
  m_numeroA->setObjectName(BonsCtl(IDC_NUMERO_A));
  for (QLineEdit* e : {m_numeroDe, m_numeroA}) {
    e->setValidator(new QIntValidator(0, 2147483647, e));
    e->setText(QStringLiteral("0"));
    numeros->addWidget(e);
  }
  form->addRow(ToQString(Chaine("Numéros : ")), numeros);
  GetLayout()->insertLayout(1, form);
  connect(m_bonAchat, &QRadioButton::clicked, this, [this] { ChoisirType(CBonAchats::kBonAchat); });
  connect(m_cheque, &QRadioButton::clicked, this, [this] { ChoisirType(CBonAchats::kChequeCadeau); });
  connect(m_etat, &QComboBox::currentIndexChanged, this, [this] {
    if (m_provider && m_etat->currentIndex() >= 0) m_provider->m_criteres.etat = m_etat->currentData().toInt();
  });
  for (QLineEdit* e : {m_numeroDe, m_numeroA}) connect(e, &QLineEdit::editingFinished, this, [this] { LireNumeros(); });
}

void COptionBA::LireNumeros() {
  if (!m_provider) return;
  m_provider->m_criteres.numeroDe = m_numeroDe->text().toUInt();
  m_provider->m_criteres.numeroA = m_numeroA->text().toUInt();
}

void COptionBA::OnInitDialog() {
  COptionPeriode::OnInitDialog();
  if (m_provider) {
    m_numeroDe->setText(QString::number(m_provider->m_criteres.numeroDe));
    m_numeroA->setText(QString::number(m_provider->m_criteres.numeroA));
  }
  const bool cheques = m_provider && m_provider->m_criteres.type == CBonAchats::kChequeCadeau;
  (cheques ? m_cheque : m_bonAchat)->setChecked(true);
  CBonAchats::RemplirComboEtats(m_etat, !cheques);
}

void COptionBA::SetPeriode(EDate* start, EDate* end, const Chaine& key, bool offerInventory) {
  COptionPeriode::SetPeriode(start, end, key, offerInventory);
  if (!m_provider) return;
  if (!key.IsEmpty() && m_provider->m_criteres.type == kTypeBonsNonChoisi)
    m_provider->m_criteres.type =
        ReportKey(key)[kBonsValeurType].GetBool(true) ? CBonAchats::kBonAchat : CBonAchats::kChequeCadeau;
  if (m_provider->m_criteres.type == kTypeBonsNonChoisi) m_provider->m_criteres.type = CBonAchats::kBonAchat;
  ChoisirType(m_provider->m_criteres.type);
}

void COptionBA::ChoisirType(uint8_t type) {
  const bool cheques = type == CBonAchats::kChequeCadeau;
  (cheques ? m_cheque : m_bonAchat)->setChecked(true);
  if (m_provider) {
    m_provider->m_criteres.type = type;
    m_provider->SetModelFamily(cheques ? kFamilleChequesCadeau : kFamilleBonsAchat);
    m_provider->m_criteres.etat = -1;
  }
  CBonAchats::RemplirComboEtats(m_etat, !cheques);
  RefreshCombos();
  if (auto* dialog = dynamic_cast<CPrintBonsAchat*>(GetDialog())) dialog->MontrerPageClients(!cheques);
}

void COptionBA::RefreshCombos() {
  if (!m_provider || !IsInitialised()) return;
  FillModelCombo();
}

int COptionBA::OnApplyPrintOptions() {
  LireNumeros();
  const int result = COptionPeriode::OnApplyPrintOptions();
  const Chaine key = CPrintDlg::CaptionOf(GetDialog());
  if (m_provider && !key.IsEmpty() && IsReportSavingEnabled())
    ReportKey(key)[kBonsValeurType].Set(m_provider->m_criteres.type == CBonAchats::kBonAchat ? 1u : 0u);
  return result;
}

void COptionBA::InitSortKeys() { SetUsableKeys({0, 1}); }

void COptionBA::OnPrintSelection() {
  COptionPeriode::OnPrintSelection();
  const bool selection = m_selection && m_selection->isChecked();
  QWidget* const controles[] = {m_period, m_startEdit, m_endEdit, m_numeroDe, m_numeroA, m_etat,
                                m_bonAchat, m_cheque, m_filter};
  for (QWidget* w : controles)
    if (w) w->setEnabled(!selection);
  // The gift cheques never show the customer page.
  if (!selection && m_provider && m_provider->m_criteres.type == CBonAchats::kChequeCadeau)
    if (auto* dialog = dynamic_cast<CPrintBonsAchat*>(GetDialog())) dialog->MontrerPageClients(false);
}

// --- CPrintBonsAchat ----------------------------------------------------------------------

CPrintBonsAchat::CPrintBonsAchat(SPrintBonsAchat* provider, QWidget* parent)
    : CPrintDlg(CBonAchats::kTableId, provider, 0, parent),
      m_provider(provider),
      m_general(new COptionBA),
      m_clients(new COptionClient) {
  m_general->SetProvider(provider);
  AddOptionPage(m_general);
  AddOptionPage(m_clients);
  SetReportName(FromQString(LoadText(kStringTitre)));
  setWindowTitle(ToQString(GetReportName()));
}

bool CPrintBonsAchat::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  setWindowTitle(ToQString(GetReportName()));
  SetAdvancedExportEnabled(false);
  m_general->SetPeriode(&m_provider->m_debut, &m_provider->m_fin, GetWindowKey());
  return true;
}

void CPrintBonsAchat::MontrerPageClients(bool shown) { ShowPageInSheet(m_clients, shown); }

bool CPrintBonsAchat::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  if (!CheckSavedCriteria(*this)) return false;
  SPrintBonsAchat& p = *m_provider;
  BonsAchatCriteres& c = p.m_criteres;
  c.dates[2] = p.m_debut.GetSDate();
  c.dates[3] = p.m_fin.GetSDate();
  const bool clients = m_clients->IsShown() && c.type == CBonAchats::kBonAchat;
  c.clientsActifs = clients;
  if (clients) {
    c.client = m_clients->GetFilter();
    p.m_conditionClient = m_clients->GetCondition();
  }
  sKeyRange& range = p.KeyRange();
  range = sKeyRange();
  range.key = GetSortKeyNumber() == 1 ? 1 : 0;
  p.m_bounded = 0;
  if (range.key == 0 && c.numeroA != 0) {
    range.low[0] = range.high[0] = c.type;
    RecordPut<uint32_t>(range.low, 1, c.numeroDe);
    RecordPut<uint32_t>(range.high, 1, c.numeroA);
    range.lowLength = range.highLength = CBonAchats::kTailleCle;
    p.m_bounded = 1;
  } else if (range.key == 1 && clients && c.client.codeA[0]) {
    const int width = CBonAchats::kTailleCodeClient;
    PutBound(range.low, width, Chaine(c.client.codeDe), false);
    PutBound(range.high, width, Chaine(c.client.codeA), true);
    range.lowLength = range.highLength = width;
    p.m_bounded = 1;
  }
  p.SetCondition(m_general->GetCondition());
  return true;
}

// --- The run ------------------------------------------------------------------------------

int PrintBonsAchatCallback(SReport* handle) {
  auto* p = static_cast<SPrintBonsAchat*>(handle->pProvider);
  TReportTralon report(handle);
  CPrintBonAchats& bons = p->Bons();
  p->AddOptionsRubric(nullptr, 0);
  p->AddTableRubric(bons);
  std::vector<long> joues;
  Chaine numeros;
  bool reimpression = false;
  for (long position : p->m_aJouer) {
    if (bons.RePos(position) < 0) continue;
    if (!report.StartAndPlay(0)) return 1;
    const uint8_t* r = BonsRecord(bons);
    reimpression = reimpression || r[kBonImprime];
    joues.push_back(position);
    Chaine n;
    n.Format("%s%c%u", numeros.IsEmpty() ? "" : ", ", r[CBonAchats::kTypeBon] == CBonAchats::kChequeCadeau ? 'C' : 'B',
             RecordGet<uint32_t>(r, CBonAchats::kNumBon));
    numeros += n;
  }
  if (!report.IsStarted() && !report.Start()) return 1;
  if (!report.End()) return 1;
  if (joues.empty()) return 0;
  // Only a print on paper that the engine accepted marks them printed.
  if (p->m_outputCommand == ID_REPORT_PRINT) BonsMarquerImprimes(bons, joues);
  Chaine texte;
  texte.Format("Bons imprimés (%s%s) : %s", BonsSortie(p->m_outputCommand),
               reimpression ? ", réimpression" : ", première impression", numeros.GetString());
  AddEventToLog(Chaine(kBonsEvenement), texte, Chaine(), false);
  return 0;
}

bool PrintBonsAchat(const std::vector<int32_t>* selection, uint8_t type, QWidget* parent,
                    const std::function<int(CPrintBonsAchat&)>& dialogue) {
  if (!ListRightGranted(kCommandPrintBonsAchat, parent)) return false;
  auto provider = std::make_unique<SPrintBonsAchat>();
  provider->m_criteres.type = type;
  if (type == kTypeBonsNonChoisi && selection && !selection->empty()) {
    CBonAchats lecture;
    int premier = -1;
    for (int32_t position : *selection) {
      if (lecture.RePos(position) < 0) continue;
      const int t = BonsRecord(lecture)[CBonAchats::kTypeBon];
      if (premier < 0) premier = t;
      if (t != premier) {
        BonsMessage(parent, kBonsMsgTypesMelanges);
        return false;
      }
    }
    if (premier > 0) provider->m_criteres.type = static_cast<uint8_t>(premier);
  }
  if (selection) provider->Selection() = *selection;
  int command = 0;
  std::unique_ptr<EIxIndex> index;
  {
    CPrintBonsAchat dialog(provider.get(), parent);
    if (dialogue) {
      command = dialogue(dialog);
    } else {
      dialog.exec();
      command = dialog.GetOutputCommand();
    }
  }
  const Chaine titre = FromQString(LoadText(provider->m_criteres.type == CBonAchats::kChequeCadeau
                                                ? kBonsTitreListeCheques
                                                : kBonsTitreListeBons));
  provider->SetDocumentTitle(titre);
  if (!PrepareTempOutput(*provider, command, titre)) return false;
  provider->m_aJouer = provider->Rassembler();
  if (command != ID_REPORT_PREVIEW && !EWistral::HasRight(kRightReimprimerBons) &&
      provider->ContientImprimes(provider->m_aJouer)) {
    BonsMessage(parent, kBonsMsgReimpression);
    return false;
  }
  provider.release()->RunReport(nullptr, PrintBonsAchatCallback, titre);
  return true;
}

bool PrintBonsGeneres(const std::vector<int32_t>& bons, int mode, QWidget* parent,
                      const std::function<int(CPrintBonsAchat&)>& dialogue) {
  if (bons.empty()) return false;
  return PrintBonsAchat(&bons, static_cast<uint8_t>(mode == 2 ? CBonAchats::kChequeCadeau : CBonAchats::kBonAchat),
                        parent, dialogue);
}

bool PrintBonsAchatDirect(const std::vector<int32_t>& generes, const char* prefixe, int32_t numero,
                          const Chaine& modele) {
  auto provider = std::make_unique<SPrintBonsAchat>();
  provider->m_criteres.type = CBonAchats::kBonAchat;
  provider->m_printSelection = 1;
  CBonAchats lecture;
  char ticket[kBonsTaillePrefixe + 1] = {};
  std::strncpy(ticket, prefixe ? prefixe : "", kBonsTaillePrefixe);
  for (int32_t position : generes) {
    if (lecture.RePos(position) < 0) continue;
    const uint8_t* r = BonsRecord(lecture);
    char vente[kBonsTaillePrefixe + 1] = {};
    std::memcpy(vente, r + CBonAchats::kVentePrefixe, kBonsTaillePrefixe);
    if (r[CBonAchats::kTypeBon] != CBonAchats::kBonAchat || r[kBonImprime] ||
        RecordGet<int32_t>(r, CBonAchats::kVenteNumero) != numero || std::strcmp(vente, ticket) != 0)
      continue;
    provider->m_aJouer.push_back(position);
  }
  if (provider->m_aJouer.empty()) return false;
  provider->Selection().assign(provider->m_aJouer.begin(), provider->m_aJouer.end());
  ObjLib* bibliotheque = GetModelLibrary();
  std::unique_ptr<std::vector<Chaine>> modeles = bibliotheque ? bibliotheque->GetListeModele(kFamilleBonsAchat) : nullptr;
  if (!modeles || modeles->empty()) return false;
  Chaine nom = modele.IsEmpty() ? Chaine(kBonsModeleDirect) : modele;
  if (std::find(modeles->begin(), modeles->end(), nom) == modeles->end()) nom = modeles->front();
  provider->SetModelName(nom);
  provider->SetModelPath(bibliotheque->GetPath(kFamilleBonsAchat, nom));
  const Chaine titre = FromQString(LoadText(CPrintBonsAchat::kStringTitre));
  provider->SetDocumentTitle(titre);
  ReadReportDate(titre, "Date Début", provider->m_debut);
  ReadReportDate(titre, "Date Fin", provider->m_fin);
  provider->m_outputCommand = ID_REPORT_PRINT;
  provider.release()->RunReport(nullptr, PrintBonsAchatCallback, titre);
  return true;
}
