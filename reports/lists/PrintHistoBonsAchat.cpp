#include "reports/lists/PrintHistoBonsAchat.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "dict/HistoArticles.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/plandor/Plandor.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionCaisses.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"

namespace {

namespace HistBAOpt = dict::HistoArticles;

constexpr int kHistBATaillePrefixe = dict::BonAchats::ReglPrefixe.width;
// The payments' key 0 down to the payment: origin, document type, the
// ticket's prefix and number, the payment's number and order value.
constexpr int kHistBATailleClePaiement = 2 + CBonAchats::kTailleRegl;
static_assert(kHistBATailleClePaiement == 22);
static_assert(CBonAchats::kTailleRegl == 20 && CBonAchats::kReglNumero == CBonAchats::kReglPrefixe + 4 &&
              CBonAchats::kReglNumPaiement == CBonAchats::kReglNumero + 4 &&
              CBonAchats::kReglPosition == CBonAchats::kReglNumPaiement + 4);
constexpr uint8_t kHistBATicket = 24;

QString HistBACtl(int id) { return QStringLiteral("ctl%1").arg(id); }

// A prefix of a voucher or a document as text, up to its terminator.
Chaine HistBAPrefixe(const uint8_t* r, int offset) {
  return Chaine(reinterpret_cast<const char*>(r + offset), kHistBATaillePrefixe, true);
}

bool HistBADansPeriode(const sDate& date, const EDate& debut, const EDate& fin) {
  return !(date < debut.GetSDate()) && !(fin.GetSDate() < date);
}

// Reads the ticket (prefix at `offset`, number at `numero` of the
// voucher) into `pieces`; whether it was found.
bool HistBALireTicket(CPiece& pieces, const uint8_t* bon, int offset, int numero) {
  uint8_t cle[CPiece::kTailleIdentite] = {kHistBATicket};
  const Chaine prefixe = HistBAPrefixe(bon, offset);
  std::memcpy(cle + CPiece::kPrefixePiece, prefixe.GetString(),
              std::min<size_t>(prefixe.GetLength(), CPiece::kNumeroPiece - CPiece::kPrefixePiece - 1));
  std::memcpy(cle + CPiece::kNumeroPiece, bon + numero, sizeof(int32_t));
  return pieces.GetEqual(0, cle, CPiece::kTailleIdentite) >= 0;
}

// The payment the voucher was used for, into `paiements`: the first of
// its 22-byte prefix on key 0.
bool HistBALirePaiement(CPaiement& paiements, const uint8_t* bon) {
  uint8_t cle[kHistBATailleClePaiement] = {CPaiement::origineCaisse, kHistBATicket};
  std::memcpy(cle + 2, bon + CBonAchats::kReglPrefixe, CBonAchats::kTailleRegl);
  paiements.SetKeyRange(0, cle, kHistBATailleClePaiement, cle, kHistBATailleClePaiement);
  const bool trouve = paiements.GetFirst(0) >= 0;
  paiements.SetKeyRange(0, nullptr, 0, nullptr, 0);
  return trouve;
}

// Whether the voucher in `bon` is listed; the payment and ticket it is
// played with are then in the tables' buffers.
bool HistBARetenu(const SPrinHistBA& p, const Chaine& caisse, const uint8_t* bon, CPaiement& paiements,
                  CPiece& pieces) {
  const uint8_t type = bon[CBonAchats::kTypeBon];
  const int32_t etat = RecordGet<int32_t>(bon, CBonAchats::kEtatBon);
  switch (p.GetChoix()) {
    case SPrinHistBA::kChoixBonsAchat:
    case SPrinHistBA::kChoixChequesUtilises: {
      const uint8_t attendu =
          p.GetChoix() == SPrinHistBA::kChoixBonsAchat ? CBonAchats::kBonAchat : CBonAchats::kChequeCadeau;
      if (type != attendu || etat != CBonAchats::kRegle) return false;
      if (!caisse.IsEmpty() && HistBAPrefixe(bon, CBonAchats::kReglPrefixe) != caisse) return false;
      if (!HistBALirePaiement(paiements, bon)) return false;
      const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
      if (!HistBADansPeriode(RecordGet<sDate>(r, CPaiement::kDatePaiement), p.m_debut, p.m_fin)) return false;
      // A ticket that cannot be read keeps the voucher, with an empty one.
      if (!HistBALireTicket(pieces, bon, CBonAchats::kReglPrefixe, CBonAchats::kReglNumero)) pieces.InitBuffer();
      return true;
    }
    case SPrinHistBA::kChoixChequesVendus:
      // A cheque sold counts in every state it reached since: one used
      // since its sale stays in the list of the period it was sold in.
      if (type != CBonAchats::kChequeCadeau || etat < CBonAchats::kVendu) return false;
      if (!caisse.IsEmpty() && HistBAPrefixe(bon, CBonAchats::kVentePrefixe) != caisse) return false;
      if (!HistBALireTicket(pieces, bon, CBonAchats::kVentePrefixe, CBonAchats::kVenteNumero)) return false;
      paiements.InitBuffer();
      return HistBADansPeriode(RecordGet<sDate>(static_cast<const uint8_t*>(pieces.GetBuffer()), CPiece::kDatePiece),
                               p.m_debut, p.m_fin);
  }
  return false;
}

}  // namespace

// --- SPrinHistBA --------------------------------------------------------------------------

SPrinHistBA::SPrinHistBA() {
  m_tableId = CBonAchats::kTableId;
  SetModelFamily(kFamilleHistoBonsAchat);
}

SPrinHistBA::Choix SPrinHistBA::GetChoix() const {
  if (m_chequesVendus) return kChoixChequesVendus;
  if (m_chequesUtilises) return kChoixChequesUtilises;
  return kChoixBonsAchat;
}

void SPrinHistBA::SetChoix(Choix choix) {
  m_bonsAchat = choix == kChoixBonsAchat;
  m_chequesVendus = choix == kChoixChequesVendus;
  m_chequesUtilises = choix == kChoixChequesUtilises;
}

void SPrinHistBA::SetCodeCaisse(const Chaine& code) {
  std::memset(m_codeCaisse, 0, sizeof m_codeCaisse);
  std::strncpy(m_codeCaisse, code.GetString(), sizeof m_codeCaisse - 1);
}

std::vector<long> SPrinHistBA::Rassembler() {
  std::vector<long> positions;
  CPaiement paiements;
  CPiece pieces;
  const Chaine caisse = GetCodeCaisse();
  ApplyRangeTo(m_bons);
  for (long position = m_bons.GetFirst(); position >= 0; position = m_bons.GetNext())
    if (HistBARetenu(*this, caisse, static_cast<const uint8_t*>(m_bons.GetBuffer()), paiements, pieces))
      positions.push_back(position);
  return positions;
}

// --- COptionHistBA ------------------------------------------------------------------------

COptionHistBA::COptionHistBA(QWidget* parent)
    : COptionPeriode(IDD, ToQString(Chaine("Général")), hasFixedSort | hasAscending | hasModel, parent) {
  auto* groupe = new QGroupBox(ToQString(Chaine("Choix des articles à imprimer : ")), this);
  auto* colonne = new QVBoxLayout(groupe);
  const struct {
    SPrinHistBA::Choix choix;
    int id;
    const char* texte;
  } boutons[] = {{SPrinHistBA::kChoixBonsAchat, IDC_BONS_ACHAT, "Bons d'achat"},
                 {SPrinHistBA::kChoixChequesVendus, IDC_CHEQUES_VENDUS, "Chèques cadeaux vendus"},
                 {SPrinHistBA::kChoixChequesUtilises, IDC_CHEQUES_UTILISES, "Chèques cadeaux utilisés"}};
  for (const auto& b : boutons) {
    auto* bouton = new QRadioButton(ToQString(Chaine(b.texte)), groupe);
    bouton->setObjectName(HistBACtl(b.id));
    colonne->addWidget(bouton);
    m_boutons[b.choix] = bouton;
    connect(bouton, &QRadioButton::clicked, this, [this, choix = b.choix] { Choisir(choix); });
  }
  GetLayout()->insertWidget(1, groupe);
}

void COptionHistBA::OnInitDialog() {
  // Each showing of the page comes here: the choice is set the first time.
  const bool premiere = !IsInitialised();
  COptionPeriode::OnInitDialog();
  if (!premiere) return;
  // Every opening starts on the purchase vouchers.
  m_choix = SPrinHistBA::kChoixBonsAchat;
  m_boutons[m_choix]->setChecked(true);
}

void COptionHistBA::InitSortKeys() { SetUsableKeys({0, 1}); }

void COptionHistBA::Choisir(SPrinHistBA::Choix choix) {
  const bool bonsAvant = m_choix == SPrinHistBA::kChoixBonsAchat;
  const bool bons = choix == SPrinHistBA::kChoixBonsAchat;
  m_choix = choix;
  m_boutons[choix]->setChecked(true);
  if (!m_provider || bons == bonsAvant) return;
  m_provider->SetModelFamily(bons ? kFamilleHistoBonsAchat : kFamilleHistoChequesCadeaux);
  if (IsInitialised()) FillModelCombo();
}

// --- CPrintHistoBA ------------------------------------------------------------------------

CPrintHistoBA::CPrintHistoBA(SPrinHistBA* provider, QWidget* parent)
    : CPrintDlg(CBonAchats::kTableId, provider, 0, parent),
      m_provider(provider),
      m_general(new COptionHistBA),
      m_caisses(new COptionCaisses) {
  m_general->SetProvider(provider);
  AddOptionPage(m_general);
  AddOptionPage(m_caisses);
  SetReportName(FromQString(LoadText(kStringTitre)));
  setWindowTitle(ToQString(GetReportName()));
}

bool CPrintHistoBA::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  setWindowTitle(ToQString(GetReportName()));
  m_general->SetPeriode(&m_provider->m_debut, &m_provider->m_fin, GetWindowKey());
  SetAdvancedExportEnabled(false);
  return true;
}

bool CPrintHistoBA::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  SPrinHistBA& p = *m_provider;
  p.KeyRange() = sKeyRange();
  p.KeyRange().key = GetSortKeyNumber() == 1 ? 1 : 0;
  p.m_bounded = 0;
  p.SetChoix(m_general->GetChoix());
  Chaine code;
  p.m_idCaisse = m_caisses->LireCaisseChoisie(code, p.m_nomCaisse) ? m_caisses->GetCaisse() : 0;
  p.SetCodeCaisse(code);
  return true;
}

// --- The run ------------------------------------------------------------------------------

int PrintHistoBonsAchatCallback(SReport* handle) {
  auto* p = static_cast<SPrinHistBA*>(handle->pProvider);
  TReportTralon report(handle);
  CPaiement paiements;
  CPiece pieces;
  CIDCaisse caisses;
  const Chaine caisse = p->GetCodeCaisse();
  // The till of the register chosen; none with all registers.
  const uint16_t id = p->m_idCaisse;
  if (caisse.IsEmpty() || id == 0 || caisses.GetEqual(0, &id, sizeof id) < 0) caisses.InitBuffer();
  CBonAchats& bons = p->Bons();
  p->AddInfosRubrics();
  p->AddTableRubric(bons);
  p->AddTableRubric(paiements);
  p->AddTableRubric(pieces);
  p->AddTableRubric(caisses);
  // The options under the article history's structure: the period and
  // the register's name, the rest cleared.
  std::vector<uint8_t> options(HistBAOpt::kSize, 0);
  RecordPut<EDate>(options.data(), HistBAOpt::DateDebut.offset, p->m_debut);
  RecordPut<EDate>(options.data(), HistBAOpt::DateFin.offset, p->m_fin);
  const Chaine nom = caisse.IsEmpty() ? Chaine() : p->m_nomCaisse;
  std::strncpy(reinterpret_cast<char*>(options.data() + HistBAOpt::NomCaisse.offset), nom.GetString(),
               HistBAOpt::NomCaisse.width - 1);
  AddRubricToReport("HistoArticles", options.data(), p->GetEngineParams());
  int resultat = 0;
  bool joue = false;
  p->ApplyRangeTo(bons);
  for (long position = bons.GetFirst(); position >= 0; position = bons.GetNext()) {
    if (!HistBARetenu(*p, caisse, static_cast<const uint8_t*>(bons.GetBuffer()), paiements, pieces)) continue;
    if (!report.StartAndPlay(0)) {
      resultat = 1;
      break;
    }
    joue = true;
  }
  if (resultat == 0 && joue && !report.StartAndPlay(1)) resultat = 1;
  if (resultat == 0 && (!report.EnsureStarted() || !report.End())) resultat = 1;
  RemoveRubricFromReport("HistoArticles", p->GetEngineParams());
  return resultat;
}

bool PrintHistoBonsAchat(QWidget* parent, const std::function<int(CPrintHistoBA&)>& dialogue) {
  auto provider = std::make_unique<SPrinHistBA>();
  provider->SetChoix(SPrinHistBA::kChoixBonsAchat);
  const Chaine document = FromQString(LoadText(CPrintHistoBA::kStringDocument));
  provider->SetDocumentTitle(document);
  int command = 0;
  {
    CPrintHistoBA dialog(provider.get(), parent);
    if (dialogue) {
      command = dialogue(dialog);
    } else {
      dialog.exec();
      command = dialog.GetOutputCommand();
    }
  }
  // The PDF in the private temporary folder, named after the document's
  // title (its "/" never makes a folder).
  if (!PrepareTempOutput(*provider, command, document)) return false;
  const Chaine titre = provider->GetModelFamily();
  provider.release()->RunReport(nullptr, PrintHistoBonsAchatCallback, titre);
  return true;
}
