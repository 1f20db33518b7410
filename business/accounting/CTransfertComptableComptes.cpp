// The line's initialisation, its accounts, journals and labels, the
// placement of its amounts, and the due-date, analytic and address lines of
// the run.
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "base/AppIdentity.h"
#include "base/EResources.h"
#include "business/accounting/CTransfertComptable.h"
#include "business/accounting/TransfertCommun.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CComptaTables.h"
#include "business/company/CDevises.h"
#include "business/company/CDossier.h"
#include "business/company/CIDCaisse.h"
#include "business/company/CPays.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CMvtCaisse.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Contacts.h"
#include "dict/Dossier.h"
#include "dict/IDCaisse.h"
#include "dict/Pays.h"
#include "dict/Societe.h"
#include "dict/TransAdr.h"
#include "dict/TransAna.h"
#include "dict/TransEch.h"

namespace {

using namespace entree_compta;
namespace s = dict::Societe;

// Journals and accounts of an empty company setting.
constexpr char kJournalAchats[] = "AC", kJournalVentes[] = "VE", kJournalCaisse[] = "CA", kJournalBanqueBatch[] = "BQ";
using namespace transfert_commun::comptes_defaut;
// "Bons d'achats / Chèques cadeau".
constexpr unsigned kNomBonsAchat = 27338;
// The account name a party gives holds 40 characters.
constexpr int kTailleNomTiers = 40;

using transfert_commun::Champ;
using transfert_commun::Decimales;
using transfert_commun::LireParCode;
using transfert_commun::TexteCompta;
using transfert_commun::TexteSocieteModule;

// `text`, up to `width` characters, into a zero-filled field.
void CopierTexte(uint8_t* record, const DFieldLayout& field, const Chaine& text) {
  std::memset(record + field.offset, 0, field.width);
  std::memcpy(record + field.offset, text.GetString(), std::min(text.GetLength(), field.width));
}

// Placement of an amount on a debit and a credit (see PlacerMontant).
void Placer(double& debit, double& credit, double montant, char sens, bool negatifGarde, bool cumuler, bool arrondir,
            uint8_t typePiece) {
  const bool vente = typePiece == TypePiece::kFacture || typePiece == TypePiece::kTicketCaisse;
  const bool achat = typePiece == TypePiece::kFactureFournisseur;
  if (montant < 0 && !negatifGarde) {
    const double oppose = -montant;
    if (sens == 'D') {
      if (!cumuler)
        credit = oppose;
      else if (credit == 0)
        debit += oppose;
      else
        credit += vente ? -oppose : oppose;
    } else {
      if (!cumuler)
        debit = oppose;
      else if (debit == 0)
        credit += oppose;
      else
        debit += achat ? -oppose : oppose;
    }
    return;
  }
  if (arrondir) RoundToDecimals(montant, Decimales());
  if (sens == 'D') {
    if (!cumuler)
      debit = montant;
    else if (debit == 0)
      credit += montant;
    else
      debit += vente ? -montant : montant;
  } else {
    if (!cumuler)
      credit = montant;
    else if (credit == 0)
      debit += montant;
    else
      credit += achat ? -montant : montant;
  }
}

}  // namespace

bool CTransfertComptable::InitEcriture(int type, const sDate& date, const Chaine& devise, const RefPiece* piece,
                                       const Chaine& journal, bool avecNomTiers, bool fournisseur,
                                       const Chaine& codeTiers, const Chaine& libelleReglement, const Chaine& texte) {
  m_ligne.Effacer();
  m_ligne.SetTexte(kDevise, kTailleDevise, devise);
  m_ligne.SetTexte(kOrigine, kTailleOrigine, GetAppShortName());
  EDate today;
  today.Today();
  m_ligne.SetDate(kDateTransfert, today);
  m_ligne.SetDate(kDate, date);
  Chaine numero;
  if (piece && (!piece->prefixe.IsEmpty() || piece->numero != 0)) {
    numero.Format("%s%ld", piece->prefixe.GetString(), static_cast<long>(piece->numero));
    m_ligne.SetPiece(numero);
  }
  const auto* document = static_cast<const uint8_t*>(m_pieces->GetBuffer());
  const auto journalOuDefaut = [this](const DFieldLayout& field, const char* defaut) {
    const Chaine code = TexteSociete(field);
    m_ligne.SetJournal(code.IsEmpty() ? Chaine(defaut) : code);
  };
  // The document label of the company's settings.
  const auto libellePiece = [&] {
    Chaine libelle = TexteSociete(s::Libelle);
    if (OptionSociete(s::NumeroPieceLibelle)) libelle += numero;
    if (OptionSociete(s::NomTiersLibelle)) libelle += " " + Champ(document, dict::Piece::NomTiers);
    return libelle;
  };
  switch (type) {
    case kLigneAchat:
      journalOuDefaut(s::CodeJournal, kJournalAchats);
      if (piece) m_ligne.SetLibelle(libellePiece());
      break;
    case kLigneVente:
      journalOuDefaut(s::CodeJournal2, kJournalVentes);
      if (piece && document[CPiece::kTypePiece] != TypePiece::kTicketCaisse) {
        Chaine libelle = libellePiece();
        const Chaine reference = Champ(document, dict::Piece::Reference);
        if (OptionSociete(s::RefPieceLibelleVentes) && !reference.IsEmpty()) libelle += " (" + reference + ")";
        m_ligne.SetLibelle(libelle);
      } else {
        m_ligne.SetLibelle(m_pieces->GetTitrePiece(false));
      }
      break;
    case kLigneBanque:
    case kLigneReglement:
      if (!journal.IsEmpty()) m_ligne.SetJournal(journal);
      if (piece) m_ligne.SetLibelle(LibelleReglement(fournisseur, avecNomTiers, codeTiers, numero, libelleReglement, texte));
      if (!m_ligne.Journal().IsEmpty()) break;
      if (type == kLigneReglement) {
        const Chaine code = TexteSociete(fournisseur ? s::CodeJournal7 : s::CodeJournal4);
        if (code.IsEmpty()) return false;
        m_ligne.SetJournal(code);
      } else if (const Chaine banque = TexteSociete(s::CodeJournal3); !banque.IsEmpty()) {
        m_ligne.SetJournal(banque);
      } else if (m_etat.modeExecution == 9) {
        m_ligne.SetJournal(kJournalBanqueBatch);
      } else if (m_demanderJournalBanque && !(m_question && m_question(m_ligne))) {
        m_demanderJournalBanque = false;
      }
      break;
    case kLigneCaisse:
      journalOuDefaut(s::CodeJournal5, kJournalCaisse);
      if (document[CPiece::kPrefixePiece] != 0 || RecordGet<int32_t>(document, CPiece::kNumeroPiece) != 0)
        m_ligne.SetLibelle(m_pieces->GetTitrePiece(false));
      break;
    case kLigneMvtCaisse: {
      journalOuDefaut(s::CodeJournal5, kJournalCaisse);
      m_ligne.SetMontant(kTaux, 1.0);
      Chaine mouvement;
      mouvement.Format("%ld", static_cast<long>(RecordGet<int32_t>(static_cast<const uint8_t*>(m_mvtsCaisse->GetBuffer()),
                                                                     CMvtCaisse::kNumMouvement)));
      m_ligne.SetPiece(mouvement);
      break;
    }
    default:
      break;
  }
  return true;
}

Chaine CTransfertComptable::LibelleReglement(bool fournisseur, bool avecNomTiers, const Chaine& codeTiers,
                                             const Chaine& numero, const Chaine& libelle, const Chaine& texte) {
  Chaine result;
  if (OptionSociete(fournisseur ? s::LibelleCommentReglEntree2 : s::LibelleCommentReglEntree) && !libelle.IsEmpty())
    result = libelle;
  else
    result = TexteSociete(fournisseur ? s::LibelleEntreesReglFourn : s::Libelle4);
  if (OptionSociete(fournisseur ? s::NumeroPieceLibelleRegl : s::Option5)) result += numero;
  if (avecNomTiers && OptionSociete(fournisseur ? s::NomFournLibelleRegl : s::NomClientLibelleRegl)) {
    GDataTable& tiers = fournisseur ? static_cast<GDataTable&>(*m_fourns) : *m_clients;
    const DFieldLayout& nom = fournisseur ? dict::Fourn::Nom : dict::Client::Nom;
    if (LireParCode(tiers, fournisseur ? dict::Fourn::Key0 : dict::Client::Key0, codeTiers))
      result += " " + Champ(static_cast<const uint8_t*>(tiers.GetBuffer()), nom);
  }
  if (!texte.IsEmpty()) result += texte;
  return result;
}

void CTransfertComptable::ChoisirAnalytique(const uint8_t* famille, int switchOffset, const int (&codes)[3],
                                            const int (&sections)[3]) {
  const auto uneRemplie = [famille](const int (&offsets)[3]) {
    return std::any_of(std::begin(offsets), std::end(offsets), [famille](int at) { return famille[at] != 0; });
  };
  // The switch chooses the codes (on) or the sections (off), as an
  // article family's does.
  if (famille[switchOffset] == 0 && uneRemplie(sections))
    m_familleSections = true;
  else if (famille[switchOffset] != 0 && uneRemplie(codes))
    m_familleCodes = true;
}

void CTransfertComptable::GetCompteTiersClient(const Chaine& code, uint8_t typePiece) {
  m_familleCodes = m_familleSections = false;
  if (typePiece == TypePiece::kTicketCaisse && IsTicketComptant()) {
    GetCompteCaisse(nullptr);
    return;
  }
  ResoudreTiers(false, code);
}

void CTransfertComptable::GetCompteTiersFourn(const Chaine& code) {
  m_familleCodes = m_familleSections = false;
  ResoudreTiers(true, code);
}

void CTransfertComptable::ResoudreTiers(bool fournisseur, const Chaine& code) {
  namespace c = dict::Client;
  namespace f = dict::Fourn;
  namespace fc = dict::FamCli;
  namespace ff = dict::FamilleFourn;
  GDataTable& tiers = fournisseur ? static_cast<GDataTable&>(*m_fourns) : *m_clients;
  GDataTable& familles = fournisseur ? static_cast<GDataTable&>(*m_famFourn) : *m_famCli;
  Chaine compte, nom;
  if (LireParCode(tiers, fournisseur ? f::Key0 : c::Key0, code)) {
    const auto* r = static_cast<const uint8_t*>(tiers.GetBuffer());
    compte = Champ(r, fournisseur ? f::NoCompte : c::NoCompte);
    nom = Champ(r, fournisseur ? f::Nom : c::Nom).Left(kTailleNomTiers);
    const Chaine famille = Champ(r, fournisseur ? f::CodeFamille : c::CodeFamille);
    if (m_options.Analytique && OptionSociete(s::TransfersAnalytique) && !famille.IsEmpty() &&
        LireParCode(familles, fournisseur ? ff::Key0 : fc::Key0, famille)) {
      const auto* fam = static_cast<const uint8_t*>(familles.GetBuffer());
      if (fournisseur)
        ChoisirAnalytique(fam, ff::SwitchAnalytique.offset,
                          {ff::CodeAnalytique.offset, ff::CodeAnalytique2.offset, ff::CodeAnalytique3.offset},
                          {ff::CodeSection.offset, ff::CodeSection2.offset, ff::CodeSection3.offset});
      else
        ChoisirAnalytique(fam, fc::SwitchAnalytique.offset,
                          {fc::CodeAnalytique.offset, fc::CodeAnalytique2.offset, fc::CodeAnalytique3.offset},
                          {fc::CodeSection.offset, fc::CodeSection2.offset, fc::CodeSection3.offset});
    }
  }
  if (!m_familleCodes && !m_familleSections) std::memset(familles.GetBuffer(), 0, familles.GetSizeBuffer());
  if (compte.IsEmpty()) compte = TexteSociete(fournisseur ? s::RacineCompte7 : s::RacineCompte8);
  if (compte.IsEmpty()) compte = TexteSocieteModule(fournisseur ? kFourns : kClients);
  m_ligne.SetCompte(compte);
  m_ligne.SetNomCompte(nom.IsEmpty() ? code : nom);
  GetNomCompte();
  CopierAdresse(fournisseur);
}

void CTransfertComptable::GetCompteCaisse(const uint8_t* paiement) {
  const auto* document = static_cast<const uint8_t*>(m_pieces->GetBuffer());
  Chaine compte;
  if (paiement) {
    Chaine mode = Champ(paiement, dict::Paiement::CodeModeRegl);
    if (mode.IsEmpty() && RecordGet<double>(document, CPiece::kTotalRegle) > 0) {
      // The ticket's first payment names the mode.
      m_pieces->SetKeyRangePaiements();
      CPaiement& paiements = *m_pieces->GetPaiements();
      if (paiements.GetFirst(CPaiement::kCleDocument) != -1)
        mode = Champ(static_cast<const uint8_t*>(paiements.GetBuffer()), dict::Paiement::CodeModeRegl);
    }
    if (!Champ(static_cast<const uint8_t*>(m_modes->GetBuffer()), dict::ModeRegl::Code).EqualsNoCase(mode) ||
        mode.IsEmpty())
      LireParCode(*m_modes, dict::ModeRegl::Key0, mode);
    compte = Champ(static_cast<const uint8_t*>(m_modes->GetBuffer()), dict::ModeRegl::CompteEspeces);
  }
  if (compte.IsEmpty()) compte = TexteSociete(s::RacineCompte21);
  if (compte.IsEmpty()) compte = TexteSocieteModule(kCaisse);
  m_ligne.SetCompte(compte);
  // A ticket's register is named by its prefix.
  Chaine nom;
  const Chaine caisse = Champ(document, dict::Piece::PrefixePiece);
  if (document[CPiece::kTypePiece] == TypePiece::kTicketCaisse && !caisse.IsEmpty()) {
    // Key 4: the register's number.
    uint8_t bound[dict::IDCaisse::Key4.length] = {};
    std::memcpy(bound, caisse.GetString(), std::min<size_t>(caisse.GetLength(), sizeof bound));
    if (m_caisses->GetEqual(dict::IDCaisse::Key4.number, bound, sizeof bound) != -1)
      nom = Champ(static_cast<const uint8_t*>(m_caisses->GetBuffer()), dict::IDCaisse::Nom);
  }
  m_ligne.SetNomCompte(nom.IsEmpty() ? TexteCompta(transfert_commun::noms_entrees::kCaisse) : nom);
  GetNomCompte();
}

void CTransfertComptable::GetCompteBonAchat() {
  m_ligne.SetNomCompte(TexteCompta(kNomBonsAchat));
  Chaine compte = TexteSociete(s::RacineCompte22);
  if (compte.IsEmpty()) compte = TexteSocieteModule(kBonsAchat);
  m_ligne.SetCompte(compte);
  GetNomCompte();
}

bool CTransfertComptable::GetNomCompte() {
  const Chaine compte = m_ligne.Compte();
  if (compte.IsEmpty() || !IsDossierComptaLie() || !m_comptes) return false;
  if (!LireParCode(*m_comptes, dict::Compte::Key0, compte)) return false;
  m_ligne.SetNomCompte(Champ(static_cast<const uint8_t*>(m_comptes->GetBuffer()), dict::Compte::Intitule));
  return true;
}

void CTransfertComptable::CompleterLibelle(int typeReglement) {
  Chaine libelle = m_ligne.Libelle();
  if (libelle.IsEmpty()) libelle = m_ligne.NomCompte();
  if (typeReglement != kSansType) {
    const Chaine nom = CModeRegl::LibelleNature(static_cast<uint8_t>(typeReglement));
    const Chaine suffixe = " (" + nom + ")";
    // A line written twice (a pair, a counterpart) keeps one kind's name.
    const bool complet = libelle == nom || (libelle.GetLength() >= suffixe.GetLength() &&
                                            libelle.Right(suffixe.GetLength()) == suffixe);
    if (!nom.IsEmpty() && !complet) libelle = libelle.IsEmpty() ? nom : libelle + suffixe;
  }
  m_ligne.SetLibelle(libelle);
  GetNomCompte();
}

void CTransfertComptable::PlacerMontant(double montant, char sens, bool garderNegatif, bool cumuler, bool arrondir) {
  PlacerMontantSur(m_ligne.Data(), montant, sens, garderNegatif, cumuler, arrondir);
}

void CTransfertComptable::PlacerMontantSur(uint8_t* ecriture, double montant, char sens, bool garderNegatif,
                                           bool cumuler, bool arrondir) {
  double debit = RecordGet<double>(ecriture, kDebit), credit = RecordGet<double>(ecriture, kCredit);
  Placer(debit, credit, montant, sens, garderNegatif && OptionSociete(s::NegativeStayMayMontants), cumuler, arrondir,
         static_cast<const uint8_t*>(m_pieces->GetBuffer())[CPiece::kTypePiece]);
  RecordPut<double>(ecriture, kDebit, debit);
  RecordPut<double>(ecriture, kCredit, credit);
}

void CTransfertComptable::CumulerMontantLigne(double& montant, bool saisieTTC, bool derniereLigne) {
  const int decimales = Decimales();
  if (saisieTTC && derniereLigne) {
    double arrondi = montant;
    RoundToDecimals(arrondi, decimales);
    const double ecrit = arrondi + m_totalLignes;
    double attendu = m_totalArrondiLignes + montant;
    if (attendu == RecordGet<double>(static_cast<const uint8_t*>(m_pieces->GetBuffer()), CPiece::kTotalHTNetPort)) {
      RoundToDecimals(attendu, decimales);
      if (attendu != ecrit) montant += attendu - ecrit;
    }
  }
  RoundToDecimals(montant, decimales);
  m_totalArrondiLignes += montant;
}

void CTransfertComptable::PasserEcheances(int mode) {
  CTransEch* work = m_tables.echeances;
  CTransfert* ecritures = m_tables.ecritures;
  CGEcheance* echeances = m_pieces->GetEcheances();
  if (!work || !ecritures || !echeances) return;
  const int32_t entree =
      m_entreeEcheances != 0 ? m_entreeEcheances
      : ecritures->GetLast(dict::Transfert::Key0.number) != -1
          ? RecordGet<int32_t>(static_cast<const uint8_t*>(ecritures->GetBuffer()), dict::Transfert::ID.offset)
          : 0;
  const bool enDevise = m_pieces->IsEnDevise();
  const bool historise = !m_etat.apercu && m_histo && m_histo->IsHistorise() && m_histo->GetCurrent() != -1;
  // Whether a down payment of the document settled the due date whole.
  const auto reglee = [this](const uint8_t* e) {
    for (const long position : m_paiementsAcompte) {
      if (m_paiements->RePos(position) == -1) continue;
      const auto* paiement = static_cast<const uint8_t*>(m_paiements->GetBuffer());
      for (long l = m_liens->GetFirstLienPaiement(paiement); l != -1; l = m_liens->GetNext()) {
        const auto* lien = static_cast<const uint8_t*>(m_liens->GetBuffer());
        if (RecordGet<int32_t>(lien, CEchLink::kNumEcheance) == RecordGet<int32_t>(e, CGEcheance::kNumEcheance) &&
            RecordGet<double>(lien, CEchLink::kPosEcheance) == RecordGet<double>(e, CGEcheance::kPosEcheance) &&
            RecordGet<double>(lien, CEchLink::kMontant) == RecordGet<double>(e, CGEcheance::kMontant))
          return true;
      }
    }
    return false;
  };
  m_pieces->SetKeyRangeEcheances();
  for (long p = echeances->GetFirst(CGEcheance::kCleDocument); p != -1; p = echeances->GetNext()) {
    const auto* e = static_cast<const uint8_t*>(echeances->GetBuffer());
    if (reglee(e) != (mode == 1)) continue;
    const double montant = RecordGet<double>(e, enDevise ? CGEcheance::kMontantDevise : CGEcheance::kMontant);
    if (montant == 0) continue;
    sDate date = RecordGet<sDate>(e, CGEcheance::kDateEcheance);
    if (!date.IsValid()) date = m_ligne.DateEcriture();
    std::array<uint8_t, dict::TransEch::kSize> ligne{};
    RecordPut<int32_t>(ligne.data(), dict::TransEch::NumeroEcriture.offset, entree);
    RecordPut<sDate>(ligne.data(), dict::TransEch::DateEcheance.offset, date);
    RecordPut<double>(ligne.data(), dict::TransEch::Montant.offset, montant);
    std::memcpy(ligne.data() + dict::TransEch::CodeModeRegl.offset, e + CGEcheance::kCodeModeRegl,
                dict::TransEch::CodeModeRegl.width);
    if (historise) m_histoEcheances->Ajouter(ligne.data(), *m_histo);
    std::memcpy(work->GetBuffer(), ligne.data(), ligne.size());
    work->Insert();
  }
}

void CTransfertComptable::PasserLigneAnalytique(const Chaine& section, int axe, double montant) {
  CTransAna* lignes = m_tables.analytiques;
  CTransfert* ecritures = m_tables.ecritures;
  if (!IsDossierComptaLie() || !lignes || !ecritures) return;
  namespace a = dict::TransAna;
  std::array<uint8_t, a::kSize> ligne{};
  RecordPut<int32_t>(ligne.data(), a::Entier0.offset,
                     RecordGet<int32_t>(static_cast<const uint8_t*>(ecritures->GetBuffer()), dict::Transfert::ID.offset));
  RecordPut<int32_t>(ligne.data(), a::TypeLigne.offset, axe);
  // The section is a code of 10 characters at most, zero-terminated.
  constexpr int kCle = a::Key0.length;  // entry, axis, section
  constexpr int kTailleSection = kCle - a::CodeSection.offset;
  std::memcpy(ligne.data() + a::CodeSection.offset, section.GetString(),
              std::min(section.GetLength(), kTailleSection - 1));
  const bool historise = !m_etat.apercu && m_histo && m_histo->IsHistorise() && m_histo->GetCurrent() != -1;
  const long position = lignes->GetEqual(a::Key0.number, ligne.data(), kCle);
  auto* r = static_cast<uint8_t*>(lignes->GetBuffer());
  if (position == -1) {
    RecordPut<double>(ligne.data(), a::Double26.offset, montant);
    if (historise) m_histoAnalytiques->Ajouter(ligne.data(), *m_histo);
    std::memcpy(r, ligne.data(), ligne.size());
    lignes->Insert();
    return;
  }
  if (lignes->Lock(position, true) == -1) return;
  RecordPut<double>(r, a::Double26.offset, RecordGet<double>(r, a::Double26.offset) + montant);
  lignes->Update(position);
  lignes->Unlock();
  if (!historise) return;
  const long copie = m_histoAnalytiques->Find(*m_histo, r);
  if (copie != -1) m_histoAnalytiques->Modifier(copie, r, *m_histo);
}

void CTransfertComptable::GetTauxDossierCompta(const uint8_t* paiement) {
  if (!IsDossierComptaLie() || !paiement) return;
  const Chaine devise = Champ(paiement, dict::Paiement::CodeDevise);
  m_tauxPaiement = m_devises->GetTauxConversion(devise, GetDeviseDossierCompta(), EDate(RecordGet<sDate>(
                                                    paiement, dict::Paiement::DatePaiement.offset)),
                                                false);
}

void CTransfertComptable::CopierAdresse(bool fournisseur) {
  if (!m_etat.dossierLie) return;
  namespace t = dict::TransAdr;
  std::array<uint8_t, t::kSize> adresse{};
  const Chaine compte = m_ligne.Compte();
  CopierTexte(adresse.data(), t::NumeroCompteTiers, compte);
  GDataTable& tiers = fournisseur ? static_cast<GDataTable&>(*m_fourns) : *m_clients;
  const auto* r = static_cast<const uint8_t*>(tiers.GetBuffer());
  CopierTexte(adresse.data(), t::CodeTiers, Champ(r, fournisseur ? dict::Fourn::CodeTiers : dict::Client::Civilite));
  CopierTexte(adresse.data(), t::Nom, Champ(r, fournisseur ? dict::Fourn::Nom : dict::Client::Nom));
  CopierTexte(adresse.data(), t::Adresse,
              fournisseur ? Chaine(reinterpret_cast<const char*>(r) + CFourn::kAdrCommande, CFourn::kTailleAdresseTexte, true)
                          : Champ(r, dict::Client::AdresseFacturation));
  CopierTexte(adresse.data(), t::CodePostal, Champ(r, fournisseur ? dict::Fourn::CPAdresseCde : dict::Client::CP));
  CopierTexte(adresse.data(), t::Ville, Champ(r, fournisseur ? dict::Fourn::VilleAdresseCde : dict::Client::Ville));
  const int16_t pays = RecordGet<int16_t>(r, (fournisseur ? dict::Fourn::PaysCommande : dict::Client::PaysFacturation).offset);
  if (m_pays->GetEqual(dict::Pays::Key0.number, &pays, sizeof pays) != -1)
    CopierTexte(adresse.data(), t::CPays, Champ(static_cast<const uint8_t*>(m_pays->GetBuffer()), dict::Pays::Nom));
  const uint8_t* contact = r;
  const DFieldLayout* contacts[4] = {&dict::Client::Contact, &dict::Client::Contact2, &dict::Client::Contact3,
                                     &dict::Client::Contact4};
  const DFieldLayout* premiers[4] = {&dict::Contacts::NomContact, &dict::Contacts::Fonction,
                                     &dict::Contacts::Telephone1, &dict::Contacts::Telephone2};
  if (fournisseur) {
    // The supplier's first contact.
    uint8_t cle[CContacts::kCleTiersSize] = {2};
    std::memcpy(cle + CContacts::kCodeTiers, r + dict::Fourn::Code.offset, dict::Fourn::Code.width);
    contact = m_contacts->GetEqual(dict::Contacts::Key0.number, cle, sizeof cle) != -1 ? static_cast<const uint8_t*>(m_contacts->GetBuffer())
                                                              : nullptr;
    std::copy(std::begin(premiers), std::end(premiers), std::begin(contacts));
  }
  const DFieldLayout* cibles[4] = {&t::Contact, &t::Contact2, &t::Contact3, &t::Contact4};
  for (int i = 0; contact && i < 4; ++i) CopierTexte(adresse.data(), *cibles[i], Champ(contact, *contacts[i]));
  RecordPut<int32_t>(adresse.data(), t::TiersPlusPosition.offset,
                     r[(fournisseur ? dict::Fourn::TypeFourn : dict::Client::TypeClient).offset] + 1);

  uint8_t cle[t::NumeroCompteTiers.width] = {};
  std::memcpy(cle, adresse.data(), sizeof cle);
  const long position = m_adresses->GetEqual(t::Key0.number, cle, sizeof cle);
  std::memcpy(m_adresses->GetBuffer(), adresse.data(), adresse.size());
  if (position == -1) {
    m_adresses->Insert();
  } else if (m_adresses->Lock(position, true) != -1) {
    std::memcpy(m_adresses->GetBuffer(), adresse.data(), adresse.size());
    m_adresses->Update(position);
    m_adresses->Unlock();
  }
}
