#include "business/parties/CFourn.h"
#include "base/StringText.h"
#include "data/GTableClasses.h"

#include <QComboBox>
#include <cstring>
#include <vector>

#include "business/catalogue/CFamille.h"
#include "business/catalogue/CopierPlage.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "data/TimeHelpers.h"
#include "business/catalogue/SupprimerPlage.h"
#include "business/company/CMemos.h"
#include "business/company/CPays.h"
#include "business/company/CSociete.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CContacts.h"
#include "business/parties/PartiesCommon.h"
#include "data/BankText.h"
#include "data/EAppServices.h"
#include "data/ErBuffer.h"
#include "data/ErFieldComposite.h"
#include "data/Rounding.h"
#include "data/TextHelpers.h"
#include "dict/ArtFourn.h"
#include "dict/Fourn.h"
#include "dict/Ligne.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "dict/StatFrn.h"
#include "business/parties/CStatTiers.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"

namespace {

// Tables that hang on a supplier, with the key that begins with its code.
constexpr int kLignesFourn = dict::Ligne::kTableId, kCleLigneTiersFourn = 2;        // code, type
constexpr int kPiecesFourn = dict::Piece::kTableId, kClePieceTiersFourn = 2;        // type, code
constexpr int kPaiementsFourn = dict::Paiement::kTableId, kClePaiementTiersFourn = 2;  // origin, code
constexpr int kArtFourn = dict::ArtFourn::kTableId, kCleArtFournTiers = 1;   // code
constexpr int kTailleCodeArticle = dict::ArtFourn::CodeArticle.width;
constexpr int kStatFrn = dict::StatFrn::kTableId;
constexpr uint8_t kTypesAchat[] = {TypePiece::kCommandeFournisseur, TypePiece::kBonReception,
                                   TypePiece::kFactureFournisseur};
// The header's net total after the footer discounts.
constexpr int kPieceTotalHTNet = dict::Piece::TotalHTNet.offset;

constexpr unsigned kTexteTousFourn = 5819, kTexteActif = 5473, kTexteInactif = 6756;
constexpr unsigned kTypesFourn[] = {5192, 4808, 5193};

// Import: the dictionary variables and the extra columns by title.
constexpr uint32_t kVarPaysCommande = dict::Fourn::PaysCommande.id, kVarPaysEnlevement = dict::Fourn::PaysEnlevement.id;
constexpr uint32_t kVarAdrEnlevement = dict::Fourn::AdrEnlevement.id;
constexpr uint32_t kVarCPEnlevement = dict::Fourn::CPAdresseEnlevement.id,
                   kVarVilleEnlevement = dict::Fourn::VilleAdresseEnlevement.id;
constexpr uint32_t kVarCodeFamille = dict::Fourn::CodeFamille.id;
constexpr unsigned kColonnesAdrCommande[] = {5339, 5340};
constexpr unsigned kColonnesAdrEnlevement[] = {5341, 5342};
constexpr unsigned kColonnePaysEnlevement = 5349, kColonnePaysCommande = 5350;
constexpr unsigned kColonneInfos = 5343;
constexpr int kTailleNomPays = 60;
// The lines of an address text.
constexpr const char* kSeparateurLignes = "\r\n";
// The imported contact: its block, and the bytes any of which makes it one.
constexpr int kContactsImportes[] = {0, 21, 103, 218, 239, 260, 281, 361};

bool VideFourn(const char* bound) { return bound[0] == 0; }

bool HorsFourn(const Chaine& value, const char* from, const char* to) {
  return (!VideFourn(from) && value.CompareNoCase(from) < 0) || (!VideFourn(to) && value.CompareNoCase(to) > 0);
}

Chaine TexteChampFourn(ErFieldComposite& fields, int index) {
  Chaine text;
  if (index >= 0) fields.GetAt(index).GetFormattedText(text, 0, 0, 0);
  return text;
}

void EcrireChampFourn(ErFieldComposite& fields, int index, const Chaine& text) {
  if (ErBuffer* buffer = fields.GetAt(index).GetBuffer()) buffer->SetText(text);
}

// The row's column of that title.
Chaine ColonneFourn(ErFieldComposite& fields, unsigned titre) {
  const Chaine nom = Texte(titre);
  for (int i = 0; i < fields.GetSize(); ++i)
    if (fields.GetAt(i).GetName().EqualsNoCase(nom)) return TexteChampFourn(fields, i);
  return Chaine();
}

// The number of a country by its name, the name added to the countries
// when missing; the company's country when that fails.
int16_t NumeroPaysFourn(const Chaine& name) {
  Chaine nom = name.Left(kTailleNomPays);
  nom.MakeUpper();
  CPays pays;
  char key[CPays::kTailleNom] = {};
  nom.CopyToBuffer(key, sizeof key);
  if (pays.GetEqual(1, key, sizeof key) >= 0)
    return RecordGet<int16_t>(static_cast<const uint8_t*>(pays.GetBuffer()), CPays::kIDPays);
  pays.InitBuffer();
  auto* p = static_cast<uint8_t*>(pays.GetBuffer());
  std::memcpy(p + CPays::kNom, key, sizeof key);
  RecordPut<int16_t>(p, CPays::kIDPays, 0);
  if (parties::InsererNumero16(pays, CPays::kIDPays) >= 0) return RecordGet<int16_t>(p, CPays::kIDPays);
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe ? RecordGet<int16_t>(societe, CSociete::kPaysSociete) : 0;
}

Chaine NomPiece(const uint8_t* entete) {
  Chaine nom = TypePiece::GetNom(entete[CPiece::kTypePiece]);
  Chaine numero;
  numero.Format(" %s%d", parties::Texte(entete, CPiece::kPrefixePiece, CPiece::kTaillePrefixe).GetString(),
                RecordGet<int32_t>(entete, CPiece::kNumeroPiece));
  return nom + numero;
}

}  // namespace

CFourn::CFourn() : GDataTable(kTableId), m_contacts(std::make_unique<CContacts>()) {}

CFourn::~CFourn() = default;

Chaine CFourn::Code() const { return parties::Texte(Record(), kCode, kTailleCode); }

void CFourn::InitBuffer() {
  GDataTable::InitBuffer();
  uint8_t* r = Record();
  if (!r) return;
  RecordPut<int16_t>(r, kNbExemplaires, 1);
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord()) {
    parties::Texte(societe, CSociete::kCodeDevise, CSociete::kTailleCodeDevise)
        .CopyToBuffer(reinterpret_cast<char*>(r + kCodeDevise), kTailleCodeDevise);
    const auto pays = RecordGet<int16_t>(societe, CSociete::kPaysSociete);
    RecordPut<int16_t>(r, kPaysCommande, pays);
    RecordPut<int16_t>(r, kPaysEnlevement, pays);
    r[kRemiseTTC] = societe[CSociete::kRemiseTTCClient];
  }
}

// --- writes ---------------------------------------------------------------

long CFourn::Insert() {
  uint8_t* r = Record();
  if (!r) return -1;
  EDate today;
  today.Today();
  RecordPut(r, kDateCreation, today);
  // The addresses and the contact are side records: a failed one does not
  // stop the supplier's own write.
  if (m_gererAdresses && m_contacts) CAdresses::AssurerAdressesTiers(r, CAdresses::tiersFournisseur, *m_contacts);
  return GDataTable::Insert();
}

long CFourn::Update(long position) {
  uint8_t* r = Record();
  if (!r) return -1;
  if (m_gererAdresses) {
    SaveBuffer();
    CAdresses::MajAdressesTiers(r, CAdresses::tiersFournisseur);
    RestoreBuffer();
  }
  return GDataTable::Update(position);
}

bool CFourn::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (pos < 0 || IsLockedElsewhere(pos)) return false;
  if (RePos(pos) >= 0) {
    char code[kTailleCode];
    parties::CopierCode(code, reinterpret_cast<const char*>(Record() + kCode), kTailleCode);
    if (!StartTransaction()) return false;
    bool ok = SupprimerPlage(kStatFrn, 0, code, kTailleCode);
    ok = ok && CAdresses::SupprimerContactsAdresses(m_contacts.get(), CAdresses::tiersFournisseur, code);
    ok = ok && GDataTable::DeleteOne(pos);
    if (ok && CloseTransaction()) return true;
    AbortTransaction();
    return false;
  }
  return GDataTable::DeleteOne(pos);
}

bool CFourn::IsSupprimable(QWidget* parent, bool tell) {
  char code[kTailleCode];
  parties::CopierCode(code, reinterpret_cast<const char*>(Record() + kCode), kTailleCode);
  unsigned refus = 0;
  Chaine second;
  {
    GDataTable lignes(kLignesFourn);
    char key[kTailleCode + 1];
    std::memcpy(key, code, kTailleCode);
    for (const uint8_t type : kTypesAchat) {
      key[kTailleCode] = static_cast<char>(type);
      if (refus || lignes.GetEqual(kCleLigneTiersFourn, key, sizeof key) < 0) continue;
      refus = kFournRattachePieces;
      CPiece pieces;
      const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
      char prefixe[CPiece::kTaillePrefixe + 1] = {};
      std::memcpy(prefixe, l + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
      second = pieces.GetPiece(l[CPiece::kTypePiece], prefixe, RecordGet<int32_t>(l, CPiece::kNumeroPiece)) >= 0
                   ? NomPiece(static_cast<const uint8_t*>(pieces.GetBuffer()))
                   : NomPiece(l);
    }
  }
  if (!refus) {
    GDataTable pieces(kPiecesFourn);
    char key[1 + kTailleCode];
    std::memcpy(key + 1, code, kTailleCode);
    for (const uint8_t type : kTypesAchat) {
      key[0] = static_cast<char>(type);
      if (refus || pieces.GetEqual(kClePieceTiersFourn, key, sizeof key) < 0) continue;
      refus = kFournRattachePieces;
      second = NomPiece(static_cast<const uint8_t*>(pieces.GetBuffer()));
    }
  }
  if (!refus) {
    GDataTable prix(kArtFourn);
    if (prix.GetEqual(kCleArtFournTiers, code, kTailleCode) >= 0) {
      refus = kFournRattacheArticles;
      second = parties::Texte(static_cast<const uint8_t*>(prix.GetBuffer()), dict::ArtFourn::CodeArticle.offset,
                              kTailleCodeArticle);
    }
  }
  if (!refus) {
    GDataTable paiements(kPaiementsFourn);
    char key[1 + kTailleCode] = {2};
    std::memcpy(key + 1, code, kTailleCode);
    if (paiements.GetEqual(kClePaiementTiersFourn, key, sizeof key) >= 0) refus = kFournRattachePaiements;
  }
  if (!refus) return true;
  if (parent && tell) {
    Chaine text;
    text.Format(Texte(refus).GetString(), code, second.GetString());
    EAppServices::ShowTaskMessage(parent, Texte(parties::kSuppressionImpossible), EAppServices::kTaskButtonOk, text,
                                  EAppServices::kTaskIconError, 0);
  }
  return false;
}

bool CFourn::IsInFilter() {
  if (!GDataTable::IsInFilter()) return false;
  if (!m_filtre) return true;
  const SupplierFilter& f = *m_filtre;
  const uint8_t* r = Record();
  if (f.etat != etatTous && RecordGet<int16_t>(r, kEtat) != f.etat) return false;
  const Chaine cp = parties::Texte(r, kCPCommande, kTailleCP);
  const Chaine famille = parties::Texte(r, kCodeFamille, kTailleCodeFamille);
  return !HorsFourn(Code(), f.codeDe, f.codeA) && !HorsFourn(parties::Texte(r, kNom, kTailleNom), f.nomDe, f.nomA) &&
         !((!VideFourn(f.cpDe) && std::strcmp(cp.GetString(), f.cpDe) < 0) ||
           (!VideFourn(f.cpA) && std::strcmp(cp.GetString(), f.cpA) > 0)) &&
         !((!VideFourn(f.familleDe) && std::strcmp(famille.GetString(), f.familleDe) < 0) ||
           (!VideFourn(f.familleA) && std::strcmp(famille.GetString(), f.familleA) > 0));
}

// --- derived fields -------------------------------------------------------

bool CFourn::IsIBANFrancais() const { return Record() && parties::IsIBANFrancais(RecordGet<EIBAN>(Record(), kIBAN)); }

void CFourn::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  if (!r) return;
  char* t = reinterpret_cast<char*>(r);
  if (IsIBANFrancais())
    parties::CopierRIB(RecordGet<EIBAN>(r, kIBAN), t + kCodeBanqueRIB, t + kCodeGuichetRIB, t + kNumCompteRIB,
                       t + kCleRIB);
  const auto bic = RecordGet<EBIC>(r, kBIC);
  if (!bic.IsEmpty()) BicText(bic).CopyToBuffer(t + kTexteBIC, kTailleTexteBIC);
  RecordPut<int32_t>(r, kEntier1304, 1);
  r[kOctet1308] = 1;
  RecordPut<double>(r, kEncours, RecordGet<double>(r, kCAAchats) - RecordGet<double>(r, kSolde));
  const uint8_t type = r[kTypeFourn];
  Texte(kTypesFourn[type <= 2 ? type : 0]).CopyToBuffer(t + kLibelleType, kTailleLibelleType);
  SplitAddressLines(parties::Texte(r, kAdrCommande, kTailleAdresseTexte), t + kAdrCommandeLignes,
                    t + kAdrCommandeLignes + kTailleLigne, t + kAdrCommandeLignes + 2 * kTailleLigne);
  SplitAddressLines(parties::Texte(r, kAdrEnlevement, kTailleAdresseTexte), t + kAdrEnlevementLignes,
                    t + kAdrEnlevementLignes + kTailleLigne, t + kAdrEnlevementLignes + 2 * kTailleLigne);
  if (m_chargerContacts && m_contacts) {
    // A supplier's main contact serves for orders and pickups alike.
    if (m_contacts->GetContactFactFourn(r) >= 0) CContacts::CopierBlocContact(r + kContact, m_contacts->GetBuffer());
    if (m_contacts->GetContactEnlevementFourn(r) >= 0)
      CContacts::CopierBlocContact(r + kContactEnlevement, m_contacts->GetBuffer());
  }
}

bool CFourn::IsAdresseIncomplete(QWidget* parent) {
  const uint8_t* r = Record();
  unsigned message = 0;
  if (r[kAdrCommandeIncomplete])
    message = kAdrCommandeIncompleteMessage;
  else if (r[kAdrEnlevementIncomplete])
    message = kAdrEnlevementIncompleteMessage;
  if (!message) return false;
  Chaine text;
  text.Format(Texte(message).GetString(), Code().GetString());
  EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  return true;
}

// --- running figures ------------------------------------------------------

long CFourn::LireVerrouiller(const char* code) {
  char key[kTailleCode];
  parties::CopierCode(key, code, kTailleCode);
  const long pos = GetEqual(0, key, kTailleCode);
  if (pos < 0 || Lock(pos, true) < 0) return -1;
  // What another workstation wrote before the lock counts.
  if (RePos(pos) < 0) {
    Unlock();
    return -1;
  }
  return pos;
}

bool CFourn::MajSolde(double montant, bool ajout) {
  SetReadLinks(false);
  const long pos = LireVerrouiller(Code().GetString());
  bool ok = pos >= 0;
  if (ok) {
    uint8_t* r = Record();
    RecordPut<double>(r, kSolde, RecordGet<double>(r, kSolde) + (ajout ? montant : -montant));
    ok = Update(pos) >= 0;
    Unlock();
  }
  SetReadLinks(true);
  return ok;
}

void CFourn::RazCumuls() {
  uint8_t* r = Record();
  std::memset(r + kPrefixeDerniereFacture, 0, kTaillePrefixe);
  RecordPut<int32_t>(r, kNumeroDerniereFacture, 0);
  std::memset(r + kRazCumuls, 0, 8);
  RecordPut(r, kDateDerniereFacture, EDate());
  RecordPut<double>(r, kCAAchats, 0);
  RecordPut<double>(r, kSolde, 0);
}

bool CFourn::MajCumulsPiece(const uint8_t* piece, bool ajout, bool majRegle) {
  const Chaine code = parties::Texte(piece, CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
  const long pos = LireVerrouiller(code.GetString());
  if (pos < 0) return false;
  uint8_t* r = Record();
  const uint8_t type = piece[CPiece::kTypePiece];
  double totalHT = RecordGet<double>(piece, kPieceTotalHTNet);
  double regle = RecordGet<double>(piece, CPiece::kTotalRegle);
  double reste = RecordGet<double>(piece, CPiece::kResteAPayer);
  // A document in another currency counts in the company's.
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const double taux = RecordGet<double>(piece, CPiece::kTauxDevise);
  if (societe && taux != 0 &&
      parties::Texte(piece, CPiece::kCodeDevise, CSociete::kTailleCodeDevise) !=
          parties::Texte(societe, CSociete::kCodeDevise, CSociete::kTailleCodeDevise)) {
    const int decimales = EAppServices::CurrentDecimals().amounts;
    for (double* montant : {&totalHT, &regle, &reste}) DivideRounded(*montant, *montant, taux, decimales);
  }
  const bool recalcul = EAppServices::CurrentRecalculEnCours();
  if (type == TypePiece::kFactureFournisseur) {
    const EDate date = RecordGet<EDate>(piece, CPiece::kDatePiece);
    // The purchases of the month in the supplier's, the dashboard's and
    // the family's statistics go with the invoice: one that cannot be
    // written fails its save. An invoice without a date has no month to
    // book.
    CStatFrn stats;
    if (date.IsValid() &&
        (!stats.SeekStat(r, date.GetYear(), true) || !stats.MajStatPiece(date.GetMonth(), totalHT, ajout))) {
      Unlock();
      return false;
    }
    const char* prefixe = reinterpret_cast<const char*>(piece + CPiece::kPrefixePiece);
    const int32_t numero = RecordGet<int32_t>(piece, CPiece::kNumeroPiece);
    if (ajout) {
      const EDate derniere = RecordGet<EDate>(r, kDateDerniereFacture);
      const int prefixes = std::strncmp(reinterpret_cast<const char*>(r + kPrefixeDerniereFacture), prefixe,
                                        kTaillePrefixe);
      const bool suivante = prefixes < 0 || (prefixes == 0 && RecordGet<int32_t>(r, kNumeroDerniereFacture) <= numero);
      if (!derniere.IsValid() || derniere < date || (derniere == date && suivante)) {
        RecordPut(r, kDateDerniereFacture, date);
        std::memcpy(r + kPrefixeDerniereFacture, prefixe, kTaillePrefixe);
        RecordPut<int32_t>(r, kNumeroDerniereFacture, numero);
      }
      if (!recalcul) RecordPut<double>(r, kCAAchats, RecordGet<double>(r, kCAAchats) + regle + reste);
    } else {
      if (!recalcul) RecordPut<double>(r, kCAAchats, RecordGet<double>(r, kCAAchats) - regle - reste);
      // The previous invoice becomes the last one.
      GDataTable pieces(kPiecesFourn);
      char key[1 + kTailleCode] = {static_cast<char>(TypePiece::kFactureFournisseur)};
      std::memcpy(key + 1, piece + CPiece::kCodeTiers, kTailleCode);
      pieces.SetKeyRange(kClePieceTiersFourn, key, sizeof key, key, sizeof key);
      bool trouvee = false;
      for (long p = pieces.GetLast(kClePieceTiersFourn); p >= 0 && !trouvee; p = pieces.GetPrevious()) {
        const auto* e = static_cast<const uint8_t*>(pieces.GetBuffer());
        if (std::memcmp(e + CPiece::kPrefixePiece, prefixe, kTaillePrefixe) == 0 &&
            RecordGet<int32_t>(e, CPiece::kNumeroPiece) == numero)
          continue;
        trouvee = true;
        RecordPut(r, kDateDerniereFacture, RecordGet<EDate>(e, CPiece::kDatePiece));
        std::memcpy(r + kPrefixeDerniereFacture, e + CPiece::kPrefixePiece, kTaillePrefixe);
        RecordPut<int32_t>(r, kNumeroDerniereFacture, RecordGet<int32_t>(e, CPiece::kNumeroPiece));
      }
      if (!trouvee) {
        std::memset(r + kDateDerniereFacture, 0, 4);
        std::memset(r + kPrefixeDerniereFacture, 0, kTaillePrefixe);
        RecordPut<int32_t>(r, kNumeroDerniereFacture, 0);
      }
    }
  }
  // Recording a document reactivates the supplier.
  if (ajout && RecordGet<int16_t>(r, kEtat) == etatInactif) RecordPut<int16_t>(r, kEtat, etatActif);
  if (majRegle && !recalcul) RecordPut<double>(r, kSolde, RecordGet<double>(r, kSolde) + (ajout ? regle : -regle));
  const bool ok = Update(pos) >= 0;
  Unlock();
  return ok;
}

// --- codes, accounts and families -------------------------------------------

bool CFourn::GenererCode(QWidget* parent) {
  char code[kTailleCode];
  if (!parties::GenererCode(*this, parties::Texte(Record(), kNom, kTailleNom),
                            parties::LongueurCode(CSociete::kLgCodeFourn), true, kCodesEpuises, code, parent))
    return false;
  parties::CopierCode(reinterpret_cast<char*>(Record() + kCode), code, kTailleCode);
  return true;
}

void CFourn::CalcNoCompte(const uint8_t* famille) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  Chaine racine;
  if (famille) racine = parties::Texte(famille, kFamilleRacine, kTailleFamilleRacine);
  if (racine.IsEmpty() && societe)
    racine = parties::Texte(societe, CSociete::kRacineCompteFourn, CSociete::kTailleCompte);
  int mode = societe ? societe[CSociete::kModeNoCompteFourn] : 0;
  if (famille && famille[0]) mode = famille[kFamilleModeNoCompte];
  Chaine text = racine;
  if (mode == 2) text += Code();
  if (mode == 3) text += parties::Texte(Record(), kNom, kTailleNom);
  parties::EcrireNoCompte(text, reinterpret_cast<char*>(Record() + kNoCompte));
}

void CFourn::AppliquerFamille(const uint8_t* famille, bool compte, bool type, bool autoLiquidation) {
  uint8_t* r = Record();
  if (!famille || !r) return;
  if (type) {
    r[kTypeFourn] = famille[kFamilleType];
    if (r[kTypeFourn] == 1 && r[kNumTVAIntra]) r[kAutoLiquidation] = 1;
  }
  if (compte) CalcNoCompte(famille);
  if (autoLiquidation) r[kAutoLiquidation] = famille[kFamilleAutoLiquidation];
}

void CFourn::RemplirComboEtat(QComboBox* combo, bool avecTous, int16_t etat) {
  if (!combo) return;
  if (avecTous) combo->addItem(ToQString(Texte(kTexteTousFourn)), static_cast<int>(etatTous));
  combo->addItem(ToQString(Texte(kTexteActif)), static_cast<int>(etatActif));
  combo->addItem(ToQString(Texte(kTexteInactif)), static_cast<int>(etatInactif));
  const int index = combo->findData(static_cast<int>(etat));
  if (index >= 0 && (etat != etatTous || avecTous))
    combo->setCurrentIndex(index);
  else
    combo->setCurrentIndex(0);
}

// --- import ---------------------------------------------------------------

bool CFourn::OnVerifyImporte() { return Record()[kCode] != 0; }

bool CFourn::OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) {
  const auto* options = dynamic_cast<CFournImport*>(aux);
  // Country names become country numbers.
  for (const uint32_t id : {kVarPaysCommande, kVarPaysEnlevement}) {
    const int index = fields.FindField(id);
    const Chaine nom = TexteChampFourn(fields, index);
    if (index < 0 || nom.IsEmpty()) continue;
    Chaine numero;
    numero.Format("%d", NumeroPaysFourn(nom));
    EcrireChampFourn(fields, index, numero);
  }
  const bool copierAdresse = options && options->bCopierAdresseCommande &&
                             TexteChampFourn(fields, fields.FindField(kVarCPEnlevement)).IsEmpty() &&
                             TexteChampFourn(fields, fields.FindField(kVarVilleEnlevement)).IsEmpty() &&
                             TexteChampFourn(fields, fields.FindField(kVarAdrEnlevement)).IsEmpty() &&
                             TexteChampFourn(fields, fields.FindField(kVarPaysEnlevement)).IsEmpty() &&
                             ColonneFourn(fields, kColonnePaysEnlevement).IsEmpty();
  if (!GDataTable::OnImporteFieldsInBuffer(fields, aux, existing)) return false;
  uint8_t* r = Record();
  // Second and third address lines.
  const struct {
    int offset;
    const unsigned* colonnes;
  } adresses[] = {{kAdrCommande, kColonnesAdrCommande}, {kAdrEnlevement, kColonnesAdrEnlevement}};
  for (const auto& a : adresses) {
    for (int i = 0; i < 2; ++i) {
      const Chaine ligne = ColonneFourn(fields, a.colonnes[i]);
      if (ligne.IsEmpty()) continue;
      (parties::Texte(r, a.offset, kTailleAdresseTexte) + kSeparateurLignes + ligne)
          .CopyToBuffer(reinterpret_cast<char*>(r + a.offset), kTailleAdresseTexte);
    }
  }
  const Chaine paysEnlevement = ColonneFourn(fields, kColonnePaysEnlevement);
  if (!paysEnlevement.IsEmpty()) RecordPut<int16_t>(r, kPaysEnlevement, NumeroPaysFourn(paysEnlevement));
  const Chaine paysCommande = ColonneFourn(fields, kColonnePaysCommande);
  if (!paysCommande.IsEmpty()) RecordPut<int16_t>(r, kPaysCommande, NumeroPaysFourn(paysCommande));
  if (copierAdresse) std::memcpy(r + kAdrEnlevement, r + kAdrCommande, kTailleBlocAdresse);
  const char* rib = reinterpret_cast<const char*>(r);
  if (rib[kCodeBanqueRIB] && rib[kCodeGuichetRIB] && rib[kNumCompteRIB] && rib[kCleRIB]) {
    EIBAN iban = RecordGet<EIBAN>(r, kIBAN);
    if (iban.SetRIB(Chaine(rib + kCodeBanqueRIB), Chaine(rib + kCodeGuichetRIB), Chaine(rib + kNumCompteRIB),
                    Chaine(rib + kCleRIB)))
      RecordPut(r, kIBAN, iban);
  }
  if (!existing && options) {
    if (!options->codeModeRegl.IsEmpty()) {
      CModeRegl modes;
      char key[kTailleCodeModeRegl] = {};
      options->codeModeRegl.CopyToBuffer(key, sizeof key);
      if (modes.GetEqual(0, key, sizeof key) >= 0) std::memcpy(r + kCodeModeRegl, key, sizeof key);
    }
    if (options->bGenererCode) GenererCode(nullptr);
    bool famillePosee = false;
    if (!options->codeFamille.IsEmpty() && !r[kCodeFamille]) {
      famillePosee = true;
      GDataTable familles(kTableFamilles);
      char key[kTailleCodeFamille] = {};
      options->codeFamille.CopyToBuffer(key, sizeof key);
      if (familles.GetEqual(0, key, sizeof key) >= 0) {
        std::memcpy(r + kCodeFamille, key, sizeof key);
        AppliquerFamille(static_cast<const uint8_t*>(familles.GetBuffer()), options->bCalculerNoCompte, true, true);
      }
    }
    if (!famillePosee && options->bCalculerNoCompte) CalcNoCompte(nullptr);
  }
  // A row without a code is refused (OnVerifyImporte): nothing hangs on it.
  if (!r[kCode]) return true;
  const Chaine infos = ColonneFourn(fields, kColonneInfos);
  if (!infos.IsEmpty()) {
    CMemos memos;
    memos.InitBuffer();
    memos.SetBlobValue(CMemos::kVarCorps, infos.GetString(), infos.GetLength());
    memos.Enregistrer(CMemos::memoFournisseur, Code().GetString(), false);
  }
  if (!existing && m_contacts) ImporterContact();
  return true;
}

void CFourn::ImporterContact() {
  const uint8_t* r = Record();
  bool present = false;
  for (const int offset : kContactsImportes) present = present || r[kContact + offset] != 0;
  if (!present) return;
  CContacts& contacts = *m_contacts;
  const bool principal = contacts.GetContactFactFourn(r) >= 0;
  // The contact of that name, when the supplier has it already (key 6:
  // kind, code, name).
  uint8_t key[CContacts::kCleTiersSize + CContacts::kNomContactSize] = {CContacts::tiersFournisseur};
  std::memcpy(key + CContacts::kCodeTiers, r + kCode, kTailleCode);
  std::memcpy(key + CContacts::kCleTiersSize, r + kContact + (CContacts::kNomContact - CContacts::kContact),
              CContacts::kNomContactSize);
  key[sizeof key - 1] = 0;
  if (contacts.GetEqual(CContacts::cleTiersNom, key, sizeof key) >= 0) return;
  contacts.InitBuffer();
  auto* c = static_cast<uint8_t*>(contacts.GetBuffer());
  c[CContacts::kTypeTiers] = CContacts::tiersFournisseur;
  std::memcpy(c + CContacts::kCodeTiers, r + kCode, kTailleCode);
  std::memcpy(c + CContacts::kContact, r + kContact, CContacts::kBlocSize);
  c[CContacts::kPrincipalFacturation] = principal ? 0 : 1;
  contacts.Insert();
}

TRALON_TABLE_CLASS(CFourn);

long CFourn::Dupliquer(const Chaine& source, const Chaine& code, const Chaine& nom, QWidget* parent) {
  const Chaine cle = nom.IsEmpty() ? code : source;  // a code the copy gets below
  Chaine nouveau = cle;
  auto reinit = [&](uint8_t* r) {
    RazCumuls();
    StampNow(r, dict::Fourn::DateModifDernier.offset, dict::Fourn::HeureModifDernier.offset);
    std::memset(r + kNoCompte, 0, dict::Fourn::NoCompte.width);
    if (!nom.IsEmpty()) {
      parties::CopierCode(reinterpret_cast<char*>(r + kNom), nom.GetString(), kTailleNom);
      if (!GenererCode(parent)) return false;
      nouveau = parties::Texte(r, kCode, kTailleCode);
      CFamilleFourn familles;
      char famille[CFamilleFourn::kCodeSize] = {};
      std::memcpy(famille, r + kCodeFamille, CFamilleFourn::kCodeSize - 1);
      const bool avecFamille = famille[0] && familles.GetEqual(0, famille, CFamilleFourn::kCodeSize) >= 0;
      CalcNoCompte(avecFamille ? static_cast<const uint8_t*>(familles.GetBuffer()) : nullptr);
    } else {
      CalcNoCompte(nullptr);
    }
    // The order and pick-up addresses live in the address records; the
    // class between them stays.
    std::memset(r + dict::Fourn::Nom.End(), 0, static_cast<size_t>(dict::Fourn::Classe.offset - dict::Fourn::Nom.End()));
    std::memset(r + dict::Fourn::Classe.End(), 0,
                static_cast<size_t>(dict::Fourn::TypeFourn.offset - dict::Fourn::Classe.End()));
    RecordPut<int16_t>(r, dict::Fourn::Etat.offset, 0);
    return true;
  };
  auto dependants = [&] {
    // The supplier's prices, none of them the article's main one.
    GDataTable prix(dict::ArtFourn::kTableId);
    char cleSource[dict::ArtFourn::CodeFournisseur.width] = {};
    parties::CopierCode(cleSource, source.GetString(), sizeof cleSource);
    const bool prixCopies = CopierPlage(
        prix, 1, [&] { prix.SetKeyRange(1, cleSource, sizeof cleSource, cleSource, sizeof cleSource); },
        [&](uint8_t* p) {
          EcrireCodePlage(p, dict::ArtFourn::CodeFournisseur.offset, dict::ArtFourn::CodeFournisseur.width, nouveau);
          p[dict::ArtFourn::Principal.offset] = 0;
        });
    CContacts contacts;
    CAdresses adresses;
    return prixCopies && CopierMemo(CMemos::memoFournisseur, source, nouveau) &&
           CopierImage(CImages::imageFournisseur, source, nouveau) &&
           contacts.CopierTiers(CContacts::tiersFournisseur, source, nouveau) &&
           adresses.CopierTiers(CAdresses::tiersFournisseur, source, nouveau);
  };
  return DupliquerFiche(*this, kCode, kTailleCode, source, cle, reinit, dependants);
}
