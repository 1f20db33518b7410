#pragma once
// CArtInventaire: the inventories that counted an article in a depot. An
// article counted by a rotating inventory has its own inventory date in
// the depot; the stock movements only take what is dated on or after the
// inventory that applies to the article there. One pending record and one
// validated record per article and depot.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/ArtInventaire.h"
#include "framework/orvasse/EDate.h"

class ListeProgression;

class CArtInventaire : public GDataTable {
 public:
  static constexpr int kTableId = dict::ArtInventaire::kTableId;
  static constexpr int kCodeArt = dict::ArtInventaire::CodeArt.offset;
  static constexpr int kCodeArtSize = dict::ArtInventaire::CodeArt.width;
  static constexpr int kCodeDepot = dict::ArtInventaire::CodeDepot.offset;
  static constexpr int kCodeDepotSize = dict::ArtInventaire::CodeDepot.width;
  static constexpr int kPrefixe = dict::ArtInventaire::PrefixeInventaire.offset;
  static constexpr int kPrefixeSize = dict::ArtInventaire::PrefixeInventaire.width;
  static constexpr int kNumero = dict::ArtInventaire::NumeroInventaire.offset;  // int32
  static constexpr int kValide = dict::ArtInventaire::Valide.offset;
  static constexpr int kDate = dict::ArtInventaire::DateInventaire.offset;
  static constexpr int kNbSaisies = dict::ArtInventaire::NbSaisies.offset;
  static constexpr int kLibelle = dict::ArtInventaire::LibelleInventaire.offset;
  static constexpr int kLibelleSize = dict::ArtInventaire::LibelleInventaire.width;
  static constexpr int kCleDepotArticle = 0;  // depot, article, validated (23 bytes)
  static constexpr int kCleInventaire = 1;    // prefix, number (8 bytes)

  // Texts of the progress list.
  static constexpr const char* kTitreTournant = "Données de l'inventaire tournant";
  static constexpr const char* kLigneArticle = "Article %s";

  CArtInventaire();

  // The label of the inventory document.
  void CalcExtensions() override;

  // The record (article, depot, validated), current; -1 when none.
  long Find(const Chaine& article, const Chaine& depot, bool valide);
  // Records that the inventory document `idInventaire` (prefix low, number
  // high) counted the article in the depot on `date`: counted again in the
  // same document (unless `remplacer`), else the pending record replaced.
  bool Enregistrer(const Chaine& article, const Chaine& depot, int64_t idInventaire, const EDate& date,
                   bool remplacer);
  // The same in every depot of the depot cache; false at the first failure.
  bool EnregistrerTousDepots(const Chaine& article, int64_t idInventaire, const EDate& date, bool remplacer);
  // The pending record of the article in the depot held by another
  // inventory document than `idInventaire`: its label ("prefix number");
  // empty when none is.
  Chaine GetAutreInventaire(const Chaine& article, const Chaine& depot, int64_t idInventaire);
  // One line of the article in the depot less in the inventory document
  // `idInventaire`: its pending record counts one line less, or goes with
  // its last line. Records of other documents stay.
  bool RetirerSaisie(const Chaine& article, const Chaine& depot, int64_t idInventaire);
  // Deletes every record of one inventory document.
  bool SupprimerInventaire(const char* prefixe, int32_t numero);
  // After the validation of the inventory document: a full inventory
  // clears the records of its depot (of every depot without one); a
  // rotating inventory makes its records the validated ones. All or
  // nothing.
  bool ValiderInventaire(int64_t idInventaire, bool partiel);
  // Its records of a rotating inventory in a dossier of several depots
  // become pending again. All or nothing.
  bool DevaliderInventaire(const uint8_t* piece, ListeProgression* progression);
  // The date from which the movements count for the article in the depot.
  EDate GetDateInventaire(const Chaine& article, const Chaine& depot, bool valide);
  // Whether a movement of `reference` (or of `effet` when that is a valid
  // date) comes on or after that date.
  bool IsPosterieurInventaire(const Chaine& article, const Chaine& depot, const EDate& reference,
                              const EDate& effet);

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  bool SupprimerCourant(long pos);
  bool FinTransaction(bool ok);
};
