#pragma once
// The entry line of an accounting transfer: 252 bytes, the record of the
// entries work table after its id and of the entries history after its two
// ids; texts zero-terminated and zero-padded, amounts doubles, dates sDate.
// Its grouping key, CleEcriture, is key 2 of the work table: origin,
// account, entry date, journal, piece number and currency, 63 bytes.
#include <cstdint>
#include <cstring>

#include "base/Chaine.h"
#include "base/sDate.h"
#include "dict/EcrituresCompta.h"
#include "dict/Transfert.h"

// Where each field of the line lies: the work table's variables, less its id.
namespace entree_compta {
constexpr int kEntree = dict::Transfert::ID.End();
constexpr int At(const DFieldLayout& field) { return field.offset - kEntree; }
constexpr int kTaille = dict::EcrituresCompta::LigneEntree.width;
static_assert(kEntree + kTaille == dict::Transfert::GammeMontantReparti.offset, "the line ends where the amounts begin");

constexpr int kOrigine = At(dict::Transfert::Origine);
constexpr int kTailleOrigine = dict::Transfert::Origine.width;
constexpr int kJournal = At(dict::Transfert::CodeJournal);
constexpr int kTailleJournal = dict::Transfert::CodeJournal.width;
constexpr int kDate = At(dict::Transfert::DateEcriture);
constexpr int kCompte = At(dict::Transfert::NumeroCompte);
constexpr int kTailleCompte = dict::Transfert::NumeroCompte.width;
constexpr int kPiece = At(dict::Transfert::NumeroPiece);
constexpr int kTaillePiece = dict::Transfert::NumeroPiece.width;
constexpr int kLibelle = At(dict::Transfert::LibelleEntree);
constexpr int kTailleLibelle = dict::Transfert::LibelleEntree.width;
constexpr int kDebit = At(dict::Transfert::Debit);
constexpr int kCredit = At(dict::Transfert::Credit);
constexpr int kDateTransfert = At(dict::Transfert::DateTransfert);
constexpr int kDateSeconde = At(dict::Transfert::DateSeconde);
constexpr int kNomCompte = At(dict::Transfert::LibelleCompte);
constexpr int kTailleNomCompte = dict::Transfert::LibelleCompte.width;
constexpr int kDevise = At(dict::Transfert::CodeDevise);
constexpr int kTailleDevise = dict::Transfert::CodeDevise.width;
constexpr int kTaux = At(dict::Transfert::TauxDevise);
constexpr int kQuantite = At(dict::Transfert::Quantite);
constexpr int kQuantite2 = At(dict::Transfert::Quantite2);
// The three analytic codes, one after the other.
constexpr int kAnalytique = At(dict::Transfert::GammeCodeGrilleAnalytique);
constexpr int kTailleAnalytique = dict::Transfert::GammeCodeGrilleAnalytique.width;
constexpr int kNbAnalytiques = 3;
static_assert(At(dict::Transfert::GammeCodeGrilleAnalytique3) == kAnalytique + 2 * kTailleAnalytique, "codes side by side");
constexpr int kNumeroPaiement = At(dict::Transfert::NumeroPaiement);
constexpr int kPositionLigne = At(dict::Transfert::PositionLigne);

// The grouping key: the segments of key 2 of the work table, in key order.
constexpr int kTailleCle = dict::Transfert::Key2.length;
static_assert(kTailleCle == dict::EcrituresCompta::Key2.length - dict::EcrituresCompta::Key0.length,
              "the entries and their history group on one key");
constexpr int kTailleOrigineCle =
    kTailleCle - kTailleCompte - static_cast<int>(sizeof(sDate)) - kTailleJournal - kTaillePiece - kTailleDevise;
struct SegmentCle {
  int offset;  // in the line
  int width;
};
constexpr SegmentCle kSegmentsCle[] = {{kOrigine, kTailleOrigineCle},   {kCompte, kTailleCompte},
                                       {kDate, sizeof(sDate)},          {kJournal, kTailleJournal},
                                       {kPiece, kTaillePiece},          {kDevise, kTailleDevise}};
// The currency closes the key.
constexpr int kDeviseDansCle = kTailleCle - kTailleDevise;
}  // namespace entree_compta

// The grouping key of an entry line, all bytes zero before its segments.
class CleEcriture {
 public:
  CleEcriture() = default;
  explicit CleEcriture(const uint8_t* ligne);

  const uint8_t* Data() const { return m_octets; }
  static constexpr int Size() { return entree_compta::kTailleCle; }
  bool operator==(const CleEcriture& other) const { return std::memcmp(m_octets, other.m_octets, Size()) == 0; }

 private:
  uint8_t m_octets[entree_compta::kTailleCle] = {};
};

// An entry line, with its fields by name. Texts are cut to their field
// (its last byte stays zero).
class EcritureTransfert {
 public:
  static constexpr int kTaille = entree_compta::kTaille;

  uint8_t* Data() { return m_octets; }
  const uint8_t* Data() const { return m_octets; }
  void Effacer() { std::memset(m_octets, 0, sizeof m_octets); }

  Chaine Texte(int offset, int width) const;
  void SetTexte(int offset, int width, const Chaine& text);
  double Montant(int offset) const;
  void SetMontant(int offset, double value);
  sDate Date(int offset) const;
  void SetDate(int offset, const sDate& date);

  Chaine Origine() const { return Texte(entree_compta::kOrigine, entree_compta::kTailleOrigine); }
  Chaine Journal() const { return Texte(entree_compta::kJournal, entree_compta::kTailleJournal); }
  void SetJournal(const Chaine& code) { SetTexte(entree_compta::kJournal, entree_compta::kTailleJournal, code); }
  sDate DateEcriture() const { return Date(entree_compta::kDate); }
  Chaine Compte() const { return Texte(entree_compta::kCompte, entree_compta::kTailleCompte); }
  void SetCompte(const Chaine& account) { SetTexte(entree_compta::kCompte, entree_compta::kTailleCompte, account); }
  Chaine Piece() const { return Texte(entree_compta::kPiece, entree_compta::kTaillePiece); }
  void SetPiece(const Chaine& piece) { SetTexte(entree_compta::kPiece, entree_compta::kTaillePiece, piece); }
  Chaine Libelle() const { return Texte(entree_compta::kLibelle, entree_compta::kTailleLibelle); }
  void SetLibelle(const Chaine& label) { SetTexte(entree_compta::kLibelle, entree_compta::kTailleLibelle, label); }
  Chaine NomCompte() const { return Texte(entree_compta::kNomCompte, entree_compta::kTailleNomCompte); }
  void SetNomCompte(const Chaine& name) { SetTexte(entree_compta::kNomCompte, entree_compta::kTailleNomCompte, name); }
  Chaine Devise() const { return Texte(entree_compta::kDevise, entree_compta::kTailleDevise); }
  double Debit() const { return Montant(entree_compta::kDebit); }
  void SetDebit(double value) { SetMontant(entree_compta::kDebit, value); }
  double Credit() const { return Montant(entree_compta::kCredit); }
  void SetCredit(double value) { SetMontant(entree_compta::kCredit, value); }
  // Analytic code 1 to 3.
  Chaine Analytique(int n) const;
  void SetAnalytique(int n, const Chaine& code);

  CleEcriture Cle() const { return CleEcriture(m_octets); }

 private:
  uint8_t m_octets[kTaille] = {};
};
