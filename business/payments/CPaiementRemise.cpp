#include "business/payments/CPaiementRemise.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/ReglementsCommon.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "dict/ModeRegl.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"

namespace RP = dict::Paiement;
using remise_bq::Filtre;
using remise_bq::Numero;
using remise_bq::Resultat;
using remise_bq::Totaux;

namespace remise_bq {
namespace {

// Appends `width` bytes of `text` (zero-padded) to a key.
void AjouterTexte(std::vector<uint8_t>& key, const Chaine& text, int width) {
  const size_t at = key.size();
  key.resize(at + static_cast<size_t>(width), 0);
  std::memcpy(key.data() + at, text.GetString(), std::min<size_t>(std::strlen(text.GetString()), width - 1));
}
void AjouterDate(std::vector<uint8_t>& key, const EDate& date) {
  const sDate d = date.GetSDate();
  const auto* b = reinterpret_cast<const uint8_t*>(&d);
  key.insert(key.end(), b, b + sizeof d);
}

}  // namespace
}  // namespace remise_bq

int remise_bq::TypeValidation(int typeCombo, int typeMode) {
  for (int type : {1, 2, 8})
    if (typeCombo == type || typeMode == type) return type;
  return typeCombo;
}

void remise_bq::Totaux::Ajouter(const uint8_t* p, int signe) {
  const double m = RecordGet<double>(p, RP::Montant.offset);
  montant += signe * m;
  montantDevise += signe * RecordGet<double>(p, RP::MontantDevise.offset);
  absolu += signe * std::fabs(m);
}

CPaiementRemise::CPaiementRemise() : m_pieces(std::make_unique<EDataTable>(dict::Piece::kTableId, GetSchema())) {}
CPaiementRemise::~CPaiementRemise() = default;

sKeyRange CPaiementRemise::KeyRange(const Filtre& f) {
  sKeyRange range;
  const EDate du = f.du.IsValid() ? f.du : EDate(1, 1, 1);
  const EDate au = f.au.IsValid() ? f.au : EDate(9999, 12, 31);
  const bool tous = f.source == remise_bq::kTous && f.origine < 0;
  const bool avecMode = !f.mode.IsEmpty();
  range.key = avecMode ? (tous ? RP::Key19.number : RP::Key1.number) : (tous ? RP::Key18.number : RP::Key4.number);
  if (f.cleTri >= 0) range.key = f.cleTri;
  for (int bound = 0; bound < 2; ++bound) {
    std::vector<uint8_t> key;
    if (f.origine >= 0)
      key.push_back(static_cast<uint8_t>(f.origine));
    else if (!tous)
      key.push_back(f.source == remise_bq::kCaisses ? CPaiement::origineCaisse : CPaiement::origineVente);
    key.push_back(0);  // not yet remitted
    if (avecMode) remise_bq::AjouterTexte(key, f.mode, RP::CodeModeRegl.width);
    // A sort index: its order's fields are left whole, the period is the
    // filter's.
    if (f.cleTri < 0) remise_bq::AjouterDate(key, bound == 0 ? du : au);
    std::memcpy(bound == 0 ? range.low : range.high, key.data(), key.size());
    (bound == 0 ? range.lowLength : range.highLength) = static_cast<int32_t>(key.size());
  }
  return range;
}

std::vector<uint32_t> remise_bq::ChampsTri(const Filtre& f, bool parDate) {
  std::vector<uint32_t> champs;
  if (f.source != kTous) champs.push_back(RP::Origine.id);
  champs.push_back(RP::RemisEnBanque.id);
  if (!f.mode.IsEmpty()) champs.push_back(RP::CodeModeRegl.id);
  if (parDate) champs.push_back(RP::DatePaiement.id);
  champs.push_back(RP::PrefixePiece.id);
  champs.push_back(RP::NumeroPiece.id);
  if (!parDate) champs.push_back(RP::DatePaiement.id);
  return champs;
}

void CPaiementRemise::SetFiltre(const Filtre* filtre) {
  m_filtre = filtre;
  if (!filtre) return;
  const sKeyRange range = KeyRange(*filtre);
  SetKeyRange(&range);
}

bool CPaiementRemise::TicketNonClos(const uint8_t* p) {
  auto ouvert = [this](uint8_t type, const uint8_t* prefixe, int32_t numero) {
    uint8_t key[1 + 4 + 4] = {type};
    std::memcpy(key + 1, prefixe, 4);
    std::memcpy(key + 5, &numero, 4);
    if (m_pieces->GetEqual(0, key, sizeof key) < 0) return false;
    return static_cast<const uint8_t*>(m_pieces->GetBuffer())[dict::Piece::ClosTicket.offset] == 0;
  };
  const int32_t numero = RecordGet<int32_t>(p, RP::NumeroPiece.offset);
  if (numero != 0 || p[RP::PrefixePiece.offset] != 0)
    return ouvert(p[RP::TypePiece.offset], p + RP::PrefixePiece.offset, numero);
  for (long pos = m_liens.GetFirstLienPaiement(p); pos >= 0; pos = m_liens.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(m_liens.GetBuffer());
    if (ouvert(remise_bq::kTypeTicket, l + CEchLink::kPrefixePiece, RecordGet<int32_t>(l, CEchLink::kNumeroPiece))) return true;
  }
  return false;
}

bool CPaiementRemise::EstRefuseeCaisse(const uint8_t* p) {
  const Chaine caisse = Reglements::Texte(p, RP::PrefixeTicketCodeCaisse.offset, RP::PrefixeTicketCodeCaisse.width);
  if (caisse.IsEmpty()) return true;
  if (!m_filtre->caisse.IsEmpty() && !caisse.EqualsNoCase(m_filtre->caisse)) return true;
  if (p[RP::Remboursement.offset]) return true;
  const uint8_t nature = p[RP::Nature.offset];
  if (nature == 0 && RecordGet<double>(p, RP::Montant.offset) < 0) return true;
  if (nature == remise_bq::kNatureEspeces || nature == remise_bq::kNatureCaisseExclue) return true;
  return TicketNonClos(p);
}

bool CPaiementRemise::IsInFilter() {
  if (!CPaiement::IsInFilter()) return false;
  if (!m_filtre) return true;
  const Filtre& f = *m_filtre;
  const auto* p = static_cast<const uint8_t*>(GetBuffer());
  if (!f.devise.IsEmpty() && !Reglements::Texte(p, RP::CodeDevise.offset, RP::CodeDevise.width).EqualsNoCase(f.devise)) return false;
  const bool avecCaisse = p[RP::PrefixeTicketCodeCaisse.offset] != 0;
  if ((f.source == remise_bq::kCaisses || (f.source == remise_bq::kTous && avecCaisse)) && EstRefuseeCaisse(p)) return false;
  const uint8_t nature = p[RP::Nature.offset];
  if (nature == remise_bq::kNatureExclue) return false;
  const EDate date = RecordGet<EDate>(p, RP::DatePaiement.offset);
  if ((f.du.IsValid() && date < f.du) || (f.au.IsValid() && f.au < date)) return false;
  if (p[RP::Origine.offset] >= CPaiement::origineAchat) return false;
  if (nature == remise_bq::kNatureMvtCaisse && f.type == remise_bq::kNatureMvtCaisse) return true;
  char code[CModeRegl::kTailleCode] = {};
  std::memcpy(code, p + RP::CodeModeRegl.offset, std::min<int>(RP::CodeModeRegl.width, sizeof code - 1));
  const int typeMode = TypeMode(code);
  if (typeMode < 0) return true;  // a mode since deleted
  if (typeMode == remise_bq::kTypeEcart) return false;
  if (f.type != remise_bq::kTypeTous && typeMode != f.type) return false;
  if (f.type == 2 && f.sequence != 0 && p[RP::FinalRecurrentPremierOFF.offset] != f.sequence) return false;
  return true;
}

void CPaiementRemise::SetLeger(bool leger) {
  m_leger = leger;
  SetReadLinks(!leger);
  m_typesModes.clear();
}

void CPaiementRemise::CalcExtensions() {
  if (m_leger)
    GDataTable::CalcExtensions();
  else
    CPaiement::CalcExtensions();
}

int CPaiementRemise::TypeMode(const char* code) {
  if (m_leger)
    for (const auto& [c, type] : m_typesModes)
      if (c == code) return type;
  const int type = m_modes.GetEqual(0, code, CModeRegl::kTailleCode) < 0
                       ? -1
                       : static_cast<const uint8_t*>(m_modes.GetBuffer())[CModeRegl::kNature];
  if (m_leger) m_typesModes.emplace_back(code, type);
  return type;
}

bool CPaiementRemiseVirement::IsInFilter() {
  if (!CPaiement::IsInFilter()) return false;
  const Filtre* f = GetFiltre();
  if (!f) return true;
  const auto* p = static_cast<const uint8_t*>(GetBuffer());
  const EDate date = RecordGet<EDate>(p, RP::DatePaiement.offset);
  if ((f->du.IsValid() && date < f->du) || (f->au.IsValid() && f->au < date)) return false;
  if (p[RP::Origine.offset] == CPaiement::origineVente) return false;
  char code[CModeRegl::kTailleCode] = {};
  std::memcpy(code, p + RP::CodeModeRegl.offset, std::min<int>(RP::CodeModeRegl.width, sizeof code - 1));
  if (const int typeMode = TypeMode(code); typeMode >= 0) {
    if (typeMode == remise_bq::kTypeEcart) return false;
    if (f->type != remise_bq::kTypeTous && typeMode != f->type) return false;
  }
  return f->devise.IsEmpty() ||
         Reglements::Texte(p, RP::CodeDevise.offset, RP::CodeDevise.width).EqualsNoCase(f->devise);
}

Totaux CPaiementRemise::Totaliser() {
  Totaux totaux;
  for (long pos = GetFirst(); pos >= 0; pos = GetNext()) {
    const auto* p = static_cast<const uint8_t*>(GetBuffer());
    if (p[RP::TickDialogValidation.offset]) totaux.Ajouter(p, 1);
  }
  return totaux;
}

std::vector<long> CPaiementRemise::Pointes() {
  std::vector<long> positions;
  for (long pos = GetFirst(); pos >= 0; pos = GetNext())
    if (static_cast<const uint8_t*>(GetBuffer())[RP::TickDialogValidation.offset]) positions.push_back(pos);
  return positions;
}

bool CPaiementRemise::Pointer(long position, bool pointe, Totaux& totaux) {
  if (Lock(position, false) < 0) return false;
  if (RePos(position) < 0) {
    Unlock();
    return false;
  }
  auto* p = static_cast<uint8_t*>(GetBuffer());
  const bool change = (p[RP::TickDialogValidation.offset] != 0) != pointe;
  bool ok = true;
  if (change) {
    p[RP::TickDialogValidation.offset] = pointe ? 1 : 0;
    ok = Update(position) >= 0;
    if (ok) totaux.Ajouter(p, pointe ? 1 : -1);
  }
  Unlock();
  return ok;
}

bool CPaiementRemise::PointerTout(bool pointe, Totaux& totaux) {
  std::vector<long> positions;
  for (long pos = GetFirst(); pos >= 0; pos = GetNext())
    if ((static_cast<const uint8_t*>(GetBuffer())[RP::TickDialogValidation.offset] != 0) != pointe)
      positions.push_back(pos);
  if (!StartTransaction()) return false;
  for (long pos : positions) {
    if (RePos(pos) < 0) {
      AbortTransaction();
      return false;
    }
    static_cast<uint8_t*>(GetBuffer())[RP::TickDialogValidation.offset] = pointe ? 1 : 0;
    if (Update(pos) < 0) {
      AbortTransaction();
      return false;
    }
  }
  if (!CloseTransaction()) return false;
  totaux = Totaliser();
  return true;
}

bool remise_bq::NumeroUtilise(EDataTable& paiements, const Numero& numero, const Sorte& sorte) {
  for (uint8_t origine : sorte.origines) {
    uint8_t key[1 + 4 + 4] = {origine};
    std::memcpy(key + 1, numero.prefixe, 4);
    std::memcpy(key + 5, &numero.numero, 4);
    if (paiements.GetEqual(RP::Key6.number, key, sizeof key) >= 0) return true;
  }
  return false;
}

Numero remise_bq::NumeroLibre(EDataTable& paiements, Numero numero, const Sorte& sorte) {
  while (remise_bq::NumeroUtilise(paiements, numero, sorte) && numero.numero < static_cast<int32_t>(CSociete::kNumeroMax)) ++numero.numero;
  return numero;
}

bool remise_bq::NumeroSuivant(CSociete& societe, Numero& numero, const Sorte& sorte) {
  uint8_t out[CSociete::kTaillePrefixe + sizeof(int32_t)] = {};
  if (!societe.GetNumeroPiece(nullptr, sorte.compteur, out, false, false)) return false;
  std::memcpy(numero.prefixe, out, sizeof numero.prefixe);
  numero.prefixe[sizeof numero.prefixe - 1] = 0;
  numero.numero = RecordGet<int32_t>(out, CSociete::kTaillePrefixe);
  return true;
}

void remise_bq::PorterRemise(uint8_t* p, const Numero& numero, const Chaine& codeBanque, const Chaine& libelle,
                             const EDate& date) {
  std::memset(p + RP::PrefixeRemise.offset, 0, RP::PrefixeRemise.width);
  std::memcpy(p + RP::PrefixeRemise.offset, numero.prefixe, std::min<int>(RP::PrefixeRemise.width, 4));
  RecordPut<int32_t>(p, RP::NumeroRemise.offset, numero.numero);
  RecordPutText(p, RP::CodeBanque.offset, RP::CodeBanque.width, codeBanque.GetString());
  RecordPutText(p, RP::Libelle.offset, RP::Libelle.width, libelle.Left(40).GetString());
  RecordPut<sDate>(p, RP::DateRemise.offset, date.GetSDate());
}

Resultat remise_bq::Enregistrer(CPaiementRemise& paiements, CSociete& societe, const Enregistrement& remise,
                                Numero* libre, std::vector<std::vector<uint8_t>>* remisOut) {
  {
    CPaiement recherche;
    if (remise_bq::NumeroUtilise(recherche, remise.numero, remise.sorte)) {
      if (libre) *libre = remise_bq::NumeroLibre(recherche, remise.numero, remise.sorte);
      return Resultat::numeroUtilise;
    }
  }
  // The list read light, as its own filter keeps it.
  const bool leger = paiements.IsLeger();
  paiements.SetLeger(true);
  const std::vector<long> positions = paiements.Pointes();
  paiements.SetLeger(leger);
  if (positions.empty()) return Resultat::rien;
  // The stored records are written as they are: the remittance touches no
  // field the payment table computes from.
  EDataTable ecriture(RP::kTableId, paiements.GetSchema());
  ecriture.SetReadLinks(false);
  if (!ecriture.StartTransaction()) return Resultat::echec;
  auto abandon = [&] {
    ecriture.AbortTransaction();
    return Resultat::echec;
  };
  // The counter follows the number recorded, never going back.
  Numero suivant;
  if (!remise_bq::NumeroSuivant(societe, suivant, remise.sorte)) return abandon();
  if (suivant.Prefixe() != remise.numero.Prefixe() || suivant.numero <= remise.numero.numero) {
    uint8_t compteur[CSociete::kTaillePrefixe + sizeof(int32_t)] = {};
    std::memcpy(compteur, remise.numero.prefixe, sizeof remise.numero.prefixe);
    RecordPut<int32_t>(compteur, CSociete::kTaillePrefixe, remise.numero.numero);
    if (!societe.SetNumeroPiece(remise.sorte.compteur, compteur, false)) return abandon();
  }
  std::vector<std::vector<uint8_t>> remis;
  for (long pos : positions) {
    if (ecriture.RePos(pos) < 0) return abandon();
    auto* p = static_cast<uint8_t*>(ecriture.GetBuffer());
    remise_bq::PorterRemise(p, remise.numero, remise.codeBanque, remise.libelle, remise.date);
    std::memset(p + RP::Code.offset, 0, RP::Code.width);
    p[RP::RemisEnBanque.offset] = 1;
    if (ecriture.Update(pos) < 0) return abandon();
    remis.emplace_back(p, p + CPaiement::kTailleRecord);
  }
  if (remise.dansLaTransaction && !remise.dansLaTransaction(remis)) return abandon();
  if (!ecriture.CloseTransaction()) return Resultat::echec;
  if (remisOut) *remisOut = std::move(remis);
  return Resultat::enregistre;
}

remise_bq::Reprise remise_bq::PrendreReprise(const Chaine& cle, bool avecType) {
  const ERegKey key{cle};
  auto prendre = [&key](const char* nom) {
    ERegValue valeur = key[Chaine(nom)];
    const Chaine texte = valeur.Get(Chaine());
    if (!texte.IsEmpty()) valeur.Set(Chaine());
    return texte;
  };
  Reprise reprise;
  reprise.mode = prendre("Mode de règlement");
  if (const Chaine texte = prendre("Date de Paiements générés"); !texte.IsEmpty()) {
    EDate date;
    if (date.StringToDate(texte)) reprise.date = date;
  }
  reprise.devise = prendre("Devise");
  if (avecType) {
    ERegValue valeur = key[Chaine("Type Mode de règlement")];
    reprise.type = static_cast<int>(valeur.Get(0u));
    if (reprise.type != 0) valeur.Set(0u);
  }
  return reprise;
}
