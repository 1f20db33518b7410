// The sale ticket: construction, the start and end of a sale, reopening a
// stored ticket, the scale link, and the customer and salesperson steps
// that the start of a sale takes.
#include "register/ticket/CTicket.h"
#include "register/ticket/TablesSession.h"

#include <cctype>
#include <cstring>

#include "base/NumberText.h"
#include "business/catalogue/CArtLie.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CIDCaisse.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFidelite.h"
#include "business/parties/CRepresentant.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "dict/Fidelite.h"
#include "dict/Piece.h"
#include "dict/Representant.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "framework/wistral/ELogin2.h"
#include "framework/wistral/ERightsUser.h"
#include "framework/wistral/EWistral.h"
#include "register/settings/CRegisterSettings.h"
#include "register/ticket/CLigneRecord.h"
#include "register/ticket/CUserCommercial.h"
#include "register/ticket/TicketRecord.h"
#include "trace/ETraceClock.h"
#include "trace/Vistrel.h"

namespace {

constexpr int kTailleClient = dict::Client::kSize;
constexpr int kTailleVendeur = dict::Representant::kSize;
// The part of a stored header a reopened ticket takes.
constexpr int kTailleCopieEntete = 3594;

namespace P = dict::Piece;

}  // namespace

const int CTicket::kTouchesTarif[5] = {6613, 7114, 7115, 28108, 28109};

CTicket::CTicket(ITicketHost* host, const CRegisterSettings* settings, const CIDCaisse* caisse)
    : m_host(host), m_settings(settings), m_caisse(caisse) {
  m_bTestAuto = host == nullptr;
  m_enregistrerPiece = [this](bool facturette, bool echange, bool enCompte) {
    return EnregistrerPiece(facturette, echange, enCompte);
  };
  if (settings) m_OptionImpression.Lire(*settings);
  m_Date.Today();
  m_Heure.SetCurrent(1);
}

CTicket::~CTicket() = default;

CTicket::Transaction::Transaction(CTicket& ticket, std::initializer_list<EDataTable*> autres) {
  std::vector<EDataTable*> tables = {&ticket.m_PieceTmp, ticket.m_PieceTmp.GetLignes(),
                                     ticket.m_PieceTmp.GetLignes()->GetLignesComp()};
  tables.insert(tables.end(), autres.begin(), autres.end());
  for (EDataTable* table : tables) {
    if (!table->StartTransaction()) {
      m_ouverte = false;
      break;
    }
    m_tables.push_back(table);
  }
}

CTicket::Transaction::~Transaction() {
  for (auto it = m_tables.rbegin(); it != m_tables.rend(); ++it) (*it)->AbortTransaction();
}

bool CTicket::Transaction::Valider() {
  if (!m_ouverte) return false;
  bool ok = true;
  // The dossier's tables last in, first out; a commit refused leaves the
  // tables after it to be rolled back.
  while (!m_tables.empty()) {
    EDataTable* table = m_tables.back();
    if (ok) ok = table->CloseTransaction();
    if (!ok) table->AbortTransaction();
    m_tables.pop_back();
  }
  return ok;
}

void CTicket::Message(unsigned id, const Chaine& texte, ITicketHost::Icone icone) {
  if (m_host && !m_bTestAuto) m_host->MessageBoxCaisse(id, texte, icone);
}

Chaine CTicket::ClientParDefaut() const { return m_settings ? m_settings->GetClientParDefaut() : Chaine(); }

void CTicket::SetFidelite(const uint8_t* programme) {
  if (programme)
    std::memcpy(m_Fidelite, programme, kTailleFidelite);
  else
    std::memset(m_Fidelite, 0, kTailleFidelite);
}

int CTicket::GetNbLignes() {
  if (!m_bTicketEnCours) return 0;
  m_PieceTmp.SetKeyRangeLignes();
  // Counted by their positions, without the lines' computed fields.
  CLigne& lignes = Lignes();
  const bool positions = lignes.IsPositionsOnly();
  lignes.SetPositionsOnly(true);
  int n = 0;
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext()) ++n;
  lignes.SetPositionsOnly(positions);
  return n;
}

bool CTicket::DossierIllisible(const EDataTable& table, unsigned id, const Chaine& code) {
  const int statut = table.IsError();
  if (statut == 0 || statut == dbKeyNotFound || statut == dbEndOfFile) return false;
  // The server gone away is told once, then the register's own text.
  if (!EAppServices::TellConnectionLost(nullptr)) {
    Chaine texte;
    texte.FormatId(id, code.GetString());
    Message(id, texte, ITicketHost::iAvertissement);
  }
  return true;
}

bool CTicket::HasLignes() {
  if (!m_bTicketEnCours) return false;
  m_PieceTmp.SetKeyRangeLignes();
  CLigne& lignes = Lignes();
  const bool positions = lignes.IsPositionsOnly();
  lignes.SetPositionsOnly(true);
  const bool une = lignes.GetFirst(CLigne::kCleLigne) >= 0;
  lignes.SetPositionsOnly(positions);
  return une;
}

// --- the scale ----------------------------------------------------------------

void CTicket::InitBalance() {
  if (m_bTestAuto) return;
  m_pBalance = m_host->CreerLienBalance();
  if (!m_pBalance) return;
  const int resultat = m_pBalance->Demarrer();
  if (resultat == 0) return;
  m_pBalance.reset();
  unsigned id = 0;
  if (resultat == 2) id = kMsgBalanceChemin;
  if (resultat == 3) id = kMsgBalanceExecutable;
  if (resultat == 5) id = kMsgBalanceSocket;
  if (id) Message(id, Chaine(id, nullptr), ITicketHost::iErreur);
}

// --- start and end of a sale -----------------------------------------------

bool CTicket::Demarrer() {
  if (!m_bTicketEnCours) DemarrerTicket(m_bTestAuto && !m_clientTest.empty()
                                            ? reinterpret_cast<const char*>(m_clientTest.data()) + CClient::kCode
                                            : nullptr);
  return m_bTicketEnCours;
}

bool CTicket::CopieVide() {
  if (!m_copieAVider) return true;
  if (!m_PieceTmp.Vider()) {
    Message(kMsgCopieTravail, Chaine(kMsgCopieTravail, nullptr), ITicketHost::iErreur);
    return false;
  }
  m_copieAVider = false;
  return true;
}

void CTicket::DemarrerTicket(const char* codeClientTest) {
  if (!CopieVide()) return;
  CClient& clients = TablesSession(true).clients;
  ITicketHost::Etat* etat = Etat();
  std::vector<uint8_t>& client = etat ? etat->client : m_clientTest;
  client.resize(kTailleClient);
  bool clientParDefaut = false;
  // 1. The customer record of the sale.
  if (m_bTestAuto) {
    std::fill(client.begin(), client.end(), 0);
    if (codeClientTest)
      std::memcpy(client.data() + CClient::kCode, codeClientTest, strnlen(codeClientTest, CClient::kCodeSize - 1));
  }
  m_bVenteCommencee = false;
  // 3. Read it, else the default customer.
  char cle[CClient::kCodeSize] = {};
  std::memcpy(cle, client.data() + CClient::kCode, strnlen(reinterpret_cast<const char*>(client.data()), CClient::kCodeSize - 1));
  if (cle[0] != 0) {
    if (clients.GetEqual(0, cle, sizeof cle) >= 0)
      std::memcpy(client.data(), clients.GetBuffer(), kTailleClient);
  } else {
    const Chaine defaut = ClientParDefaut().Left(CClient::kCodeSize - 1);
    std::memset(cle, 0, sizeof cle);
    std::memcpy(cle, defaut.GetString(), static_cast<size_t>(defaut.GetLength()));
    if (defaut.IsEmpty() || clients.GetEqual(0, cle, sizeof cle) < 0) {
      // A read that failed (the dossier's server away) is no missing
      // setting: the sale waits for the dossier, said once by the
      // connection's message, then by the register's own.
      if (!defaut.IsEmpty() && DossierIllisible(clients, kMsgClientIllisible, defaut)) return;
      if (m_host && !m_bTestAuto) m_host->EnvoyerCommande(kToucheClient);
      if (client[CClient::kCode] == 0) {
        Message(kMsgClientParDefaut, Chaine(kMsgClientParDefaut, nullptr), ITicketHost::iErreur);
        return;
      }
      if (m_bTicketEnCours) return;
      std::memset(cle, 0, sizeof cle);
      std::memcpy(cle, client.data(), strnlen(reinterpret_cast<const char*>(client.data()), CClient::kCodeSize - 1));
      if (clients.GetEqual(0, cle, sizeof cle) < 0) {
        Message(kMsgClientParDefaut, Chaine(kMsgClientParDefaut, nullptr), ITicketHost::iErreur);
        return;
      }
    }
    std::memcpy(client.data(), clients.GetBuffer(), kTailleClient);
    clientParDefaut = true;
  }
  // 4. The customer's price list becomes the current one.
  if (etat && !m_bTestAuto) etat->tarifCourant = client[CClient::kTarif] < 5 ? client[CClient::kTarif] : 0;

  // 5. The header.
  m_PieceTmp.InitBuffer();
  // Nothing of the previous sale's taxes goes into this one.
  m_PieceTmp.RazCumuls();
  uint8_t* e = Entete();
  e[P::TypePiece.offset] = TypePiece::kTicketCaisse;
  int32_t numero = 0;
  char prefixe[CPiece::kTaillePrefixe] = {};
  TablesSession().numerosTemporaires.GetNumeroSuivant(TypePiece::kTicketCaisse, prefixe, numero,
                                                      STablesSession::kBlocTemporaires);
  const Chaine caisse = m_caisse ? m_caisse->GetNumCaisse().Left(3) : Chaine();
  std::memset(e + P::PrefixePiece.offset, 0, P::PrefixePiece.width);
  std::memcpy(e + P::PrefixePiece.offset, caisse.GetString(), static_cast<size_t>(caisse.GetLength()));
  RecordPut<int32_t>(e, P::NumeroPiece.offset, numero + 1);
  m_PieceTmp.SetKeyRangeLignes();
  m_PieceTmp.CopierTauxTVA();

  // 6. Company byte, tax mode.
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  e[P::UnitePoids.offset] = societe ? societe[dict::Societe::UnitePoids.offset] : 0;
  e[P::SaisieTTC.offset] = 1;
  const uint8_t mode1 = client[dict::Client::TypeClient.offset];
  const uint8_t mode2 = client[dict::Client::TypeClient.offset + 1];
  const bool ttc = mode1 == 0 || (mode1 == 1 && mode2 == 0);
  e[P::TVAPortTicket.offset] = ttc ? 1 : 0;

  // 7. Keys and salesperson.
  if (etat && !m_bTestAuto) {
    m_host->SetToucheCochee(kToucheTicketTTC, ttc);
    RefreshBtnsTarif(etat->tarifCourant);
    etat->vendeur.resize(kTailleVendeur);
    uint8_t* v = etat->vendeur.data();
    if (v[CRepresentant::kCode] != 0) {
      std::memset(client.data() + CClient::kCodeRepresentant, 0, CClient::kCodeRepresentantSize);
      std::memcpy(client.data() + CClient::kCodeRepresentant, v + CRepresentant::kCode,
                  strnlen(reinterpret_cast<const char*>(v), CClient::kCodeRepresentantSize - 1));
    } else {
      std::memcpy(v + CRepresentant::kCode, client.data() + CClient::kCodeRepresentant,
                  CClient::kCodeRepresentantSize);
    }
  }

  // 8. The header from the customer.
  m_PieceTmp.InitTiersClient(client.data());
  RecordPut<double>(e, P::MontantDeduit.offset, 0);
  std::memset(e + P::FraisPortHT.offset, 0, 17);
  EDate aujourdhui;
  aujourdhui.Today();
  RecordPut<EDate>(e, P::DateLivraison.offset, aujourdhui);
  e[P::NumTarif.offset] = m_bTestAuto || !etat ? client[CClient::kTarif] : etat->tarifCourant;
  RecordPut<double>(e, P::TauxDevise.offset, 1);
  e[P::Imprime.offset] = 0;
  e[P::RemiseEnMontant.offset] = 0;
  e[P::RemiseSuppEnMontant.offset] = 0;
  RecordPut<double>(e, P::MontantRemise.offset, 0);
  RecordPut<double>(e, P::MontantRemiseSupp.offset, 0);
  RecordPut<double>(e, P::TauxEscompte.offset, 0);
  // The salesperson of the sale.
  if (etat && !m_bTestAuto && etat->vendeur[CRepresentant::kCode] != 0) {
    std::memset(e + P::CodeRepresentant.offset, 0, P::CodeRepresentant.width);
    std::memcpy(e + P::CodeRepresentant.offset, etat->vendeur.data() + CRepresentant::kCode,
                strnlen(reinterpret_cast<const char*>(etat->vendeur.data()), P::CodeRepresentant.width - 1));
  }

  // 9. The loyalty programme already chosen for the customer.
  AppliquerFideliteEntete(client.data());

  // 10. Totals and the header written.
  m_PieceTmp.CalcTotaux();
  m_PieceTmp.CalcResteAPayer();
  if (m_PieceTmp.Insert() < 0) return;
  m_bTicketEnCours = true;
  if (etat && !m_bTestAuto) etat->ticketOuvert = true;

  // 11. The customer applied.
  if (m_bTestAuto && codeClientTest)
    ChangerClient(codeClientTest);
  else if (clientParDefaut)
    ChangerClient(Texte(client.data(), CClient::kCode, CClient::kCodeSize));

  // 12. The display pane.
  if (!m_bTestAuto && m_host->GetAfficheur()) {
    AfficherClientVendeur(client.data());
    m_host->UpdateCaptions();
  }
  m_bOuvrirTiroir = false;
}

void CTicket::AppliquerFideliteEntete(const uint8_t* client) {
  uint8_t* e = Entete();
  const uint16_t programme = RecordGet<uint16_t>(m_Fidelite, dict::Fidelite::CodeFidelite.offset);
  if (programme == 0) return;
  const int32_t genre = RecordGet<int32_t>(m_Fidelite, dict::Fidelite::TypeGain.offset);
  const double valeur = RecordGet<double>(m_Fidelite, dict::Fidelite::ValeurGain.offset);
  if (genre == 1) {
    RecordPut<double>(e, P::TauxRemise.offset, valeur);
    RecordPut<double>(e, P::TauxRemiseSupp.offset, 0);
    e[P::RemiseEnMontant.offset] = 0;
    e[P::RemiseSuppEnMontant.offset] = 0;
    e[P::RemiseTTC.offset] = m_Fidelite[dict::Fidelite::MontantsTTC.offset];
  } else if (genre == 3) {
    const double montant = MontantFidelite(client);
    e[P::RemiseTTC.offset] = 1;
    RecordPut<double>(e, P::TauxRemiseSupp.offset, 0);
    RecordPut<double>(e, P::MontantRemiseSupp.offset, 0);
    e[P::RemiseEnMontant.offset] = 0;
    e[P::RemiseSuppEnMontant.offset] = 0;
    RecordPut<double>(e, P::MontantRemiseTTC.offset, montant);
    m_PieceTmp.CalcTauxRemise();
  }
}

double CTicket::MontantFidelite(const uint8_t* client) const {
  const int32_t base = RecordGet<int32_t>(m_Fidelite, dict::Fidelite::TypeCarte.offset);
  const double valeur = RecordGet<double>(m_Fidelite, dict::Fidelite::ValeurGain.offset);
  double cumul = 0;
  if (base == 0) cumul = RecordGet<int32_t>(client, dict::Client::TotalPoints.offset);
  if (base == 1) cumul = RecordGet<double>(client, dict::Client::TotalMontantFidelite.offset);
  if (base == 2) cumul = RecordGet<int32_t>(client, dict::Client::TotalPassages.offset);
  return RoundToDigits(cumul * valeur / 100, EAppServices::CurrentDecimals().amounts);
}

Chaine CTicket::NomTarif(int index) const {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe || index < 0 || index >= 5) return Chaine();
  return Texte(societe, CSociete::kNomTarif + index * CSociete::kTailleNomTarif, CSociete::kTailleNomTarif);
}

Chaine CTicket::SymboleDevise() const {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return Chaine();
  char cle[CDevises::kTailleCode] = {};
  std::memcpy(cle, societe + CSociete::kCodeDevise, strnlen(reinterpret_cast<const char*>(societe + CSociete::kCodeDevise), sizeof cle - 1));
  const void* schema = ESchema::GetCurrent();
  if (m_symbole.lu && m_symbole.schema == schema && m_symbole.code == Chaine(cle)) return m_symbole.symbole;
  CDevises devises;
  Chaine symbole;
  if (devises.GetEqual(0, cle, sizeof cle) >= 0)
    symbole = Texte(static_cast<const uint8_t*>(devises.GetBuffer()), CDevises::kSymbole, CDevises::kTailleSymbole);
  m_symbole = {true, schema, Chaine(cle), symbole};
  return symbole;
}

void CTicket::AfficherClientVendeur(const uint8_t* client) {
  SAfficheurTextes* afficheur = m_host->GetAfficheur();
  ITicketHost::Etat& etat = m_host->GetEtat();
  afficheur->client = Texte(client, CClient::kNom, CClient::kNomSize);
  afficheur->chiffreAffaires.FormatId(6822, EAppServices::CurrentDecimals().amounts,
                                      RecordGet<double>(client, CClient::kCATickets), SymboleDevise().GetString());
  afficheur->passages.FormatId(6821, RecordGet<int32_t>(client, CClient::kNbTickets));
  etat.vendeur.resize(kTailleVendeur);
  const uint8_t* v = etat.vendeur.data();
  const Chaine nom = Texte(v, CRepresentant::kNom, CRepresentant::kNomSize);
  const Chaine prenom = Texte(v, CRepresentant::kPrenom, CRepresentant::kPrenomSize);
  Chaine affiche = nom;
  if (!prenom.IsEmpty()) {
    if (!affiche.IsEmpty()) affiche += " ";
    affiche += prenom;
  }
  if (affiche.IsEmpty()) affiche = Texte(v, CRepresentant::kCode, CRepresentant::kCodeSize);
  afficheur->vendeur = affiche;
  afficheur->tarif = NomTarif(etat.tarifCourant);
}

double CTicket::CAJour() {
  EDate aujourdhui;
  aujourdhui.Today();
  sTime maintenant;
  maintenant.SetCurrent(1);
  return CAJour(aujourdhui, maintenant);
}

double CTicket::CAJour(const EDate& aujourdhui, const sTime& maintenant) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const bool changement = societe && societe[dict::Societe::ChangementJourActif.offset] != 0;
  const sTime heure = societe ? RecordGet<sTime>(societe, dict::Societe::HeureChangementJour.offset) : sTime();
  const sDate jour = aujourdhui.GetSDate(), veille = (aujourdhui - 1).GetSDate();
  const sDate cache = m_Date.GetSDate();
  bool perime = !m_bCAJourValide;
  if (changement) {
    if ((cache == jour && m_Heure < heure && maintenant > heure) || (cache == veille && maintenant > heure) ||
        (cache != jour && cache != veille)) {
      perime = true;
      m_Date = aujourdhui;
      m_Heure = maintenant;
    }
  } else if (cache != jour) {
    perime = true;
    m_Date = aujourdhui;
  }
  if (!perime) return m_dCAJour;

  // The business day: from the change hour of the day before (or of today
  // once it is past), else the calendar day and after.
  // The stored records as they are: their net to pay as written.
  GDataTable pieces(CPiece::kTableId);
  pieces.SetReadLinks(false);
  const int cle = dict::Piece::Key1.number;
  uint8_t min[1 + sizeof(sDate)] = {TypePiece::kTicketCaisse}, max[1 + sizeof(sDate)] = {TypePiece::kTicketCaisse};
  std::memcpy(min + 1, changement ? &veille : &jour, sizeof(sDate));
  std::memcpy(max + 1, &jour, sizeof(sDate));
  pieces.SetKeyRange(cle, min, sizeof min, max, changement ? static_cast<int>(sizeof max) : 1);
  double total = 0;
  for (long p = pieces.GetFirst(cle); p >= 0; p = pieces.GetNext()) {
    const auto* e = static_cast<const uint8_t*>(pieces.GetBuffer());
    if (changement) {
      const sDate date = RecordGet<sDate>(e, P::DatePiece.offset);
      const sTime t = RecordGet<sTime>(e, P::HeureModif.offset);
      const bool compte = maintenant > heure ? date == jour && t >= heure && t < maintenant
                                             : (date == veille && t > heure) || (date == jour && t <= maintenant);
      if (!compte) continue;
    }
    total += RecordGet<double>(e, P::NetAPayer.offset) - CPiece::CalcStatistiques(e).horsCATTC;
  }
  m_dCAJour = total;
  m_bCAJourValide = true;
  return m_dCAJour;
}

void CTicket::AfficherCAJour() {
  SAfficheurTextes* afficheur = m_host ? m_host->GetAfficheur() : nullptr;
  if (m_bTestAuto || !afficheur || !afficheur->afficherCAJour) return;
  afficheur->caJour.FormatId(kTexteCAJour, EAppServices::CurrentDecimals().amounts, CAJour(),
                             SymboleDevise().GetString());
}

void CTicket::NouveauTicket(bool demanderVendeur, bool garderEcran) {
  ITicketHost::Etat* etat = Etat();
  if (etat && !m_bTestAuto) etat->ticketOuvert = false;
  if (!m_bTicketEnCours) return;
  if (!m_bTestAuto && m_pBalance) m_pBalance->RazTicket();
  SetFidelite(nullptr);
  m_nMultipleFidelite = 1;
  // The working copy holds the sale alone: emptied whole, its lines,
  // payments and header each at once (a table that cannot be is made
  // again); one left holding rows keeps the next sale from beginning on
  // them.
  m_copieAVider = !m_PieceTmp.Vider();
  m_PieceTmp.InitBuffer();
  m_bTicketEnCours = false;
  m_symbole.lu = false;
  m_reservationsReprises.clear();
  m_bonsReglement.clear();
  m_bSaisieReglements = false;
  m_bVenteCommencee = false;
  m_bSousTotal = false;
  m_pDerniereLigne = nullptr;
  if (m_bTestAuto || !m_host) return;

  if (CGrilleTicket* grille = m_host->GetGrille()) {
    grille->RemoveAll();
    grille->Populate();
  }
  std::fill(etat->client.begin(), etat->client.end(), 0);
  if (SAfficheurTextes* afficheur = m_host->GetAfficheur()) {
    afficheur->client.Empty();
    afficheur->vendeur.Empty();
    afficheur->tarif.Empty();
    afficheur->chiffreAffaires.Empty();
    afficheur->passages.Empty();
  }
  m_host->EffacerPave();
  etat->ticketOuvert = false;
  if (!garderEcran) {
    etat->ticketRepris = false;
    m_host->OnLigneAjoutee(nullptr);
    m_host->MAJBoutonsFonctions();
    if (etat->modeFormation) m_host->EnvoyerCommande(kToucheFormation);
    if (demanderVendeur) {
      if (m_settings && m_settings->GetSaisirCodeVendeur() == 1) {
        if (!m_host->SaisirVendeur()) m_host->Fermer();
      }
    } else if (!etat->vendeurSuivant.IsEmpty()) {
      ChangerVendeur(etat->vendeurSuivant, true, false, false, nullptr);
      etat->vendeurSuivant.Empty();
    }
    RefreshBtnsTarif(etat->tarifCourant);
  }
}

// --- reopening a stored ticket ----------------------------------------------

bool CTicket::OuvrirTicket(CPiece& pieces, const Chaine& utilisateur) {
  Vistrel trace("CTicket::OuvrirTicket", kTraceTickets);
  if (m_bTestAuto) return false;
  const int64_t debut = Millisecondes();
  int64_t etape = debut;
  auto tracer = [&](const char* format) {
    const int64_t maintenant = Millisecondes();
    Chaine ligne;
    ligne.Format(format, static_cast<int>(maintenant - etape));
    trace.Print(ligne);
    etape = maintenant;
  };
  ITicketHost::Etat& etat = m_host->GetEtat();
  const uint8_t* stocke = static_cast<const uint8_t*>(pieces.GetBuffer());

  // 2. The stored ticket's customer, at its price list.
  CClient clients;
  char cle[CClient::kCodeSize] = {};
  std::memcpy(cle, stocke + P::CodeTiers.offset, strnlen(reinterpret_cast<const char*>(stocke + P::CodeTiers.offset), sizeof cle - 1));
  etat.client.assign(kTailleClient, 0);
  if (clients.GetEqual(0, cle, sizeof cle) >= 0) std::memcpy(etat.client.data(), clients.GetBuffer(), kTailleClient);
  etat.client[CClient::kTarif] = stocke[P::NumTarif.offset];

  // 3, 4. Its salesperson, who must be allowed to sell.
  const Chaine vendeur = Texte(stocke, P::CodeRepresentant.offset, P::CodeRepresentant.width);
  if (!ChangerVendeur(vendeur, true, true, false, nullptr)) return false;
  if (!utilisateur.IsEmpty() && utilisateur != vendeur) {
    CRepresentant representants;
    ERightsUser droits;
    char code[CRepresentant::kCodeSize] = {};
    std::memcpy(code, utilisateur.GetString(), std::min<size_t>(utilisateur.GetLength(), sizeof code - 1));
    if (representants.GetEqual(0, code, sizeof code) >= 0 && representants.LireDroits(droits))
      EWistral::SetCurrentUser(utilisateur, droits.GetRights());
  }

  // 5, 6. The header of the sale: the stored one's first part.
  uint8_t identite[CPiece::kTailleIdentite];
  std::memcpy(identite, stocke, sizeof identite);
  if (m_bTicketEnCours) NouveauTicket(false, true);
  if (!CopieVide()) return false;

  // 7. Its loyalty programme.
  SetFidelite(nullptr);
  m_nMultipleFidelite = 1;
  const uint16_t programme = RecordGet<uint16_t>(stocke, P::FideliteUtilisee.offset);
  if (programme != 0) {
    CFidelite fidelites;
    if (fidelites.GetEqual(0, &programme, sizeof programme) >= 0)
      SetFidelite(static_cast<const uint8_t*>(fidelites.GetBuffer()));
  }

  // 5, 6, 8-10. The header and the lines recalculated into the sale, with
  // the totals, in one transaction: a failure leaves no part of it.
  bool ok = false;
  {
    Transaction transaction(*this, {&pieces, pieces.GetLignes()});
    ok = transaction.IsOuverte();
    if (ok && m_PieceTmp.GetEqual(0, identite, sizeof identite) >= 0) ok = m_PieceTmp.DeleteOne();
    if (ok) {
      m_PieceTmp.InitBuffer();
      std::memcpy(Entete(), stocke, kTailleCopieEntete);
      ok = m_PieceTmp.Insert() >= 0;
    }
    m_PieceTmp.SetKeyRangeLignes();
    tracer("\tAvant CalculLignes: %dms");
    ok = ok && pieces.RecalculLignes(&m_PieceTmp, nullptr, false, true, 1, true);
    if (ok) {
      m_PieceTmp.InitTauxTVA();
      tracer("\tRecalculLignes/VerifTauxTaxes: %dms");
      // The recalculation brought the stored header's figures up to date.
      std::memcpy(Entete() + CPiece::kTailleIdentite, stocke + CPiece::kTailleIdentite,
                  kTailleCopieEntete - CPiece::kTailleIdentite);
      pieces.CopierTotaux(m_PieceTmp);
      m_PieceTmp.SetKeyRangeLignes();
      ok = m_PieceTmp.Update() >= 0;
    }
    ok = ok && transaction.Valider();
  }
  if (!ok) {
    m_PieceTmp.InitBuffer();
    SetFidelite(nullptr);
    return false;
  }
  m_bTicketEnCours = true;

  // 11-12. The sale in progress, its grid.
  etat.ticketOuvert = true;
  tracer("\tPieceTmp.Update: %dms");
  RedrawListeTicket(0, nullptr);
  tracer("\tRedrawListeTicket: %dms");
  trace.Print("\tDétail RedrawListeTicket:");
  const char* details[] = {"\t\tInitialisation: %dms",
                           "\t\tpLigne->GetFirst/Getnext: %dms",
                           "\t\tArticle.GetEqual: %dms",
                           "\t\tnew CLigneRecord: %dms",
                           "\t\tm_EcranVenteFrame->m_ReportArticles.AddRecord: %dms",
                           "\t\tAprès parcours des lignes: %dms"};
  for (int i = 0; i < 6; ++i) {
    Chaine ligne;
    ligne.Format(details[i], static_cast<int>(m_tempsRedraw[i]));
    trace.Print(ligne);
  }

  // 13. The display pane.
  etat.tarifCourant = stocke[P::NumTarif.offset] < 5 ? stocke[P::NumTarif.offset] : 0;
  if (m_host->GetAfficheur()) {
    AfficherClientVendeur(etat.client.data());
    RefreshBtnsTarif(etat.tarifCourant);
    m_host->UpdateCaptions();
  }
  tracer("\tGestion afficheur: %dms");

  // 14, 15.
  m_host->MAJBoutonsFonctions();
  tracer("\tMAJBoutonsFonctions: %dms");
  Chaine total;
  total.Format("*** Total OuvertureTicket (%d lignes): %dms", m_nbLignesRedraw, static_cast<int>(Millisecondes() - debut));
  trace.Print(total);
  CGrilleTicket* grille = m_host->GetGrille();
  m_host->OnLigneAjoutee(grille ? grille->GetPremiereSelection() : nullptr);
  return true;
}

bool CTicket::OuvrirTicketCodeBarre(const Chaine& code) {
  if (m_bTestAuto) return false;
  char prefixe[4];
  int32_t numero = 0;
  if (!DecoderCodeTicket(code, prefixe, numero)) return false;
  CPieceFO attente;
  if (attente.ChercherTicket(prefixe, numero) < 0) return false;
  ITicketHost::Etat& etat = m_host->GetEtat();
  if ((!etat.ticketOuvert || GetNbLignes() == 0) && !etat.modeFormation) {
    const long position = attente.GetCurrent();
    if (OuvrirTicket(attente, Chaine())) attente.DeleteOneFO(position);
  } else {
    Message(kMsgRappelEnVente, Chaine(kMsgRappelEnVente, nullptr), ITicketHost::iAvertissement);
  }
  return true;
}

// --- customer and salesperson --------------------------------------------------

bool CTicket::ChangerClient(const Chaine& code) {
  SChangementClient changement;
  changement.code = code;
  return ChangerClient(changement);
}

bool CTicket::ChangerClient(const SChangementClient& changement) {
  const bool ecran = !m_bTestAuto && m_host;
  const bool confirmer = ecran && changement.confirmer;
  const bool verifier = ecran && changement.verifierCompte;
  auto demander = [&](unsigned id, const Chaine& texte, ITicketHost::Icone icone, bool nonParDefaut) {
    return m_host->Demander(id, texte, icone, nonParDefaut);
  };

  // The customer, by card number or by code. Everything that may refuse
  // him is asked before the sale changes, so that a refusal leaves the
  // ticket, its loyalty programme included, as it was.
  CClient clients;
  if (changement.parCarte) {
    char cle[dict::Client::CodeCarteFid.width] = {};
    const Chaine c = changement.code.Left(static_cast<int>(sizeof cle) - 1);
    std::memcpy(cle, c.GetString(), static_cast<size_t>(c.GetLength()));
    if (clients.GetEqual(6, cle, sizeof cle) < 0) return false;
  } else {
    char cle[CClient::kCodeSize] = {};
    const Chaine c = changement.code.Left(CClient::kCodeSize - 1);
    std::memcpy(cle, c.GetString(), static_cast<size_t>(c.GetLength()));
    if (clients.GetEqual(0, cle, sizeof cle) < 0) return false;
  }
  uint8_t* client = static_cast<uint8_t*>(clients.GetBuffer());
  const Chaine code = Texte(client, CClient::kCode, CClient::kCodeSize);
  if (confirmer && !demander(kMsgConfirmerClient, Chaine(kMsgConfirmerClient, nullptr), ITicketHost::iInformation, false))
    return false;
  if (verifier) {
    if (client[CClient::kCompteBloque]) {
      Chaine texte;
      texte.FormatId(CClient::kCompteBloqueMessage, code.GetString());
      Message(CClient::kCompteBloqueMessage, texte, ITicketHost::iErreur);
      return false;
    }
    if (clients.IsEncoursDepasse(false)) {
      Chaine texte;
      texte.FormatId(kMsgEncoursDepasse, code.GetString());
      if (!demander(kMsgEncoursDepasse, texte, ITicketHost::iAvertissement, true)) return false;
    }
  }
  // A customer with a held ticket is served by that ticket.
  if (ecran && !code.EqualsNoCase(ClientParDefaut())) {
    CPieceFO attente;
    const long position = attente.ChercherTicketClient(code.GetString());
    if (position >= 0) {
      if (demander(kMsgTicketEnAttente, Chaine(kMsgTicketEnAttente, nullptr), ITicketHost::iInformation, false)) {
        NouveauTicket(false, true);
        if (attente.RePos(position) >= 0 && OuvrirTicket(attente, Chaine())) attente.DeleteOneFO(position);
      }
      return false;
    }
  }
  // An expired loyalty card is renewed or given up.
  EDate aujourdhui;
  aujourdhui.Today();
  const EDate fin = RecordGet<EDate>(client, CClient::kDateFinFidelite);
  if (client[dict::Client::Fidelite.offset] && fin.IsValid() && fin < aujourdhui) {
    Chaine texte;
    texte.FormatId(kMsgCarteExpiree, Texte(client, CClient::kNom, CClient::kNomSize).GetString());
    const bool renouveler = !ecran || demander(kMsgCarteExpiree, texte, ITicketHost::iAvertissement, false);
    clients.RazFidelite(!renouveler);
    if (!renouveler) client[dict::Client::Fidelite.offset] = 0;
    if (clients.Update() < 0) return false;
  }
  bool appliquer = changement.appliquerTarifs;
  bool accepterRemises = true;
  if (ecran && appliquer && m_host->GetGrille() && m_host->GetGrille()->GetCount() > 0) {
    appliquer = demander(kMsgAppliquerTarifs, Chaine(kMsgAppliquerTarifs, nullptr), ITicketHost::iInformation, false);
    accepterRemises = appliquer;
  }

  ITicketHost::Etat* etat = Etat();
  std::vector<uint8_t>& copie = ecran ? etat->client : m_clientTest;
  const std::vector<uint8_t> clientAvant = copie;
  copie.assign(client, client + kTailleClient);
  if (!Demarrer()) {
    copie = clientAvant;
    return false;
  }

  // The previous customer's loyalty programme is undone.
  RetirerFidelite();

  // The salesperson of the customer, or the sale's for the customer.
  if (ecran) {
    etat->vendeur.resize(kTailleVendeur);
    const Chaine representant = Texte(copie.data(), CClient::kCodeRepresentant, CClient::kCodeRepresentantSize);
    if ((m_settings && m_settings->GetSaisirCodeVendeur() != 0) || representant.IsEmpty()) {
      if (etat->vendeur[CRepresentant::kCode] != 0) {
        std::memset(copie.data() + CClient::kCodeRepresentant, 0, CClient::kCodeRepresentantSize);
        std::memcpy(copie.data() + CClient::kCodeRepresentant, etat->vendeur.data() + CRepresentant::kCode,
                    strnlen(reinterpret_cast<const char*>(etat->vendeur.data()), CClient::kCodeRepresentantSize - 1));
      }
    } else {
      ChangerVendeur(representant, false, false, false, nullptr);
    }
  }

  uint8_t* e = Entete();
  const double taux = RecordGet<double>(e, P::TauxRemise.offset);
  const double tauxSupp = RecordGet<double>(e, P::TauxRemiseSupp.offset);
  const uint8_t remiseTTC = e[P::RemiseTTC.offset];
  const uint8_t tarif = e[P::NumTarif.offset];
  const Chaine representant = Texte(e, P::CodeRepresentant.offset, P::CodeRepresentant.width);
  m_PieceTmp.InitTiersClient(copie.data());
  if (!accepterRemises || (changement.garderRemises && (taux != 0 || tauxSupp != 0))) {
    RecordPut<double>(e, P::TauxRemise.offset, taux);
    RecordPut<double>(e, P::TauxRemiseSupp.offset, tauxSupp);
    e[P::RemiseTTC.offset] = remiseTTC;
  }
  if (!appliquer) e[P::NumTarif.offset] = tarif;
  if (!representant.IsEmpty()) {
    std::memset(e + P::CodeRepresentant.offset, 0, P::CodeRepresentant.width);
    std::memcpy(e + P::CodeRepresentant.offset, representant.GetString(), static_cast<size_t>(representant.GetLength()));
  }
  m_PieceTmp.CalcTotaux();
  m_PieceTmp.CalcResteAPayer();
  if (m_PieceTmp.Update() < 0) return false;

  if (ecran && m_host->GetAfficheur()) {
    AfficherCAJour();
    AfficherClientVendeur(copie.data());
    m_host->UpdateCaptions();
  }

  // The customer's loyalty reward.
  m_nMultipleFidelite = 1;
  std::vector<uint8_t> programme(kTailleFidelite, 0);
  Chaine offre;
  const int fois = CFidelite().RechercherGain(Entete(), programme.data(), offre, 1);
  const int32_t genre = RecordGet<int32_t>(programme.data(), dict::Fidelite::TypeGain.offset);
  const double valeur = RecordGet<double>(programme.data(), dict::Fidelite::ValeurGain.offset);
  m_PieceTmp.CalcTotaux();
  m_PieceTmp.CalcResteAPayer();
  const double tauxCumule = RecordGet<double>(Entete(), P::TauxRemiseGlobal.offset);
  if (genre == 0 || (genre == 1 && tauxCumule >= valeur)) offre.Empty();
  if (genre == 3) {
    const std::vector<uint8_t> avant(m_Fidelite, m_Fidelite + kTailleFidelite);
    SetFidelite(programme.data());
    const double montant = MontantFidelite(copie.data());
    SetFidelite(avant.data());
    if (tauxCumule >= montant) offre.Empty();
  }
  MAJListeTicket();

  if (appliquer) {
    const uint8_t mode1 = copie[dict::Client::TypeClient.offset];
    const uint8_t mode2 = copie[dict::Client::TypeClient.offset + 1];
    const uint8_t ttc = mode1 == 0 || (mode1 == 1 && mode2 == 0) ? 1 : 0;
    if (Entete()[P::TVAPortTicket.offset] != ttc) {
      Entete()[P::TVAPortTicket.offset] = ttc;
      if (ecran) m_host->SetToucheCochee(kToucheTicketTTC, ttc != 0);
    }
    ChangerTarif(copie[CClient::kTarif] < 5 ? copie[CClient::kTarif] : 0, 0, false, false);
  }

  if (!offre.IsEmpty()) {
    const bool oui = ecran ? demander(kMsgFidelite, offre + Chaine(kMsgProfiterOffre, nullptr),
                                      ITicketHost::iInformation, false)
                           : (std::rand() & 1) != 0;
    if (oui) {
      if (genre == 2) {
        if (ecran && !m_host->ChoisirArticleFidelite(programme.data(), fois + 1)) return false;
      } else if (genre == 1 || genre == 3) {
        m_nMultipleFidelite = fois + 1;
        SetFidelite(programme.data());
        e = Entete();
        e[P::RemiseEnMontant.offset] = genre == 3 ? 1 : programme[dict::Fidelite::MontantsTTC.offset];
        AppliquerFideliteEntete(copie.data());
        RecordPut<int16_t>(e, P::FideliteUtilisee.offset,
                            static_cast<int16_t>(RecordGet<uint16_t>(programme.data(), dict::Fidelite::CodeFidelite.offset)));
        m_PieceTmp.CalcTotaux();
        m_PieceTmp.CalcResteAPayer();
        m_PieceTmp.Update();
      }
      if (appliquer) ChangerTarif(copie[CClient::kTarif] < 5 ? copie[CClient::kTarif] : 0, 0, false, false);
    }
  }
  if (ecran) m_host->MAJBoutonsFonctions();
  return true;
}

void CTicket::RetirerFidelite() {
  if (RecordGet<uint16_t>(m_Fidelite, dict::Fidelite::CodeFidelite.offset) == 0) return;
  const int32_t genre = RecordGet<int32_t>(m_Fidelite, dict::Fidelite::TypeGain.offset);
  uint8_t* e = Entete();
  if (genre == 2) {
    std::vector<std::vector<uint8_t>> cadeaux;
    m_PieceTmp.SetKeyRangeLignes();
    for (long p = Lignes().GetFirst(CLigne::kCleLigne); p >= 0; p = Lignes().GetNext())
      if (RecordGet<int16_t>(static_cast<const uint8_t*>(Lignes().GetBuffer()), dict::Ligne::NumFidelite.offset) != 0)
        cadeaux.emplace_back(static_cast<const uint8_t*>(Lignes().GetBuffer()),
                             static_cast<const uint8_t*>(Lignes().GetBuffer()) + CLigne::kTailleCle);
    for (const auto& cle : cadeaux) {
      SupprimerLigne(cle.data(), true, false);
      if (!m_bTestAuto && m_host) m_host->MAJBoutonsFonctions();
    }
    if (!m_bTestAuto && m_host) RedrawListeTicket(0, nullptr);
  } else if (genre == 1 || genre == 3) {
    if (genre == 1) {
      RecordPut<double>(e, P::TauxRemise.offset, 0);
      RecordPut<double>(e, P::TauxRemiseSupp.offset, 0);
      e[P::RemiseTTC.offset] = 0;
      e[P::RemiseSuppEnMontant.offset] = 0;
    } else {
      e[P::RemiseEnMontant.offset] = 1;
      e[P::RemiseTTC.offset] = 0;
      e[P::RemiseSuppEnMontant.offset] = 0;
      RecordPut<double>(e, P::TauxRemiseSupp.offset, 0);
      RecordPut<double>(e, P::MontantRemiseSupp.offset, 0);
      RecordPut<double>(e, P::MontantRemiseTTC.offset, 0);
      m_PieceTmp.CalcTauxRemise();
    }
    m_PieceTmp.CalcExtensions();
    RecordPut<int16_t>(e, P::FideliteUtilisee.offset, 0);
    RecordPut<double>(e, P::BaseFid.offset, 0);
  }
  SetFidelite(nullptr);
}

void CTicket::ChangerTarif(uint8_t index, int recalcul, bool changementTVA, bool selectionSeule) {
  Vistrel trace("CTicket::ChangerTarif", kTraceTickets);
  const int64_t debut = Millisecondes();
  int64_t etape = debut;
  auto tracer = [&](const char* quoi) {
    const int64_t maintenant = Millisecondes();
    Chaine texte;
    texte.Format("CTicket::ChangerTarif  %s %d ms", quoi, static_cast<int>(maintenant - etape));
    trace.Print(texte);
    etape = maintenant;
  };
  if (index > 4) index = 0;
  ITicketHost::Etat* etat = Etat();
  const bool ecran = !m_bTestAuto && etat;
  if (ecran) {
    RefreshBtnsTarif(index);
    tracer("RefreshBtnsTarif()");
    etat->tarifCourant = index;
    if (SAfficheurTextes* afficheur = m_host->GetAfficheur()) afficheur->tarif = NomTarif(index);
    m_host->UpdateCaptions();
    tracer("UpdateCaptions()");
    tracer("RedrawWindow()");
  }
  if (!m_bTicketEnCours) return;
  uint8_t* e = Entete();
  e[P::NumTarif.offset] = index;
  // The lines to change: the rows of the grid (the selected ones only when
  // asked), else every line.
  std::vector<std::vector<uint8_t>> cles;
  std::vector<CLigneRecord*> lignesAbonnement;
  CGrilleTicket* grille = ecran ? m_host->GetGrille() : nullptr;
  if (grille) {
    const std::vector<CLigneRecord*>& selection = grille->GetSelection();
    for (int i = 0; i < grille->GetCount(); ++i) {
      CLigneRecord* ligne = grille->GetAt(i);
      if (selectionSeule && std::find(selection.begin(), selection.end(), ligne) == selection.end()) continue;
      if (ligne->m_genre != CLigneRecord::rArticle && ligne->m_genre != CLigneRecord::rAbonnement) continue;
      cles.emplace_back(ligne->m_cle, ligne->m_cle + CLigneRecord::kTailleCle);
      if (ligne->m_genre == CLigneRecord::rAbonnement) lignesAbonnement.push_back(ligne);
    }
  } else {
    m_PieceTmp.SetKeyRangeLignes();
    for (long p = Lignes().GetFirst(CLigne::kCleLigne); p >= 0; p = Lignes().GetNext()) {
      const auto* l = static_cast<const uint8_t*>(Lignes().GetBuffer());
      if (l[dict::Ligne::TypeLigne.offset] == CLigne::kLigneArticle ||
          l[dict::Ligne::TypeLigne.offset] == CLigne::kLigneAbonnement)
        cles.emplace_back(l, l + CLigne::kTailleCle);
    }
  }
  int nbLignes = 0;
  bool articleChange = false;
  const bool ecrit = Ecrire([&] {
    for (const auto& cle : cles) {
      if (!LireLigne(cle.data())) continue;
      auto* l = static_cast<uint8_t*>(Lignes().GetBuffer());
      if (RecordGet<int32_t>(l, dict::Ligne::NumAbonnement.offset) != 0) continue;
      l[dict::Ligne::NumTarif.offset] = index;
      if (Lignes().Update() < 0) return false;
      ++nbLignes;
      if (l[dict::Ligne::TypeLigne.offset] == CLigne::kLigneArticle) articleChange = true;
    }
    if (!articleChange) return m_PieceTmp.Update() >= 0;
    int mode = changementTVA ? 65 : 1;
    if (Entete()[P::TypePiece.offset] == TypePiece::kTicketCaisse) mode += 128;
    if (!m_PieceTmp.ModifTarifLignes(mode) && m_PieceTmp.IsEchecTarifLignes()) return false;
    tracer("ModifTarifLignes()");
    m_PieceTmp.RecalculLignes(nullptr, nullptr, recalcul != 0, false, 1, true);
    m_PieceTmp.CalcResteAPayer();
    tracer("RecalculLignes()");
    const bool ok = m_PieceTmp.Update() >= 0;
    tracer("Update()");
    return ok;
  });
  for (CLigneRecord* ligne : lignesAbonnement) ligne->m_nomTarif = NomTarif(index);
  if (!ecrit || !articleChange) {
    if (grille) grille->Populate();
    return;
  }
  MAJListeTicket();
  tracer("MAJListeTicket()");
  Chaine texte;
  texte.Format("*** CTicket::ChangerTarif  (%d lignes) Global = %d ms", nbLignes,
               static_cast<int>(Millisecondes() - debut));
  trace.Print(texte);
}

void CTicket::BasculerTicketTTC() {
  ChangerTarif(Entete()[P::NumTarif.offset], 1, true, false);
  m_PieceTmp.RecalcPiece(true);
}

bool CTicket::ChangerVendeur(const Chaine& code, bool afficher, bool droits, bool confirmer, int* resultat) {
  ITicketHost::Etat* etat = Etat();
  if (m_bTestAuto || !etat) {
    afficher = droits = confirmer = false;
    if (m_bTicketEnCours && code == Texte(Entete(), P::CodeRepresentant.offset, P::CodeRepresentant.width))
      return true;
  } else {
    etat->vendeur.resize(kTailleVendeur);
    if (code.IsEmpty() || code == Texte(etat->vendeur.data(), CRepresentant::kCode, CRepresentant::kCodeSize))
      return true;
  }
  auto refuser = [&] {
    if (resultat) *resultat = 0;
    return false;
  };
  CRepresentant representants;
  char cle[CRepresentant::kCodeSize] = {};
  const Chaine c = code.Left(CRepresentant::kCodeSize - 1);
  std::memcpy(cle, c.GetString(), static_cast<size_t>(c.GetLength()));
  if (representants.GetEqual(0, cle, sizeof cle) < 0) return refuser();
  const auto* v = static_cast<const uint8_t*>(representants.GetBuffer());
  if (confirmer && !m_host->Demander(kMsgConfirmerVendeur, Chaine(kMsgConfirmerVendeur, nullptr),
                                     ITicketHost::iInformation, false))
    return refuser();
  if (droits) {
    if (representants.HasMotDePasseCaisse() && m_settings && m_settings->GetSaisirCodeVendeurOuverture() &&
        !m_host->SaisirMotDePasseVendeur(c))
      return refuser();
    ELogin2& login = GetELogin();
    const Chaine precedent = login.GetCurrentUser();
    if (!login.SetCurrentUser(c) || !login.HasRight(kDroitVente)) {
      // The previous salesperson stays the current user.
      if (!login.SetCurrentUser(precedent)) EWistral::ResetCurrentUser();
      Chaine texte;
      texte.FormatId(kMsgVendeurSansDroit, Texte(v, CRepresentant::kPrenom, CRepresentant::kPrenomSize).GetString(),
                     Texte(v, CRepresentant::kNom, CRepresentant::kNomSize).GetString());
      Message(kMsgVendeurSansDroit, texte, ITicketHost::iErreur);
      return refuser();
    }
    if (CUserListCommerciaux* liste = CContexteConnexion::Courante(); liste && liste->IsSansAdministrateur())
      Message(CUserListCommerciaux::kMsgSansAdministrateur, Chaine(CUserListCommerciaux::kMsgSansAdministrateur, nullptr),
              ITicketHost::iAvertissement);
  }
  if (!Demarrer()) return refuser();
  if (etat && !m_bTestAuto) etat->vendeur.assign(v, v + kTailleVendeur);
  uint8_t* e = Entete();
  std::memset(e + P::CodeRepresentant.offset, 0, P::CodeRepresentant.width);
  std::memcpy(e + P::CodeRepresentant.offset, c.GetString(), static_cast<size_t>(c.GetLength()));
  m_PieceTmp.ModifTarifLignes(CPiece::mtRepresentant);
  m_PieceTmp.Update();
  if (afficher && m_host->GetAfficheur()) {
    AfficherClientVendeur(etat->client.empty() ? std::vector<uint8_t>(kTailleClient).data() : etat->client.data());
    m_host->UpdateCaptions();
  }
  return true;
}
