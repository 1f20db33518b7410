// The run's state, its grouping map and the entry builder.
#include "business/accounting/CTransfertComptable.h"

#include <cstring>

#include "base/AppIdentity.h"
#include "base/AsciiChars.h"
#include "base/EResources.h"
#include "business/accounting/TransfertCommun.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CComptaTables.h"
#include "business/company/CDevises.h"
#include "business/company/CDossier.h"
#include "business/company/CIDCaisse.h"
#include "business/company/CPays.h"
#include "business/company/CSociete.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLigne.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CMvtCaisse.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/parties/CAbonnement.h"
#include "business/parties/CBanque.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Societe.h"

namespace {

using namespace entree_compta;

// The journal every bank line names when the company ignores bank entries.
constexpr char kJournalBanque[] = "BQ";
// "Centralisation des ventes du %s".
constexpr unsigned kCentralisationVentes = 27337;

using transfert_commun::Decimales;
using transfert_commun::TexteCompta;

// The analytic codes of the line and of the entry `entree` are not the same
// (with case, code 1 first).
bool AnalytiquesDifferents(const uint8_t* ligne, const uint8_t* entree) {
  for (int n = 0; n < kNbAnalytiques; ++n) {
    const int at = kAnalytique + n * kTailleAnalytique;
    if (std::strncmp(reinterpret_cast<const char*>(ligne + at), reinterpret_cast<const char*>(entree + at),
                     kTailleAnalytique) != 0)
      return true;
  }
  return false;
}

}  // namespace

// --- the grouping map --------------------------------------------------------------------

bool CTransfertComptable::CModeReglCompte::operator==(const CModeReglCompte& other) const {
  if (typeReglement != other.typeReglement || flag != other.flag || !(devise == other.devise)) return false;
  const uint8_t* a = cle.Data();
  const uint8_t* b = other.cle.Data();
  const int compte = kTailleOrigineCle;
  for (int i = compte; i < compte + kTailleCompte; ++i)
    if (!EqualChars(static_cast<char>(a[i]), static_cast<char>(b[i]), true)) return false;
  return std::memcmp(a + compte + kTailleCompte, b + compte + kTailleCompte, kTailleCle - compte - kTailleCompte) == 0;
}

size_t CTransfertComptable::ByModeRegl::Hash::operator()(const CModeReglCompte& key) const {
  // FNV-1a over what the equality compares, the account through the case table.
  size_t h = 14695981039346656037ull;
  const auto mix = [&h](uint8_t byte) { h = (h ^ byte) * 1099511628211ull; };
  const uint8_t* bytes = key.cle.Data();
  for (int i = kTailleOrigineCle; i < kTailleCle; ++i) {
    const bool compte = i < kTailleOrigineCle + kTailleCompte;
    mix(compte ? static_cast<uint8_t>(ToUpperChar(static_cast<char>(bytes[i]))) : bytes[i]);
  }
  for (const char* c = key.devise.GetString(); *c; ++c) mix(static_cast<uint8_t>(*c));
  const uint32_t kind = static_cast<uint32_t>(key.typeReglement);
  for (int shift = 0; shift < 32; shift += 8) mix(static_cast<uint8_t>(kind >> shift));
  mix(key.flag);
  return h;
}

const long* CTransfertComptable::ByModeRegl::Lookup(const CModeReglCompte& key) const {
  const auto found = m_positions.find(key);
  return found == m_positions.end() ? nullptr : &found->second;
}

// --- the run -------------------------------------------------------------------------------

CTransfertComptable::CTransfertComptable(const TablesTravail& tables, CHistoTransfertsCompta* histo)
    : m_tables(tables),
      m_histo(histo),
      m_societe(CSociete::kRecordSize, 0),
      m_clients(std::make_unique<CClient>()),
      m_fourns(std::make_unique<CFourn>()),
      m_famCli(std::make_unique<CFamCli>()),
      m_famFourn(std::make_unique<CFamilleFourn>()),
      m_contacts(std::make_unique<CContacts>()),
      m_modes(std::make_unique<CModeRegl>()),
      m_banques(std::make_unique<CBanque>()),
      m_caisses(std::make_unique<CIDCaisse>()),
      m_pays(std::make_unique<CPays>()),
      m_devises(std::make_unique<CDevises>()),
      m_pieces(std::make_unique<CPiece>()),
      m_mvtsCaisse(std::make_unique<CMvtCaisse>()),
      m_paiements(std::make_unique<CPaiement>()),
      m_liens(std::make_unique<CEchLink>()),
      m_adresses(std::make_unique<CTransAdr>()),
      m_histoEcritures(std::make_unique<CEcrituresCompta>()),
      m_histoEcheances(std::make_unique<CEcheancesCompta>()),
      m_histoAnalytiques(std::make_unique<CAnalytiquesCompta>()),
      m_histoReglements(std::make_unique<CReglementsCompta>()),
      m_echeancesLien(std::make_unique<CGEcheance>()),
      m_articles(std::make_unique<CArticle>()),
      m_familles(std::make_unique<CFamille>()),
      m_abonnements(std::make_unique<CAbtUsage>()),
      m_descriptionsAbt(std::make_unique<CAbtDesc>()),
      m_histoAbt(std::make_unique<CAbtHisto>()) {
  SetSociete(EAppServices::CurrentSocieteRecord());
  m_articles->SetReadLinks(false);
  // No entry takes a line's description.
  m_pieces->GetLignes()->SetLireDescriptions(false);
  EAppServices* app = EAppServices::Get();
  if (app && app->IsLienComptaActif()) {
    m_dossier = std::make_unique<CDossier>();
    m_positionDossier = m_dossier->IsError() == 0 ? m_dossier->GetFirst() : -1;
    m_comptes = std::make_unique<CCompte>();
  }
}

CTransfertComptable::~CTransfertComptable() = default;

void CTransfertComptable::PrendreOptions(const ParamTransfert& param) {
  m_options.DateDebTransfert = param.DateDebTransfert;
  m_options.DateFinTransfert = param.DateFinTransfert;
  m_options.FacturesValidees = param.FacturesValidees;
  m_options.Retransfert = param.Retransfert;
  m_options.CentralisationCaisse = param.CentralisationCaisse;
  m_options.CentralisationVtesComptoir = param.CentralisationVtesComptoir;
  m_options.CentralisationReglements = param.CentralisationReglements;
  m_options.Analytique = param.Analytique;
  m_options.SetPieceCommune(param.PieceCommune());
}

bool CTransfertComptable::IsDossierComptaLie() const {
  EAppServices* app = EAppServices::Get();
  return app && app->IsLienComptaActif() && m_dossier && m_positionDossier != -1;
}

Chaine CTransfertComptable::GetDeviseDossierCompta() const {
  if (!IsDossierComptaLie() || m_dossier->RePos(m_positionDossier) == -1) return Chaine();
  return Chaine(static_cast<const char*>(m_dossier->GetBuffer()) + dict::Dossier::CodeDevise.offset,
                dict::Dossier::CodeDevise.width, true);
}

void CTransfertComptable::SetSociete(const uint8_t* record) {
  if (record) std::memcpy(m_societe.data(), record, m_societe.size());
}

Chaine CTransfertComptable::TexteSociete(const DFieldLayout& field) const {
  return Chaine(reinterpret_cast<const char*>(m_societe.data()) + field.offset, field.width, true);
}

bool CTransfertComptable::IsJournalBanque(const Chaine& journal) {
  if (journal == kJournalBanque || journal == TexteSociete(dict::Societe::CodeJournal3)) return true;
  if (!m_journauxLus) {
    m_journauxLus = true;
    for (long p = m_banques->GetFirst(dict::Banque::Key0.number); p != -1; p = m_banques->GetNext()) {
      const Chaine code(static_cast<const char*>(m_banques->GetBuffer()) + dict::Banque::CodeJournal.offset,
                        dict::Banque::CodeJournal.width, true);
      if (!code.IsEmpty()) m_journauxBanques.push_back(code);
    }
  }
  for (const Chaine& code : m_journauxBanques)
    if (journal == code) return true;
  return false;
}

void CTransfertComptable::NettoyerTexte(char* texte, int taille) {
  for (int i = 0; i < taille && texte[i]; ++i)
    if (texte[i] == '\t' || texte[i] == '\n' || texte[i] == '\r' || texte[i] == '"') texte[i] = ' ';
}

void CTransfertComptable::PreparerCle() {
  auto* line = reinterpret_cast<char*>(m_ligne.Data());
  NettoyerTexte(line + kLibelle, kTailleLibelle);
  NettoyerTexte(line + kNomCompte, kTailleNomCompte);
  NettoyerTexte(line + kPiece, kTaillePiece);
  NettoyerTexte(line + kJournal, kTailleJournal);
  NettoyerTexte(line + kCompte, kTailleCompte);
  // Accented letters stay as they were typed: account numbers are kept in
  // the ASCII upper case the accounting packages expect.
  for (char* c = line + kCompte; c < line + kCompte + kTailleCompte && *c; ++c) *c = ToAsciiUpper(*c);
}

long CTransfertComptable::ChercherEcriture(bool grouper, bool garderLibelle, int typeReglement, ByModeRegl* map) {
  if (grouper) {
    m_ligne.SetPiece(m_options.PieceCommune().Left(kTaillePiece - 1));
    if (!garderLibelle) {
      m_ligne.SetLibelle(Chaine());
      CompleterLibelle(typeReglement);
    }
  }
  PreparerCle();
  CTransfert* ecritures = m_tables.ecritures;
  if (!ecritures) return -1;
  const CleEcriture cle = m_ligne.Cle();
  if (map) {
    const long* position = map->Lookup({typeReglement, cle, m_ligne.Devise(), 0});
    return position ? ecritures->RePos(*position) : -1;
  }
  const long position = ecritures->GetEqual(dict::Transfert::Key2.number, cle.Data(), CleEcriture::Size());
  if (position == -1) return -1;
  const auto* entree = static_cast<const uint8_t*>(ecritures->GetBuffer()) + kEntree;
  return std::strncmp(reinterpret_cast<const char*>(entree + kDevise),
                      reinterpret_cast<const char*>(m_ligne.Data() + kDevise), kTailleDevise) == 0
             ? position
             : -1;
}

long CTransfertComptable::AjouterEcriture(bool grouper, bool forcerNouvelle, int centralisation, int typeReglement,
                                          ByModeRegl* map) {
  if (centralisation == kVentesDuJour) {
    // The date in the French short form whatever the process locale.
    const sDate date = m_ligne.DateEcriture();
    Chaine jour, libelle;
    jour.Format("%02d/%02d/%04d", date.day, date.month, date.year);
    libelle.Format(TexteCompta(kCentralisationVentes).GetString(), jour.GetString());
    m_ligne.SetLibelle(libelle);
  }
  CompleterLibelle(typeReglement);
  long position = -1;
  if (forcerNouvelle)
    PreparerCle();
  else
    position = ChercherEcriture(grouper, centralisation != kLibelleRecherche, typeReglement, map);
  CTransfert* ecritures = m_tables.ecritures;
  if (!ecritures) return -1;
  auto* entree = static_cast<uint8_t*>(ecritures->GetBuffer()) + kEntree;
  const bool analytiquesDifferents = AnalytiquesDifferents(m_ligne.Data(), entree);
  const int decimales = Decimales();
  for (const int side : {kDebit, kCredit}) {
    double amount = m_ligne.Montant(side);
    RoundToDecimals(amount, decimales);
    m_ligne.SetMontant(side, amount);
  }
  if (OptionSociete(dict::Societe::IgnorerJournalBanque) && IsJournalBanque(m_ligne.Journal())) return position;

  const CleEcriture cle = m_ligne.Cle();
  if (m_ligne.Debit() != 0 || m_ligne.Credit() != 0) {
    CParamTraitementEcritureNormal param;
    param.nouvelle = m_ligne.Data();
    param.cumul = entree;
    param.position = position;
    param.sansCumul = analytiquesDifferents;
    param.table = ecritures;
    param.garderLibelle = true;
    param.compteur = m_nbEcritures;
    AlgoTraitementEcritureNormal algo;
    algo.SetParam(&param);
    position = algo.Execute();
    const bool inserted = param.compteur > m_nbEcritures;
    m_nbEcritures = static_cast<int>(param.compteur);
    if (inserted && map) map->SetAt({typeReglement, cle, m_ligne.Devise(), 0}, position);
  }

  if (!m_etat.apercu && m_histo && m_histo->IsHistorise() && m_histo->GetCurrent() != -1) {
    CParamTraitementEcritureHistorisee param;
    param.nouvelle = m_ligne.Data();
    param.table = m_histoEcritures.get();
    param.ecritures = m_histoEcritures.get();
    param.histo = m_histo;
    param.cumul = m_histoEcritures->Entree();
    param.position = forcerNouvelle ? -1 : m_histoEcritures->Find(*m_histo, cle.Data());
    param.sansCumul = analytiquesDifferents;
    AlgoTraitementEcritureHistorisee algo;
    algo.SetParam(&param);
    algo.Execute();
  }
  return position;
}
