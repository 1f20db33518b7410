#include "register/settings/preferences/CaissePrefOK.h"

#include <stdio.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "base/StringText.h"
#include "business/company/CIDCaisse.h"
#include "business/company/CSociete.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CBonAchats.h"
#include "data/EAppServices.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDicoLoader.h"
#include "framework/orvasse/ESchema.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/settings/RegisterTheme.h"
#include "register/settings/VerifierDonneesCaisse.h"
#include "register/settings/preferences/TexteAccueil.h"

namespace caisse_prefs {

namespace {

using namespace register_settings;

constexpr uint8_t kTypeTicket = 24;
constexpr uint8_t kNatureEspeces = 4;
// The documents a register may number at most, when moving past the
// numbers its tickets already carry.
constexpr int kTicketsParcourus = 100000;
// The five validity durations, in the order they are asked about.
constexpr uint32_t kDurees[] = {kVarDureeFidelite, kVarDureeAvoirs, kVarDureeBonsAchat, kVarDureeChequesCadeau,
                                kVarDureeAbonnements};

// The key of a ticket of register `prefixe`.
void CleTicket(uint8_t (&cle)[9], const Chaine& prefixe, uint32_t numero) {
  std::memset(cle, 0, sizeof cle);
  cle[0] = kTypeTicket;
  std::memcpy(cle + 1, prefixe.GetString(), std::min<size_t>(prefixe.GetLength(), CPiece::kTaillePrefixe - 1));
  std::memcpy(cle + 5, &numero, sizeof numero);
}

bool TicketExiste(CPiece& pieces, const Chaine& prefixe, uint32_t numero) {
  uint8_t cle[9];
  CleTicket(cle, prefixe, numero);
  const bool existe = pieces.GetEqual(0, cle, sizeof cle) >= 0;
  pieces.Unlock();
  return existe;
}

Chaine Texte2(unsigned id, const char* a, long b) {
  Chaine texte;
  texte.FormatId(id, a, b);
  return texte;
}

}  // namespace

const DVariable* VariableSociete(uint32_t id) {
  ESchema* schema = ESchema::GetCurrent();
  DDicoHandler* dico = schema ? schema->GetDico() : nullptr;
  return dico ? dynamic_cast<const DVariable*>(dico->GetItem(id)) : nullptr;
}

namespace {

// An integer field of at most 8 bytes.
const DVariable* VariableEntiere(uint32_t id) {
  const DVariable* variable = VariableSociete(id);
  if (!variable || variable->GetOffset() < 0 || variable->GetSize() <= 0 || variable->GetSize() > 8) return nullptr;
  return variable;
}

}  // namespace

uint64_t LireVariable(const void* record, uint32_t id) {
  const DVariable* variable = VariableEntiere(id);
  if (!variable || !record) return 0;
  uint64_t value = 0;
  std::memcpy(&value, static_cast<const uint8_t*>(record) + variable->GetOffset(), variable->GetSize());
  return value;
}

bool EcrireVariable(void* record, uint32_t id, uint64_t value) {
  const DVariable* variable = VariableEntiere(id);
  if (!variable || !record) return false;
  std::memcpy(static_cast<uint8_t*>(record) + variable->GetOffset(), &value, variable->GetSize());
  return true;
}

bool IsJourTicketValide(uint64_t jour, uint64_t ticket) {
  if (jour < 1 || jour > kJourMaximum || ticket < 1) return false;
  return ticket <= (jour == kJourMaximum ? kTicketMaximumDernierJour : kTicketMaximum);
}

uint64_t ProchainTicket(const CRegisterSettings& settings, const Chaine& prefixe, bool automatique,
                        uint32_t aujourdhui) {
  uint64_t numero = automatique ? uint64_t{aujourdhui} * 10000 + 1 : settings.GetFuturNoTicket();
  if (prefixe.IsEmpty() || !ESchema::GetCurrent()) return numero;
  CPiece pieces;
  for (int i = 0; i < kTicketsParcourus && numero <= UINT32_MAX; ++i) {
    if (!TicketExiste(pieces, prefixe, static_cast<uint32_t>(numero))) break;
    numero = CRegisterSettings::NextTicketNumber(numero);
  }
  return numero;
}

CUsageExclusif::CUsageExclusif(EDicoLoader* loader, ESchema* schema) : m_loader(loader), m_schema(schema) {
  if (m_loader)
    m_acquis = m_loader->SetExclusive(true);
  else if (m_schema)
    m_acquis = !m_schema->IsExclusive() && m_schema->SetExclusive(true);
}

CUsageExclusif::~CUsageExclusif() {
  if (!m_acquis) return;
  if (m_loader)
    m_loader->SetExclusive(false);
  else
    m_schema->SetExclusive(false);
}

void COkPreferences::Refuser(Page page, int champ, const Chaine& texte, int icone) {
  m_feuille.MontrerChamp(page, champ);
  m_feuille.Afficher(texte, icone);
  m_feuille.MontrerChamp(page, champ);
}

bool COkPreferences::SousLeMaximum(uint64_t numero, int champ) {
  if (numero < kNumeroMaximum) return true;
  Chaine texte;
  texte.FormatId(kMsgMaximum, static_cast<unsigned long>(kNumeroMaximum));
  Refuser(Page::kVentes, champ, texte, EAppServices::kTaskIconError);
  return false;
}

bool COkPreferences::VerifierBonAchat(int kind) {
  const void* record = m_dossier.societe->GetBuffer();
  const bool bon = kind == CBonAchats::kBonAchat;
  const int champ = bon ? kChampBonAchat : kChampChequeCadeau;
  const uint64_t numero = LireVariable(record, bon ? kVarNumBonAchat : kVarNumChequeCadeau);
  if (!SousLeMaximum(numero, champ)) return false;
  CBonAchats bons;
  uint8_t cle[CBonAchats::kTailleCle] = {};
  cle[CBonAchats::kTypeBon] = static_cast<uint8_t>(kind);
  const auto n = static_cast<int32_t>(numero);
  std::memcpy(cle + CBonAchats::kNumBon, &n, sizeof n);
  if (!bons.IsNumeroDepasse(cle)) return true;
  int32_t dernier;
  std::memcpy(&dernier, static_cast<const uint8_t*>(bons.GetBuffer()) + CBonAchats::kNumBon, sizeof dernier);
  Refuser(Page::kVentes, champ,
          Texte2(kMsgDernierNumero, Texte(bon ? kLibelleBonAchat : kLibelleChequeCadeau).GetString(), dernier),
          EAppServices::kTaskIconError);
  return false;
}

bool COkPreferences::VerifierAvoir() {
  const uint64_t numero = LireVariable(m_dossier.societe->GetBuffer(), kVarNumAvoir);
  if (!SousLeMaximum(numero, kChampAvoir)) return false;
  CAvoirs avoirs;
  if (!avoirs.IsNumeroDepasse(static_cast<uint32_t>(numero))) return true;
  uint32_t dernier;
  std::memcpy(&dernier, static_cast<const uint8_t*>(avoirs.GetBuffer()) + CAvoirs::kNumAvoir, sizeof dernier);
  Refuser(Page::kVentes, kChampAvoir,
          Texte2(kMsgDernierNumero, Texte(kLibelleAvoir).GetString(), static_cast<long>(dernier)),
          EAppServices::kTaskIconError);
  return false;
}

bool COkPreferences::VerifierTicket(const SVentes& ventes) {
  if (LireVariable(m_dossier.societe->GetBuffer(), kVarNumerotationAuto) != 0) return true;
  const uint64_t numero = uint64_t{ventes.jour} * 10000 + ventes.ticket;
  CPiece pieces;
  const Chaine& prefixe = m_dossier.numeroCaisse;
  if (numero <= UINT32_MAX) {
    char entree[CPiece::kTaillePrefixe] = {};
    std::memcpy(entree, prefixe.GetString(), std::min<size_t>(prefixe.GetLength(), CPiece::kTaillePrefixe - 1));
    auto n = static_cast<int32_t>(static_cast<uint32_t>(numero));
    if (m_dossier.societe->IsNumeroLibre(kTypeTicket, entree, n) &&
        !TicketExiste(pieces, prefixe, static_cast<uint32_t>(numero)))
      return true;
  }
  // The register's last ticket, in the order of its numbers.
  uint8_t cle[9];
  CleTicket(cle, prefixe, 0);
  uint32_t dernier = 0;
  int32_t jour = 0;
  int16_t ticket = 0;
  for (long p = pieces.GetGreaterEqual(0, cle, 5); p >= 0; p = pieces.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
    if (std::memcmp(r, cle, 5) != 0) break;
    uint32_t n;
    std::memcpy(&n, r + 5, sizeof n);
    if (n < dernier) continue;
    dernier = n;
    std::memcpy(&jour, r + CPiece::kNumCaisseTicket, sizeof jour);
    std::memcpy(&ticket, r + CPiece::kNumTicket, sizeof ticket);
  }
  pieces.Unlock();
  Chaine texte;
  texte.FormatId(kMsgDernierTicket, static_cast<int>(jour), static_cast<int>(ticket));
  Refuser(Page::kVentes, kChampTicket, texte, EAppServices::kTaskIconError);
  return false;
}

bool COkPreferences::VerifierCaisse() {
  const SCaisse* caisse = m_feuille.Caisse();
  CRegisterSettings& settings = *m_dossier.settings;
  if (!caisse) {
    // Never shown: the keys the file holds must be there.
    if (settings.GetModeReglementEspeces().IsEmpty()) {
      Refuser(Page::kCaisse, kChampModeEspeces, Texte(kMsgModeEspeces), EAppServices::kTaskIconWarning);
      return false;
    }
    if (settings.GetClientParDefaut().IsEmpty()) {
      Refuser(Page::kCaisse, kChampClient, Texte(kMsgClient), EAppServices::kTaskIconWarning);
      return false;
    }
    return true;
  }
  CClient clients;
  uint8_t code[CClient::kCodeSize] = {};
  std::memcpy(code, caisse->client.GetString(), std::min<size_t>(caisse->client.GetLength(), sizeof code - 1));
  const bool client = !caisse->client.IsEmpty() && clients.GetEqual(0, code, 0) >= 0;
  clients.Unlock();
  if (!client) {
    Refuser(Page::kCaisse, kChampClient, Texte(kMsgClient), EAppServices::kTaskIconWarning);
    return false;
  }
  CModeRegl modes;
  uint8_t mode[CModeRegl::kTailleCode] = {};
  std::memcpy(mode, caisse->modeEspeces.GetString(), std::min<size_t>(caisse->modeEspeces.GetLength(), sizeof mode - 1));
  const bool especes = !caisse->modeEspeces.IsEmpty() && modes.GetEqual(0, mode, 0) >= 0 &&
                       static_cast<const uint8_t*>(modes.GetBuffer())[CModeRegl::kNature] == kNatureEspeces;
  modes.Unlock();
  if (!especes) {
    Refuser(Page::kCaisse, kChampModeEspeces, Texte(kMsgModeEspeces), EAppServices::kTaskIconWarning);
    return false;
  }
  return true;
}

bool COkPreferences::EcrireFichier() {
  const SVentes* ventes = m_feuille.Ventes();
  const SCaisse* caisse = m_feuille.Caisse();
  const SReglements* regl = m_feuille.Reglements();
  // A file no page changed keeps its bytes.
  if (ventes && !ventes->modifie) ventes = nullptr;
  if (!ventes && !caisse && !regl && !m_feuille.AutresCles()) return true;
  CRegisterSettings::Writer w(*m_dossier.settings);
  bool ok = w.IsOpen();
  if (ventes) {
    Chaine numero;
    numero.SetUInt64(uint64_t{ventes->jour} * 10000 + ventes->ticket);
    ok = ok && w.Set(kVentes, kFuturNoTicket, numero);
  }
  if (caisse) {
    ok = ok && w.Set(kVentes, kClientParDefaut, caisse->client) && w.SetFlag(kVentes, kCodePostalVente, caisse->codePostal) &&
         w.SetFlag(kVentes, kVenteOuverture, caisse->venteOuverture) &&
         w.SetFlag(kVentes, kSaisirCodeVendeurOuverture, caisse->vendeurOuverture) &&
         w.SetNumber(kVentes, kSaisirCodeVendeur, caisse->saisirVendeur) &&
         w.SetFlag(kVentes, kClavierTactile, caisse->clavier) && w.SetFlag(kVentes, kEcranParametre, caisse->ecranParametre) &&
         w.SetFlag(kVentes, kModificationPrixUnitaire, caisse->prixUnitaire) &&
         w.SetFlag(kVentes, kExclureDeLaFidelite, caisse->exclureFidelite) &&
         w.SetNumber(kVentes, kTimerVerrousEdv, caisse->timerVerrous) && w.SetFlag(kVentes, kVerrousEdv, caisse->verrous) &&
         w.Set(kCaisse, kModeReglementEspeces, caisse->modeEspeces) &&
         w.SetFlag(kCaisse, kProposerInitialisation, caisse->proposerInitialisation) &&
         w.SetFlag(kCaisse, kDeclarationMontants, caisse->declarationMontants);
  }
  if (regl) {
    const char* cles[] = {kEspeces, kCheques, kCB, kTR, kChequeVacances, kBA};
    for (size_t i = 0; i < regl->tiroirs.size(); ++i) ok = ok && w.SetBoolean(kReglements, cles[i], regl->tiroirs[i]);
    ok = ok && w.SetBoolean(kReglements, kMonnaieTR, regl->monnaieTR) && w.SetBoolean(kReglements, kTropPercu, regl->tropPercu);
  }
  ok = ok && m_feuille.EcrireAutresCles(w);
  return ok && w.Commit();
}

bool COkPreferences::EcrireSociete() {
  CSociete& societe = *m_dossier.societe;
  societe.SaveBuffer();
  long position = VerifierDonneesCaisse(societe, m_dossier.settings, m_dossier.caisse);
  if (position < 0) position = societe.GetCurrent();
  const bool verrou = position >= 0 && societe.Lock(position, true) >= 0;
  societe.RestoreBuffer();
  const bool ecrit = verrou && societe.Update(position) >= 0;
  if (verrou) societe.Unlock();
  VerifierDonneesCaisse(societe, m_dossier.settings, m_dossier.caisse);
  return ecrit;
}

bool COkPreferences::Executer() {
  if (!m_dossier.societe || !m_dossier.settings) return false;
  const void* record = m_dossier.societe->GetBuffer();
  for (uint32_t duree : kDurees)
    if (LireVariable(record, duree) == 0) {
      if (!m_feuille.Demander(kMsgDureeNulle)) return false;
      break;
    }
  if (!m_feuille.PrendreValeurs()) return false;
  if (const SVentes* ventes = m_feuille.Ventes()) {
    if (!VerifierBonAchat(CBonAchats::kBonAchat) || !VerifierBonAchat(CBonAchats::kChequeCadeau) || !VerifierAvoir() ||
        !VerifierTicket(*ventes))
      return false;
  }
  if (!VerifierCaisse()) return false;
  // The scale link switched on here, before the file changes.
  const std::optional<bool> openScale = m_feuille.OpenScaleCoche();
  const bool openScaleAvant = m_dossier.settings->GetOpenScaleActif();

  // Every check passed: the writes, under the exclusive use of the dossier.
  {
    CUsageExclusif exclusif(m_dossier.loader, m_dossier.schema ? m_dossier.schema : ESchema::GetCurrent());
    if (!exclusif.IsAcquis()) {
      m_feuille.Afficher(Texte(kMsgExclusif), EAppServices::kTaskIconError);
      return false;
    }
    // A failed save of the formats is told and the OK goes on.
    if (m_feuille.FormatsModifies() && !m_feuille.SauverFormats())
      m_feuille.Afficher(Texte(kMsgSauvegardeFormats), EAppServices::kTaskIconInformation);
    if (!EcrireFichier()) {
      Chaine texte;
      texte.FormatId(kMsgEcriture, m_dossier.settings->GetPath().GetString());
      m_feuille.Afficher(texte, EAppServices::kTaskIconError);
      return false;
    }
    m_feuille.ApresEcriture();
    if (!EcrireSociete()) return false;
  }

  if (openScale && *openScale && !openScaleAvant && m_feuille.Demander(kMsgOpenScale)) {
    Chaine source = m_dossier.dossierProgramme;
    source.AppendPath("OpenScale.theme");
    const Chaine cible = RegisterThemePath(m_dossier.dossierTheme, m_dossier.numeroCaisse);
    if (!cible.IsEmpty()) CopierFichier(source, cible);
  }
  return true;
}

bool CopierFichier(const Chaine& source, const Chaine& cible) {
  Chaine contenu;
  if (!source.FileExists() || !contenu.LoadFromFile(source)) return false;
  return EcrireFichierEntier(cible, contenu);
}

}  // namespace caisse_prefs
