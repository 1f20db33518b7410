#include "business/parties/CGenerationBonsAchat.h"

#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CClient.h"
#include "business/parties/CFidelite.h"
#include "data/CLockDossier.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "dict/Societe.h"
#include "trace/Vistrel.h"

namespace generation_bons_achat {

constexpr int kTraceBons = 8;
constexpr int kTotalPoints = dict::Client::TotalPoints.offset;
constexpr int kTotalMontant = dict::Client::TotalMontantFidelite.offset;
constexpr int kTotalPassages = dict::Client::TotalPassages.offset;

// A fixed text field as a Chaine (up to its first zero).
Chaine ChampBons(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset),
                static_cast<int>(strnlen(reinterpret_cast<const char*>(r + offset), taille)));
}

// Whether `valeur` lies in [de, a] when the range is on and its end given.
bool DansPlage(bool active, const Chaine& de, const Chaine& a, const Chaine& valeur) {
  if (!active || a.IsEmpty()) return true;
  return !(valeur < de) && !(a < valeur);
}

// The customer's figure on the programme's basis; false for a basis the
// generation does not know.
bool FigureClient(const uint8_t* client, int32_t base, double& figure) {
  switch (base) {
    case CFidelite::kParPoints: figure = RecordGet<int32_t>(client, kTotalPoints); return true;
    case CFidelite::kParMontant: figure = RecordGet<double>(client, kTotalMontant); return true;
    case CFidelite::kParPassages: figure = RecordGet<int32_t>(client, kTotalPassages); return true;
    default: return false;
  }
}

bool SeuilAtteint(const uint8_t* client, const uint8_t* programme) {
  const double seuil = RecordGet<double>(programme, CFidelite::kSeuil);
  return RecordGet<double>(client, kTotalMontant) >= seuil || RecordGet<int32_t>(client, kTotalPoints) >= seuil ||
         RecordGet<int32_t>(client, kTotalPassages) >= seuil;
}

}  // namespace generation_bons_achat

namespace WB = generation_bons_achat;

CGenerationBonsAchat::CGenerationBonsAchat(const Chaine& clientExclu)
    : m_clientExclu(clientExclu.Left(CClient::kCodeSize - 1)) {
  m_param.date.Today();
}

void CGenerationBonsAchat::InitClient(const Chaine& code) {
  m_param.mode = SParamBonsAchat::kFidelite;
  m_param.plageClients = true;
  m_param.clientDe = code;
  m_param.clientA = code;
  m_param.plageFamilles = false;
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  m_param.validite = societe ? RecordGet<uint16_t>(societe, dict::Societe::DureeValiditeFidelite.offset) : 0;
}

bool CGenerationBonsAchat::NumeroterBon(uint8_t kind, int32_t& numero) {
  CSociete societe;
  if (societe.GetFirst(0) < 0) return false;
  return societe.GetNumeroBonAchat(kind, numero, true, false) && numero > 0;
}

long CGenerationBonsAchat::InsererBon(CBonAchats& bons) { return bons.Insert(); }

EDate CGenerationBonsAchat::Aujourdhui() const {
  EDate jour;
  jour.Today();
  return jour;
}

void CGenerationBonsAchat::Tracer(const Chaine& texte) {
  m_traces.push_back(texte);
  Vistrel trace("CGenerationBonsAchat::GenererBonsFidelite", WB::kTraceBons);
  trace.Print(texte);
}

uint8_t* CGenerationBonsAchat::NouveauBon(CBonAchats& bons, uint8_t kind, double montant) const {
  bons.InitBuffer();
  auto* b = static_cast<uint8_t*>(bons.GetBuffer());
  b[CBonAchats::kTypeBon] = kind;
  RecordPut<EDate>(b, CBonAchats::kDateEmission, m_param.date);
  m_param.libelle.CopyToBuffer(reinterpret_cast<char*>(b + CBonAchats::kLibelle), dict::BonAchats::Libelle.width, 0);
  RecordPut<double>(b, CBonAchats::kMontant, montant);
  RecordPut<uint16_t>(b, CBonAchats::kDureeValidite, m_param.validite);
  return b;
}

void CGenerationBonsAchat::GenererBonsFidelite(const uint8_t* programme, const uint8_t* piece, const uint8_t* paiement) {
  m_bons.clear();
  m_traces.clear();
  if (m_param.mode == SParamBonsAchat::kFidelite)
    GenererFidelite(programme, piece, paiement);
  else
    GenererSerie();
}

void CGenerationBonsAchat::GenererFidelite(const uint8_t* programme, const uint8_t* piece, const uint8_t* paiement) {
  CClient clients;
  clients.SetChargerContacts(false);
  const Chaine& defaut = m_clientExclu;
  const EDate aujourdhui = Aujourdhui();
  // The customers first: a customer's update moves nothing in this walk.
  std::vector<long> positions;
  for (long pos = clients.GetFirst(0); pos >= 0; pos = clients.GetNext()) {
    const auto* c = static_cast<const uint8_t*>(clients.GetBuffer());
    const Chaine code = WB::ChampBons(c, CClient::kCode, CClient::kCodeSize);
    if (!WB::DansPlage(m_param.plageClients, m_param.clientDe, m_param.clientA, code)) continue;
    if (!WB::DansPlage(m_param.plageFamilles, m_param.familleDe, m_param.familleA,
                       WB::ChampBons(c, CClient::kCodeFamille, CClient::kCodeFamilleSize)))
      continue;
    if (!defaut.IsEmpty() && code == defaut) continue;
    if (c[CClient::kFidelite] == 0 || RecordGet<EDate>(c, CClient::kDateFinFidelite) < aujourdhui ||
        m_param.date < RecordGet<EDate>(c, CClient::kDateDebutFidelite))
      continue;
    positions.push_back(pos);
  }
  int index = 0;
  for (long pos : positions) {
    if (clients.RePos(pos) < 0) continue;
    if (m_progression) {
      const auto* c = static_cast<const uint8_t*>(clients.GetBuffer());
      m_progression(++index, 0, WB::ChampBons(c, CClient::kCode, CClient::kCodeSize),
                    WB::ChampBons(c, CClient::kNom, CClient::kNomSize));
    }
    GenererClient(clients, programme, piece, paiement);
  }
}

void CGenerationBonsAchat::GenererClient(CClient& clients, const uint8_t* programme, const uint8_t* piece,
                                  const uint8_t* paiement) {
  CFidelite programmes;
  std::vector<uint8_t> choisi;
  if (programme) {
    choisi.assign(programme, programme + CFidelite::kTailleRecord);
  } else {
    const auto* c = static_cast<const uint8_t*>(clients.GetBuffer());
    for (long p : m_param.programmes)
      if (programmes.RePos(p) >= 0) {
        const auto* f = static_cast<const uint8_t*>(programmes.GetBuffer());
        if (WB::SeuilAtteint(c, f)) choisi.assign(f, f + CFidelite::kTailleRecord);
      }
  }
  if (choisi.empty()) return;
  const int16_t numeroProgramme = RecordGet<int16_t>(choisi.data(), CFidelite::kCodeFidelite);
  if (numeroProgramme == 0 || programmes.GetEqual(0, &numeroProgramme, sizeof numeroProgramme) < 0) return;
  const auto* f = static_cast<const uint8_t*>(programmes.GetBuffer());
  const double seuil = RecordGet<double>(f, CFidelite::kSeuil);
  const int32_t base = RecordGet<int32_t>(f, CFidelite::kTypeCarte);
  const Chaine code = WB::ChampBons(static_cast<const uint8_t*>(clients.GetBuffer()), CClient::kCode, CClient::kCodeSize);
  if (seuil <= 0) {
    Chaine texte;
    texte.Format("Programme %d sans seuil : aucun bon pour %s", numeroProgramme, code.GetString());
    Tracer(texte);
    return;
  }
  const long position = clients.GetCurrent();
  if (clients.Lock(position, true) < 0 || clients.RePos(position) < 0) {
    clients.Unlock();
    return;
  }
  CBonAchats bons;
  if (!bons.StartTransaction()) {
    clients.Unlock();
    return;
  }
  const size_t avant = m_bons.size();
  int ecrits = 0;
  bool ok = true;
  auto* c = static_cast<uint8_t*>(clients.GetBuffer());
  double figure = 0;
  while (ok && WB::FigureClient(c, base, figure) && figure >= seuil) {
    uint8_t* b = NouveauBon(bons, CBonAchats::kBonAchat, RecordGet<double>(f, CFidelite::kValeurGain));
    std::memcpy(b + CBonAchats::kCodeClient, c + CClient::kCode, CBonAchats::kTailleCodeClient);
    RecordPut<int16_t>(b, CBonAchats::kCodeFidelite, numeroProgramme);
    RecordPut<int32_t>(b, CBonAchats::kEtatBon, CBonAchats::kVendu);
    if (piece) {
      std::memcpy(b + CBonAchats::kVentePrefixe, piece + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
      RecordPut<int32_t>(b, CBonAchats::kVenteNumero, RecordGet<int32_t>(piece, CPiece::kNumeroPiece));
      if (paiement) {
        RecordPut<int32_t>(b, CBonAchats::kVenteGroupe, RecordGet<int32_t>(paiement, CPaiement::kNumPaiement));
        RecordPut<double>(b, CBonAchats::kVentePosition, RecordGet<double>(paiement, CPaiement::kPosPaiement));
      }
    }
    b[CBonAchats::kDeduireFidelite] = f[CFidelite::kDeduireBonAchat];
    int32_t numero = 0;
    if (!NumeroterBon(CBonAchats::kBonAchat, numero)) {
      Chaine texte;
      texte.Format("Aucun numéro de bon d'achat : client %s ignoré", code.GetString());
      Tracer(texte);
      ok = false;
      break;
    }
    RecordPut<int32_t>(b, CBonAchats::kNumBon, numero);
    const long pos = InsererBon(bons);
    if (pos < 0) {  // none of the customer's vouchers stays, nor their numbers
      ok = false;
      break;
    }
    if (!clients.AppliquerFidelite(f, m_param.date, numero)) {
      ok = false;
      break;
    }
    clients.CalcTotauxFidelite();
    m_bons.push_back(static_cast<int32_t>(pos));
    ++ecrits;
    double apres = 0;
    if (!WB::FigureClient(c, base, apres) || !(apres < figure)) {
      Chaine texte;
      texte.Format("Le programme %d ne diminue pas les compteurs de %s : arrêt", numeroProgramme, code.GetString());
      Tracer(texte);
      break;
    }
  }
  if (ok && ecrits > 0) {
    clients.CalcExtensions();
    ok = clients.Update(position) >= 0;
  }
  if (ok && bons.CloseTransaction()) {
    clients.Unlock();
    return;
  }
  bons.AbortTransaction();
  m_bons.resize(avant);
  clients.Unlock();
}

void CGenerationBonsAchat::GenererSerie() {
  const int nombre = m_param.nombre < 0 ? 0 : m_param.nombre > kMaxSerie ? kMaxSerie : m_param.nombre;
  if (nombre == 0) return;
  CBonAchats bons;
  if (!bons.StartTransaction()) return;
  const uint8_t kind = m_param.chequesCadeau ? CBonAchats::kChequeCadeau : CBonAchats::kBonAchat;
  bool ok = true;
  for (int i = 1; i <= nombre; ++i) {
    uint8_t* b = NouveauBon(bons, kind, m_param.montant);
    if (!m_param.chequesCadeau) RecordPut<int32_t>(b, CBonAchats::kEtatBon, CBonAchats::kVendu);
    int32_t numero = 0;
    // The counter at its limit gives no further number: the run ends with
    // the documents numbered so far.
    if (!NumeroterBon(kind, numero)) break;
    RecordPut<int32_t>(b, CBonAchats::kNumBon, numero);
    if (m_progression) {
      Chaine rang, libelle;
      rang.Format("%ld", static_cast<long>(i));
      libelle.Format(m_param.chequesCadeau ? "Chèque Cadeau N° %ld" : "Bon d'achat N° %ld", static_cast<long>(numero));
      m_progression(i, nombre, rang, libelle);
    }
    const long pos = InsererBon(bons);
    if (pos < 0) {
      ok = false;
      break;
    }
    m_bons.push_back(static_cast<int32_t>(pos));
  }
  if (ok && bons.CloseTransaction()) return;
  bons.AbortTransaction();
  m_bons.clear();
}

bool GenererBonsAchat(QWidget* parent, CGenerationBonsAchat& wizard, const std::function<bool(CGenerationBonsAchat&)>& assistant,
                      const std::function<void(const std::vector<int32_t>&, int)>& imprimer) {
  CLockDossier verrou(0, CGenerationBonsAchat::kOperation);
  if (!verrou.IsLocked()) {
    EAppServices::ShowTaskMessage(parent, Texte(CGenerationBonsAchat::kTitreImpossible), EAppServices::kTaskButtonOk,
                                  Texte(CGenerationBonsAchat::kMsgEnCoursAilleurs), EAppServices::kTaskIconWarning,
                                  EAppServices::kIdOk);
    return false;
  }
  if (!assistant || !assistant(wizard)) return false;
  wizard.GenererBonsFidelite(nullptr, nullptr);
  if (wizard.GetNbBons() > 0) {
    if (imprimer)
      imprimer(wizard.GetBons(),
               wizard.m_param.mode == SParamBonsAchat::kSerie && wizard.m_param.chequesCadeau ? 2 : 1);
  } else {
    EAppServices::ShowTaskMessage(parent, Texte(CGenerationBonsAchat::kMsgAucunBon), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, EAppServices::kIdOk);
  }
  return true;
}
