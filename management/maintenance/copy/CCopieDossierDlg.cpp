#include "management/maintenance/copy/CCopieDossierDlg.h"

#include <QStyle>
#include <cfloat>
#include <climits>
#include <cstring>
#include <string>

#include "base/EResources.h"
#include "base/Path.h"
#include "business/company/CEDEB.h"
#include "business/parties/CBonAchats.h"
#include "data/EAppServices.h"
#include "dict/Avoirs.h"
#include "dict/BonAchats.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CLigDesc.h"
#include "business/documents/CPaiement.h"
#include "dict/EchLink.h"
#include "dict/Paiement.h"
#include "business/parties/CHistAction.h"
#include "dict/HistAction.h"
#include "dict/LDEB.h"
#include "business/documents/TypePiece.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EKeyCodec.h"
#include "framework/orvasse/EReOrgLauncher.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "ui/controls/EStepCtrl.h"

namespace {

enum : unsigned {
  kCopiePieceRefusee = 64706,  // "La pièce %s n'a pas pu être copiée."
  kCopieDEBDu = 64702,        // "D.E.B. du : %s"
  kCopieRelationDu = 5399,    // "Relation Client° %s du %s"
  kCopieDEBRefusee = 5995,    // "La D.E.B. du %s n'a pas pu être copiée."
  kCopieActionRefusee = 5996, // "L'action %s du %s n'a pas pu être copiée."
  kCopiePaiement = 4987,      // "Paiement : %s %s"
  kCopiePaiementRefuse = 5997,  // "Le paiement %s %s n'a pas pu être copié."
};

// Whether the record in `table` still belongs to the `n` bytes at `cle`
// (the walk of one document's lines, texts or due dates).
bool CopieMemeCle(const EDataTable& table, const void* cle, int n) {
  return std::memcmp(table.GetBuffer(), cle, static_cast<size_t>(n)) == 0;
}

EDate CopieDate(const void* record, int offset) {
  EDate date;
  std::memcpy(&date, static_cast<const uint8_t*>(record) + offset, sizeof date);
  return date;
}

// Two payments alike for the copy: the same amount, document, payment
// mode and date.
bool CopiePaiementPareil(const uint8_t* e, const uint8_t* r) {
  namespace P = dict::Paiement;
  const auto memes = [e, r](const DFieldLayout& f) {
    return std::memcmp(e + f.offset, r + f.offset, static_cast<size_t>(f.width)) == 0;
  };
  const auto textes = [e, r](const DFieldLayout& f) {
    return std::strncmp(reinterpret_cast<const char*>(e + f.offset), reinterpret_cast<const char*>(r + f.offset),
                        static_cast<size_t>(f.width)) == 0;
  };
  return memes(P::Montant) && memes(P::NumeroPiece) && textes(P::PrefixePiece) && textes(P::CodeModeRegl) &&
         memes(P::DatePaiement);
}

// Whether the payment in `table` is of the kind and party of `tiers3`.
bool CopieMemeCle3(const EDataTable& table, const uint8_t* tiers3) {
  namespace P = dict::Paiement;
  const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
  return r[P::Origine.offset] == tiers3[0] && std::memcmp(r + P::CodeTiers.offset, tiers3 + 1, P::CodeTiers.width) == 0;
}

}  // namespace

CCopieDossierDlg::CCopieDossierDlg(CopieDossierOptions& options, const DDicoHandler& source)
    : CProgressDlg(IDD, true), m_options(options), m_dicoSource(source) {
  setWindowTitle(ToQString(Chaine("Copie des données en cours...")));
}

CCopieDossierDlg::~CCopieDossierDlg() = default;

void CCopieDossierDlg::BuildTemplate() {
  setFixedSize(DialogPx(236), DialogPx(230));
  AddStyleIcon(25973, 8, 8, QStyle::SP_DriveHDIcon);
  m_etapes = new EStepCtrl(this);
  m_etapes->setObjectName(QStringLiteral("ctl%1").arg(ctlEtapes));
  m_etapes->setGeometry(DialogPx(40), DialogPx(8), DialogPx(188), DialogPx(176));
  AddText(ctlStatus, 40, 190, 188, 10);
  AddProgressBar(40, 206, 188, 10);
}

void CCopieDossierDlg::AfficherProgression(bool afficher) { ShowProgress(afficher, 100); }

DRubricTable* CCopieDossierDlg::GetRubriqueSource(const DRubricTable* cible) const {
  if (!cible) return nullptr;
  DDicoBase* item = m_dicoSource.GetItem(cible->GetAccelerator());
  return item && item->GetKind() == DDicoBase::kindTable ? static_cast<DRubricTable*>(item) : nullptr;
}

Chaine CCopieDossierDlg::GetCheminSource(const char* fichier) const {
  return fichier ? CombinePath(m_options.m_strDossierSource, Chaine(fichier)) : m_options.m_strDossierSource;
}

std::unique_ptr<EDataTable> CCopieDossierDlg::OuvrirSource(uint32_t id) const {
  ESchema* schema = ESchema::GetCurrent();
  DDicoBase* item = schema && schema->GetDico() ? schema->GetDico()->GetItem(id) : nullptr;
  if (!item || item->GetKind() != DDicoBase::kindTable) return nullptr;
  DRubricTable* rubrique = GetRubriqueSource(static_cast<DRubricTable*>(item));
  if (!rubrique) return nullptr;
  auto table = std::make_unique<EDataTable>();
  if (!table->OpenReadOnly(rubrique, GetCheminSource(ESchema::kDatabaseFile))) return nullptr;
  return table;
}

bool CCopieDossierDlg::OuvrirSourcesPieces() {
  m_pSrcPieces = OuvrirSource(CPiece::kTableId);
  m_pSrcTextes = OuvrirSource(CPieceTxt::kTableId);
  m_pSrcEcheances = OuvrirSource(CGEcheance::kTableId);
  m_pSrcLignes = OuvrirSource(dict::Ligne::kTableId);
  m_pSrcLignesComp = OuvrirSource(dict::LigneComp::kTableId);
  m_pSrcLigDesc = OuvrirSource(CLigDesc::kTableId);
  return m_pSrcPieces && m_pSrcTextes && m_pSrcEcheances && m_pSrcLignes && m_pSrcLignesComp && m_pSrcLigDesc;
}

void CCopieDossierDlg::CopierEnregistrement(EDataTable& source, EDataTable& cible) {
  cible.InitBuffer();
  const DRubricTable* de = source.GetRubric();
  const DRubricTable* vers = cible.GetRubric();
  EReOrgLauncher::CopyById(*de, source.GetBuffer(), de->GetRecordSize(), *vers, cible.GetBuffer(),
                           vers->GetRecordSize());
  // The variable-length values go by value: the holders copied with the
  // record belong to the source table.
  for (int i = 0; i < vers->GetChildCount(); ++i) {
    const DDicoBase* item = vers->GetChild(i);
    if (item->GetKind() < 12 || item->GetKind() > 21 || !static_cast<const DVariable*>(item)->IsBlob()) continue;
    const DVariable* la = de->FindVariable(item->GetAccelerator());
    std::string valeur;
    if (!la || !la->IsBlob() || !source.GetBlobValue(item->GetAccelerator(), valeur)) valeur.clear();
    cible.SetBlobValue(item->GetAccelerator(), valeur.data(), valeur.size());
  }
}

bool CCopieDossierDlg::CopierPiecesType(uint8_t type) {
  const CopieDossierOptions& o = m_options;
  switch (type) {
    case TypePiece::kInventaire:
    case TypePiece::kEntreeStock:
    case TypePiece::kSortieStock:
    case TypePiece::kOrdreFabrication:
    case TypePiece::kTransfertDepots:
      return CopierPieces(type, o.m_dateDebutStock, o.m_dateFinStock);
    case TypePiece::kCommandeFournisseur:
    case TypePiece::kBonReception:
    case TypePiece::kFactureFournisseur:
      return CopierPieces(type, o.m_dateDebutAchats, o.m_dateFinAchats);
    default:
      return CopierPieces(type, o.m_dateDebutVentes, o.m_dateFinVentes);
  }
}

bool CCopieDossierDlg::CopierPieces(uint8_t type, const EDate& debut, const EDate& fin) {
  m_erreur.Empty();
  if (!m_pSrcPieces && !OuvrirSourcesPieces()) return true;
  if (!m_pSrcPieces || !m_pSrcLignes || !m_pSrcTextes || !m_pSrcEcheances || !m_pSrcLignesComp || !m_pSrcLigDesc)
    return true;
  EDataTable& source = *m_pSrcPieces;
  uint8_t depart[5] = {type};
  std::memcpy(depart + 1, &debut, sizeof debut);
  for (long pos = source.GetGreaterEqual(1, depart, sizeof depart); pos >= 0; pos = source.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(source.GetBuffer());
    if (r[CPiece::kTypePiece] != type) break;
    const EDate date = CopieDate(r, CPiece::kDatePiece);
    if (fin < date) break;
    StepIt();
    if (date < debut || m_piece.GetEqual(0, r, CPiece::kTailleIdentite) >= 0) continue;
    if (!CopierPiece(type)) return false;
  }
  return true;
}

bool CCopieDossierDlg::CopierPiece(uint8_t type) {
  // The document and everything that belongs to it, or nothing of it.
  if (!m_piece.StartTransaction()) return false;
  const int32_t bons = m_options[nBonsAchats], avoirs = m_options[nAvoirs];
  CopierEnregistrement(*m_pSrcPieces, m_piece);
  const bool ok = m_piece.Insert() >= 0 && (type != TypePiece::kTicketCaisse || CopierTicket()) && CopierLignes() &&
                  CopierTextes() &&
                  ((type != TypePiece::kFacture && type != TypePiece::kFactureFournisseur) || CopierEcheances(type));
  const Chaine titre = m_piece.GetTitrePiece(false);
  if (!ok || !m_piece.CloseTransaction()) {
    m_piece.AbortTransaction();
    // What a ticket brought went back with it.
    m_options[nBonsAchats] = bons;
    m_options[nAvoirs] = avoirs;
    m_erreur.FormatIdFrom(FindResourceModule("maintenance_copy"), kCopiePieceRefusee, titre);
    return false;
  }
  SetStatusText(titre);
  Compter(type);
  return true;
}

bool CCopieDossierDlg::CopierTicket() {
  const auto* source = static_cast<const uint8_t*>(m_pSrcPieces->GetBuffer());
  // Its time of day, kept by the rewrite as a batch job's writes keep theirs.
  std::memcpy(static_cast<uint8_t*>(m_piece.GetBuffer()) + CPiece::kHeureModif, source + CPiece::kHeureModif,
              dict::Piece::HeureModif.width);
  EAppServices* app = EAppServices::Get();
  const bool recalcul = app && app->IsRecalculEnCours();
  if (app) app->SetRecalculEnCours(true);
  const bool heure = m_piece.Update() >= 0;
  if (app) app->SetRecalculEnCours(recalcul);
  if (!heure) return false;
  if (!m_sourcesTicketOuvertes) {
    m_sourcesTicketOuvertes = true;
    m_pSrcPaiementsTicket = OuvrirSource(CPaiement::kTableId);
    m_pSrcBons = OuvrirSource(CBonAchats::kTableId);
    m_pSrcAvoirs = OuvrirSource(CAvoirs::kTableId);
  }
  // The ticket's prefix and number.
  uint8_t ticket[8];
  std::memcpy(ticket, source + CPiece::kPrefixePiece, sizeof ticket);
  if (m_pSrcPaiementsTicket) {
    EDataTable& paiements = *m_pSrcPaiementsTicket;
    uint8_t cle[CPaiement::kTailleCleDocument] = {CPaiement::origineCaisse, TypePiece::kTicketCaisse};
    std::memcpy(cle + 2, ticket, sizeof ticket);
    CPaiement cible;
    for (long pos = paiements.GetGreaterEqual(0, cle, sizeof cle); pos >= 0; pos = paiements.GetNext()) {
      const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
      if (p[CPaiement::kOrigine] != cle[0] || p[CPaiement::kTypePiece] != cle[1] ||
          std::memcmp(p + CPaiement::kPrefixePiece, ticket, sizeof ticket) != 0)
        break;
      CopierEnregistrement(paiements, cible);
      if (cible.Insert() < 0) return false;
    }
  }
  if (m_pSrcBons) {
    namespace B = dict::BonAchats;
    EDataTable& bons = *m_pSrcBons;
    EDataTable cible(CBonAchats::kTableId, ESchema::GetCurrent());
    const auto tenu = [&cible](const uint8_t* bon) { return cible.GetEqual(0, bon, B::Key0.length) >= 0; };
    // The vouchers the ticket issued.
    for (long pos = bons.GetGreaterEqual(2, ticket, sizeof ticket); pos >= 0; pos = bons.GetNext()) {
      const auto* b = static_cast<const uint8_t*>(bons.GetBuffer());
      if (std::memcmp(b + B::VentePrefixe.offset, ticket, sizeof ticket) != 0) break;
      if (b[B::TypeBon.offset] != 2 || tenu(b)) continue;
      CopierEnregistrement(bons, cible);
      if (cible.Insert() < 0) return false;
      ++m_options[nBonsAchats];
    }
    // The vouchers it took in payment.
    for (long pos = bons.GetGreaterEqual(5, ticket, sizeof ticket); pos >= 0; pos = bons.GetNext()) {
      const auto* b = static_cast<const uint8_t*>(bons.GetBuffer());
      if (std::memcmp(b + B::ReglPrefixe.offset, ticket, sizeof ticket) != 0) break;
      const bool client = b[B::CodeClient.offset] != 0, cadeau = b[B::TypeBon.offset] == 2;
      if (!tenu(b)) {
        if (!client && !cadeau) continue;
        CopierEnregistrement(bons, cible);
        if (cible.Insert() < 0) return false;
        ++m_options[nBonsAchats];
        continue;
      }
      const auto* t = static_cast<const uint8_t*>(cible.GetBuffer());
      int32_t regle = 0;
      std::memcpy(&regle, t + B::ReglNumero.offset, sizeof regle);
      const bool memeClient = std::strncmp(reinterpret_cast<const char*>(t + B::CodeClient.offset),
                                           reinterpret_cast<const char*>(b + B::CodeClient.offset),
                                           B::CodeClient.width) == 0;
      if (t[B::TypeBon.offset] == b[B::TypeBon.offset] && (memeClient || cadeau) && regle == 0 &&
          t[B::ReglPrefixe.offset] == 0) {
        // Still open in the target: it takes the source's settlement.
        const long ici = cible.GetCurrent();
        CopierEnregistrement(bons, cible);
        if (cible.Update(ici) < 0) return false;
      }
    }
  }
  if (m_pSrcAvoirs) {
    namespace A = dict::Avoirs;
    EDataTable& avoirs = *m_pSrcAvoirs;
    EDataTable cible(CAvoirs::kTableId, ESchema::GetCurrent());
    const auto ecrire = [&](bool compter) {
      const auto* a = static_cast<const uint8_t*>(avoirs.GetBuffer());
      const bool tenu = cible.GetEqual(1, a + A::EmisPrefixe.offset, A::Key1.length) >= 0;
      if (!tenu && !compter) return true;
      const long ici = cible.GetCurrent();
      CopierEnregistrement(avoirs, cible);
      if (tenu) return cible.Update(ici) >= 0;
      if (cible.Insert() < 0) return false;
      ++m_options[nAvoirs];
      return true;
    };
    // The credit note the ticket issued, then those it took in payment
    // that the target holds already.
    if (avoirs.GetGreaterEqual(1, ticket, sizeof ticket) >= 0 &&
        std::memcmp(static_cast<const uint8_t*>(avoirs.GetBuffer()) + A::EmisPrefixe.offset, ticket, sizeof ticket) == 0 &&
        !ecrire(true))
      return false;
    for (long pos = avoirs.GetGreaterEqual(2, ticket, sizeof ticket); pos >= 0; pos = avoirs.GetNext()) {
      const auto* a = static_cast<const uint8_t*>(avoirs.GetBuffer());
      if (std::memcmp(a + A::UtilPrefixe.offset, ticket, sizeof ticket) != 0) break;
      if (!ecrire(false)) return false;
    }
  }
  return true;
}

bool CCopieDossierDlg::CopierLignes() {
  EDataTable& source = *m_pSrcLignes;
  uint8_t identite[CPiece::kTailleIdentite];
  std::memcpy(identite, m_pSrcPieces->GetBuffer(), sizeof identite);
  for (long pos = source.GetGreaterEqual(0, identite, sizeof identite);
       pos >= 0 && CopieMemeCle(source, identite, sizeof identite); pos = source.GetNext()) {
    uint8_t cle[CLigne::kTailleCle];
    std::memcpy(cle, source.GetBuffer(), sizeof cle);
    if (m_ligne.GetEqual(0, cle, sizeof cle) >= 0) continue;
    CopierEnregistrement(source, m_ligne);
    auto* l = static_cast<uint8_t*>(m_ligne.GetBuffer());
    int32_t abonnement = 0;
    std::memcpy(&abonnement, l + CLigne::kNumAbonnement, sizeof abonnement);
    if (abonnement != 0) {
      // A subscription the copy did not bring (or beyond what it brought)
      // is named by no number of the open dossier.
      abonnement = m_options[bAbonnements] ? m_options.Correspondance(abonnement) : -1;
      std::memcpy(l + CLigne::kNumAbonnement, &abonnement, sizeof abonnement);
    }
    std::string description;
    if (m_pSrcLigDesc->GetEqual(0, cle, sizeof cle) < 0 ||
        !m_pSrcLigDesc->GetBlobValue(CLigDesc::kVarDescription, description))
      description.clear();
    m_ligne.SetDescription(description);
    if (m_ligne.Insert() < 0) return false;
    EDataTable& composants = *m_pSrcLignesComp;
    for (long c = composants.GetGreaterEqual(0, cle, sizeof cle); c >= 0 && CopieMemeCle(composants, cle, sizeof cle);
         c = composants.GetNext()) {
      CopierEnregistrement(composants, m_ligneComp);
      if (m_ligneComp.Insert() < 0) return false;
    }
  }
  return true;
}

bool CCopieDossierDlg::CopierTextes() {
  EDataTable& source = *m_pSrcTextes;
  const void* identite = m_pSrcPieces->GetBuffer();
  for (long pos = source.GetGreaterEqual(0, identite, CPiece::kTailleIdentite);
       pos >= 0 && CopieMemeCle(source, identite, CPiece::kTailleIdentite); pos = source.GetNext()) {
    if (m_pieceTxt.GetEqual(0, source.GetBuffer(), CPiece::kTailleIdentite) >= 0) continue;
    CopierEnregistrement(source, m_pieceTxt);
    if (m_pieceTxt.Insert() < 0) return false;
  }
  return true;
}

bool CCopieDossierDlg::CopierEcheances(uint8_t type) {
  EDataTable& source = *m_pSrcEcheances;
  const void* identite = m_pSrcPieces->GetBuffer();
  const bool paiements = type == TypePiece::kFacture ? m_options[bPaiementsCli] : m_options[bPaiementsFrn];
  for (long pos = source.GetGreaterEqual(0, identite, CPiece::kTailleIdentite);
       pos >= 0 && CopieMemeCle(source, identite, CPiece::kTailleIdentite); pos = source.GetNext()) {
    CopierEnregistrement(source, m_echeance);
    auto* e = static_cast<uint8_t*>(m_echeance.GetBuffer());
    if (!paiements) {
      // Without their payments the due dates are settled by nothing.
      std::memset(e + CGEcheance::kNumLettrage, 0, sizeof(int32_t));
      std::memset(e + CGEcheance::kMontantRegle, 0, sizeof(double));
      std::memset(e + CGEcheance::kMontantRegleDevise, 0, sizeof(double));
    }
    m_echeance.SetTotalPiece(&m_piece);
    if (m_echeance.Insert() < 0) return false;
  }
  return true;
}

void CCopieDossierDlg::Compter(uint8_t type) {
  static constexpr struct {
    uint8_t type;
    CopieEntier compteur;
  } kCopieCompteurs[] = {{TypePiece::kInventaire, nInventaires},         {TypePiece::kCommandeFournisseur, nCommandesFrn},
                         {TypePiece::kBonReception, nBonsReception},     {TypePiece::kFactureFournisseur, nFacturesFrn},
                         {TypePiece::kEntreeStock, nEntrees},            {TypePiece::kDevis, nDevis},
                         {TypePiece::kCommandeClient, nCommandesCli},          {TypePiece::kBonLivraison, nBonsLivraison},
                         {TypePiece::kFacture, nFacturesCli},            {TypePiece::kTicketCaisse, nTickets},
                         {TypePiece::kSortieStock, nSorties},            {TypePiece::kOrdreFabrication, nOrdresFab},
                         {TypePiece::kTransfertDepots, nTransferts}};
  for (const auto& c : kCopieCompteurs)
    if (c.type == type) ++m_options[c.compteur];
}

bool CCopieDossierDlg::Etape(const char* titre) {
  ShowProgress(false, 100);
  return m_etapes && m_etapes->SetCurrent(Chaine(titre));
}

void CCopieDossierDlg::Terminer(bool montree) {
  if (montree) m_etapes->Step();
  AfficherProgression(true);
}

bool CCopieDossierDlg::CopierDEB() {
  m_erreur.Empty();
  const bool montree = Etape("D.E.B.");
  std::unique_ptr<EDataTable> entetes = OuvrirSource(CEDEB::kTableId);
  std::unique_ptr<EDataTable> lignes = OuvrirSource(CLDEB::kTableId);
  if (!entetes || !lignes) {
    Terminer(montree);
    return true;
  }
  const HRESMODULE module = FindResourceModule("maintenance_copy");
  CEDEB cibleEntetes;
  CLDEB cibleLignes;
  SetRange(0, static_cast<int32_t>(entetes->GetNbTotalDatas(true)));
  const EDate& debut = m_options.m_dateDebutDEB;
  const EDate& fin = m_options.m_dateFinDEB;
  constexpr int kCle = dict::EDEB::Key0.length;
  for (long pos = entetes->GetGreaterEqual(CEDEB::kCleDate, &debut, sizeof debut); pos >= 0; pos = entetes->GetNext()) {
    const EDate date = CopieDate(entetes->GetBuffer(), CEDEB::kDate);
    if (fin < date) break;
    StepIt();
    if (date < debut || cibleEntetes.GetEqual(0, entetes->GetBuffer(), kCle) >= 0) continue;
    const Chaine texteDate = date.DateToString(EDate::formatFull);
    // The declaration with its lines, or nothing of it.
    bool ok = cibleEntetes.StartTransaction();
    for (long l = ok ? lignes->GetGreaterEqual(0, entetes->GetBuffer(), kCle) : -1;
         ok && l >= 0 && CopieMemeCle(*lignes, entetes->GetBuffer(), kCle); l = lignes->GetNext()) {
      CopierEnregistrement(*lignes, cibleLignes);
      ok = cibleLignes.EDataTable::Insert() >= 0;
    }
    Chaine statut;
    statut.FormatIdFrom(module, kCopieDEBDu, texteDate);
    SetStatusText(statut);
    if (ok) {
      CopierEnregistrement(*entetes, cibleEntetes);
      ok = cibleEntetes.EDataTable::Insert() >= 0;
    }
    if (!ok || !cibleEntetes.CloseTransaction()) {
      cibleEntetes.AbortTransaction();
      m_erreur.FormatIdFrom(module, kCopieDEBRefusee, texteDate);
      Terminer(montree);
      return false;
    }
    ++m_options[nDocumentsDEB];
  }
  Terminer(montree);
  return true;
}

bool CCopieDossierDlg::CopierRelationClient() {
  m_erreur.Empty();
  const bool montree = Etape("Relation Client");
  std::unique_ptr<EDataTable> source = OuvrirSource(CHistAction::kTableId);
  if (!source) {
    Terminer(montree);
    return true;
  }
  namespace H = dict::HistAction;
  const HRESMODULE module = FindResourceModule("maintenance_copy");
  CHistAction cible, existantes;
  SetRange(0, static_cast<int32_t>(source->GetNbTotalDatas(true)));
  const EDate& debut = m_options.m_dateDebutRelationClient;
  const EDate& fin = m_options.m_dateFinRelationClient;
  for (long pos = source->GetGreaterEqual(4, &debut, sizeof debut); pos >= 0; pos = source->GetNext()) {
    const auto* r = static_cast<const uint8_t*>(source->GetBuffer());
    const EDate date = CopieDate(r, H::DateAction.offset);
    if (fin < date) break;
    StepIt();
    if (date < debut) continue;
    // Looked for under key 0 as the open dossier stores it: the record in
    // its layout, without the hundredths of its hour, which its insert drops.
    CopierEnregistrement(*source, cible);
    static_cast<uint8_t*>(cible.GetBuffer())[H::HeureAction.offset] = 0;
    std::string cle;
    EKeyCodec::ExtractKey(*cible.GetKeyDesc(0), cible.GetBuffer(), cle);
    if (existantes.GetEqual(0, cle.data(), static_cast<int>(cle.size())) >= 0) continue;
    const Chaine texteDate = date.DateToString(EDate::formatFull), libelle(reinterpret_cast<const char*>(r + H::Libelle.offset));
    Chaine statut;
    statut.FormatIdFrom(module, kCopieRelationDu, libelle, texteDate);
    SetStatusText(statut);
    if (cible.Insert() < 0) {
      m_erreur.FormatIdFrom(module, kCopieActionRefusee, libelle, texteDate);
      Terminer(montree);
      return false;
    }
    ++m_options[nLignesRelationClient];
  }
  Terminer(montree);
  return true;
}

void CCopieDossierDlg::NumeroterPaiement(EDataTable& paiement) {
  namespace P = dict::Paiement;
  auto* r = static_cast<uint8_t*>(paiement.GetBuffer());
  const double fin = DBL_MAX;
  int32_t numero = 1;
  // Key 3: the kind, the party, the number and the position.
  uint8_t cle[P::Key3.length];
  cle[0] = r[P::Origine.offset];
  std::memcpy(cle + 1, r + P::CodeTiers.offset, P::CodeTiers.width);
  const int32_t plusGrand = INT32_MAX;
  std::memcpy(cle + 1 + P::CodeTiers.width, &plusGrand, sizeof plusGrand);
  std::memcpy(cle + 5 + P::CodeTiers.width, &fin, sizeof fin);
  CPaiement dernier;
  if (dernier.GetLessEqual(3, cle, sizeof cle) >= 0) {
    const auto* d = static_cast<const uint8_t*>(dernier.GetBuffer());
    if (d[P::Origine.offset] == cle[0] && std::memcmp(d + P::CodeTiers.offset, cle + 1, P::CodeTiers.width) == 0) {
      std::memcpy(&numero, d + P::NumPaiement.offset, sizeof numero);
      ++numero;
    }
  }
  std::memcpy(r + P::NumPaiement.offset, &numero, sizeof numero);
  std::memcpy(r + P::PosPaiement.offset, &fin, sizeof fin);
}

bool CCopieDossierDlg::CopierPaiements(uint8_t origine) {
  namespace P = dict::Paiement;
  namespace L = dict::EchLink;
  m_erreur.Empty();
  const bool clients = origine == 0;
  const bool montree = Etape(clients ? "Paiements Clients" : "Paiements Fournisseurs");
  std::unique_ptr<EDataTable> source = OuvrirSource(CPaiement::kTableId);
  std::unique_ptr<EDataTable> liens = OuvrirSource(CEchLink::kTableId);
  std::unique_ptr<EDataTable> piecesSource = OuvrirSource(CPiece::kTableId);
  if (!source || !liens || !piecesSource) {
    Terminer(montree);
    return true;
  }
  const CopieDossierOptions& o = m_options;
  const EDate& debut = clients ? o.m_dateDebutPaiementsCli : o.m_dateDebutPaiementsFrn;
  const EDate& fin = clients ? o.m_dateFinPaiementsCli : o.m_dateFinPaiementsFrn;
  const bool pieces = clients ? o[bFacturesCli] || o[bDevis] || o[bCommandesCli] || o[bBonsLivraison]
                              : o[bFacturesFrn] || o[bCommandesFrn] || o[bBonsReception];
  const bool factures = clients ? o[bFacturesCli] != 0 : o[bFacturesFrn] != 0;
  const HRESMODULE module = FindResourceModule("maintenance_copy");
  CPaiement cible, existants;
  CEchLink cibleLiens, liensExistants;
  std::unique_ptr<EDataTable> echeancesSource = OuvrirSource(CGEcheance::kTableId);
  CGEcheance echeanceCible;
  CPiece piecesCible;
  SetRange(0, static_cast<int32_t>(source->GetNbTotalDatas(true)));
  const auto sansPiece = [](uint8_t* r) {
    r[P::TypePiece.offset] = 0;
    std::memset(r + P::PrefixePiece.offset, 0, P::PrefixePiece.width);
    std::memset(r + P::NumeroPiece.offset, 0, P::NumeroPiece.width);
  };
  for (long pos = source->GetGreaterEqual(1, &origine, 1); pos >= 0; pos = source->GetNext()) {
    auto* s = static_cast<uint8_t*>(source->GetBuffer());
    if (s[P::Origine.offset] != origine) break;
    StepIt();
    const EDate date = CopieDate(s, P::DatePaiement.offset);
    if (date < debut || fin < date) continue;
    // The documents it could name are not copied: it names none.
    if (!pieces) sansPiece(s);
    CopierEnregistrement(*source, cible);
    bool acompteACopier = false;
    auto* r = static_cast<uint8_t*>(cible.GetBuffer());
    std::string cle;
    EKeyCodec::ExtractKey(*cible.GetKeyDesc(0), r, cle);
    if (existants.GetEqual(0, cle.data(), static_cast<int>(cle.size())) >= 0) {
      if (CopiePaiementPareil(static_cast<const uint8_t*>(existants.GetBuffer()), r)) continue;
      // Its place is taken by another payment: the party's next number,
      // unless an earlier copy gave it one already.
      bool copie = false;
      uint8_t tiers3[1 + P::CodeTiers.width];
      tiers3[0] = origine;
      std::memcpy(tiers3 + 1, r + P::CodeTiers.offset, P::CodeTiers.width);
      for (long e = existants.GetGreaterEqual(3, tiers3, sizeof tiers3);
           !copie && e >= 0 && CopieMemeCle3(existants, tiers3); e = existants.GetNext())
        copie = CopiePaiementPareil(static_cast<const uint8_t*>(existants.GetBuffer()), r);
      if (copie) continue;
      NumeroterPaiement(cible);
    }
    int32_t lien = 0;
    std::memcpy(&lien, r + P::NumLettrage.offset, sizeof lien);
    // Without the invoices it settles, no link and nothing allocated.
    if (!factures && lien != 0) {
      std::memset(r + P::NumLettrage.offset, 0, sizeof(int32_t));
      std::memset(r + P::AffecteAlready.offset, 0, sizeof(double));
      std::memset(r + P::MontantAffecteDevise.offset, 0, sizeof(double));
      lien = 0;
    }
    // The down-payment invoice it names: copied along when the document the
    // payment belongs to is here, forgotten when the source lacks it.
    if (clients && pieces && r[P::AvecFactureAcompte.offset] != 0) {
      uint8_t acompte[CPiece::kTailleIdentite] = {TypePiece::kFactureAcompte};
      std::memcpy(acompte + 1, r + P::PrefixeAcompte.offset, P::PrefixeAcompte.width);
      std::memcpy(acompte + 1 + P::PrefixeAcompte.width, r + P::NumeroAcompte.offset, P::NumeroAcompte.width);
      if (piecesSource->GetEqual(0, acompte, sizeof acompte) < 0) {
        r[P::AvecFactureAcompte.offset] = 0;
        std::memset(r + P::PrefixeAcompte.offset, 0, P::PrefixeAcompte.width);
        std::memset(r + P::NumeroAcompte.offset, 0, P::NumeroAcompte.width);
      } else {
        acompteACopier = piecesCible.GetEqual(0, acompte, sizeof acompte) < 0 &&
                         piecesCible.GetEqual(0, r + P::TypePiece.offset, CPiece::kTailleIdentite) >= 0;
      }
    }
    const Chaine tiers(reinterpret_cast<const char*>(r + P::CodeTiers.offset));
    double montant = 0;
    std::memcpy(&montant, r + P::Montant.offset, sizeof montant);
    Chaine texteMontant, statut;
    texteMontant.SetDouble(montant, 2);
    texteMontant.TrimLeftChar(' ');
    statut.FormatIdFrom(module, kCopiePaiement, tiers, texteMontant);
    SetStatusText(statut);
    // The payment with its links to the due dates, or nothing of it.
    bool ok = cible.StartTransaction();
    // The links name the payment by its number and position in the source.
    uint8_t sesLiens[24];
    sesLiens[0] = origine;
    std::memcpy(sesLiens + 1, s + P::CodeTiers.offset, P::CodeTiers.width);
    std::memcpy(sesLiens + 12, s + P::NumPaiement.offset, 4);
    std::memcpy(sesLiens + 16, s + P::PosPaiement.offset, 8);
    int32_t numero = 0;
    double position = 0;
    std::memcpy(&numero, r + P::NumPaiement.offset, sizeof numero);
    std::memcpy(&position, r + P::PosPaiement.offset, sizeof position);
    // Its down-payment invoice goes with it; a refused one is not an error.
    if (ok && acompteACopier) {
      CopierEnregistrement(*piecesSource, piecesCible);
      if (piecesCible.StartTransaction()) {
        if (piecesCible.Insert() >= 0)
          piecesCible.CloseTransaction();
        else
          piecesCible.AbortTransaction();
      }
    }
    // The due date it settles, when the target holds it too: rewritten, and
    // only then do its links follow.
    bool echeanceIci = false;
    if (ok && lien != 0 && echeancesSource) {
      uint8_t cleLettrage[CGEcheance::kTailleCleLettrage] = {origine};
      std::memcpy(cleLettrage + 1, s + P::CodeTiers.offset, P::CodeTiers.width);
      std::memcpy(cleLettrage + 1 + P::CodeTiers.width, &lien, sizeof lien);
      if (echeancesSource->GetEqual(CGEcheance::kCleLettrage, cleLettrage, sizeof cleLettrage) >= 0) {
        CopierEnregistrement(*echeancesSource, echeanceCible);
        std::string cleEcheance;
        EKeyCodec::ExtractKey(*echeanceCible.GetKeyDesc(0), echeanceCible.GetBuffer(), cleEcheance);
        if (echeanceCible.GetEqual(0, cleEcheance.data(), static_cast<int>(cleEcheance.size())) >= 0) {
          ok = echeanceCible.Update() >= 0;
          echeanceIci = ok;
        }
      }
    }
    for (long l = ok && echeanceIci ? liens->GetGreaterEqual(0, sesLiens, sizeof sesLiens) : -1;
         ok && l >= 0 && CopieMemeCle(*liens, sesLiens, sizeof sesLiens); l = liens->GetNext()) {
      CopierEnregistrement(*liens, cibleLiens);
      auto* k = static_cast<uint8_t*>(cibleLiens.GetBuffer());
      std::memcpy(k + L::NumPaiement.offset, &numero, sizeof numero);
      std::memcpy(k + L::PosPaiement.offset, &position, sizeof position);
      std::string cleLien;
      EKeyCodec::ExtractKey(*cibleLiens.GetKeyDesc(0), k, cleLien);
      if (liensExistants.GetEqual(0, cleLien.data(), static_cast<int>(cleLien.size())) >= 0) continue;
      ok = cibleLiens.EDataTable::Insert() >= 0;
    }
    ok = ok && cible.Insert() >= 0;
    // Its computed values, and no link left that finds no due date here.
    if (ok && lien != 0) {
      cible.CalcExtensions();
      cible.RechercherEcheance(true);
      if (cible.GetPosLien() < 0) {
        const EDate sansDate;
        std::memcpy(r + P::DateEcheance.offset, &sansDate, sizeof sansDate);
        std::memset(r + P::NumLettrage.offset, 0, sizeof(int32_t));
        std::memset(r + P::AffecteAlready.offset, 0, sizeof(double));
        std::memset(r + P::MontantAffecteDevise.offset, 0, sizeof(double));
        ok = cible.Update() >= 0;
      }
    }
    if (!ok || !cible.CloseTransaction()) {
      cible.AbortTransaction();
      m_erreur.FormatIdFrom(module, kCopiePaiementRefuse, tiers, texteMontant);
      Terminer(montree);
      return false;
    }
    ++m_options[clients ? nPaiementsCli : nPaiementsFrn];
  }
  Terminer(montree);
  return true;
}
