#pragma once
// CDepot: the depots table (places where the company keeps stock). One
// depot is always the main depot, shown by the company record as its
// default depot. The application keeps a copy of every depot, the depot
// cache, rebuilt by the table's own writes and read by every question about
// a depot's name or inventory dates. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/Depot.h"
#include "framework/orvasse/EDate.h"

class ListeProgression;
class QWidget;

class CDepot : public GDataTable {
 public:
  static constexpr int kTableId = dict::Depot::kTableId;

  // Record layout.
  static constexpr int kCode = dict::Depot::Code.offset;             // key 0
  static constexpr int kCodeSize = dict::Depot::Code.width;
  static constexpr int kLibelle = dict::Depot::Libelle.offset;
  static constexpr int kLibelleSize = dict::Depot::Libelle.width;
  static constexpr int kPays = dict::Depot::NumeroPays.offset;                // int16
  static constexpr int kDepotPrincipal = dict::Depot::DepotPrincipal.offset;  // key 2
  static constexpr int kDateDernierInventaire = dict::Depot::DateDernierInventaire.offset;
  static constexpr int kPrefixeDernierInventaire = dict::Depot::PrefixeDernierInventaire.offset;
  static constexpr int kNumeroDernierInventaire = dict::Depot::NumeroDernierInventaire.offset;
  static constexpr int kDernierInventaireValide = dict::Depot::DernierInventaireValide.offset;
  static constexpr int kDateDernierInventaireValide = dict::Depot::DateDernierInventaireValide.offset;
  static constexpr int kDateDernierInventaireComplet = dict::Depot::DateDernierInventaireComplet.offset;
  static constexpr int kDateInventaireCompletEnCours = dict::Depot::DateInventaireCompletEnCours.offset;
  static constexpr int kDernierInventaireTournant = dict::Depot::DernierInventaireTournant.offset;
  static constexpr int kPrefixeInventaireComplet = dict::Depot::PrefixeInventaireComplet.offset;
  static constexpr int kNumeroInventaireComplet = dict::Depot::NumeroInventaireComplet.offset;
  static constexpr int kPrefixeSize = dict::Depot::PrefixeInventaireComplet.width;

  // Layout of a cache entry; entry 0 is blank, entries 1 to n are the
  // depots by code. Other tables read these offsets.
  static constexpr int kCacheEntrySize = 77;
  static constexpr int kCacheCode = 0;
  static constexpr int kCacheLibelle = 5;
  static constexpr int kCachePrincipal = 38;
  static constexpr int kCachePosition = 39;
  static constexpr int kCacheDateDernierInventaire = 43;
  static constexpr int kCachePrefixeDernierInventaire = 47;
  static constexpr int kCacheNumeroDernierInventaire = 51;
  static constexpr int kCacheDernierInventaireValide = 55;
  static constexpr int kCacheDernierInventaireTournant = 56;
  static constexpr int kCacheDateDernierInventaireValide = 57;
  static constexpr int kCacheDateDernierInventaireComplet = 61;
  static constexpr int kCacheDateInventaireCompletEnCours = 65;
  static constexpr int kCachePrefixeInventaireComplet = 69;
  static constexpr int kCacheNumeroInventaireComplet = 73;

  // Messages.
  static constexpr unsigned kSuppressionImpossible = 6817;
  static constexpr unsigned kDepotPrincipalRefus = 7177;
  static constexpr unsigned kDepotClients = 7178;
  static constexpr unsigned kDepotFournisseurs = 7179;
  static constexpr unsigned kDepotArticles = 6856;
  static constexpr unsigned kDatePieceAvantInventaire = 5764;

  CDepot();

  // The framework's write; on success the cache is rebuilt and the table
  // positioned again on the record written.
  long Insert() override;
  long Update(long position = -1) override;
  // Deletes the depot with its article statistics, reorder quantities,
  // article-depot and per-article inventory records, and makes the one
  // depot left the main depot: all or nothing, in one transaction. Then
  // rebuilds the cache. False, nothing changed, on any failure.
  bool DeleteOne(long position = -1) override;

  // Inserts depot "1", named "Dépôt principal" and marked main depot, when
  // the table has no depot "1"; otherwise changes nothing. The new depot is
  // current in the table's buffer only when it was inserted.
  static void CreerDepotPrincipal(EDataTable* depots);
  void CreerDepotPrincipal() { CreerDepotPrincipal(this); }
  // The first depot marked main depot, current; -1 when none.
  long GetFirstDepotPrincipal();
  // Makes the depot at `position` the main depot, and the former one an
  // ordinary depot, in one transaction: on failure (`done` false) the
  // former main depot stays. The former main depot's code (empty when
  // there was none).
  Chaine SetDepotPrincipal(long position, bool* done = nullptr);
  // Whether the depot in the buffer may be deleted; the first reason found
  // is shown over `parent` when `show`.
  bool CanDelete(QWidget* parent, bool show);
  // Rebuilds the application's depot cache from the table, then the
  // company record's default depot.
  void ChargerCache();

  // Records an inventory in the depot `code` (empty: in every depot). An
  // empty date or a zero id is absent. False, no depot changed, when a
  // depot could not be locked or written.
  bool MAJDatesInventaire(const Chaine& code, const EDate& date, int64_t idInventaire, bool valide,
                          bool tournant);
  // Clears the inventory block of the depot `code` (found, locked and
  // written when `trouver`) or of the record in the buffer (the caller
  // writes it); the validated dates only with `aussiValides` or when the
  // latest inventory was validated.
  bool RAZDatesInventaire(bool trouver, const Chaine& code, bool aussiValides);
  // Clears the inventory blocks of every depot, all or nothing.
  bool RAZDatesInventaireTous();

  // Recomputing the inventory blocks from the inventory documents stored.
  // `piece` is the header of the inventory document concerned: the depot
  // it names (every depot when it names none, or in a dossier of one
  // depot) gets its block rebuilt as recording each remaining inventory of
  // that depot (its own and those of every depot), in date order, would
  // have made it; cleared when none remains. With `exclure` the document
  // itself does not count. All or nothing; the cache follows.
  bool RecalculerDatesInventaire(const uint8_t* piece, bool exclure);
  // After the inventory document `piece` (its header) was reopened: each
  // depot of its lines falls back on the inventory validated before it
  // (for a full inventory, on the full one validated before it), the
  // reopened inventory becoming the depot's latest, not validated. All or
  // nothing; the cache follows. `progression` (may be null) names the
  // depots.
  bool RecalculerApresDevalidation(const uint8_t* piece, ListeProgression* progression);

  // Questions answered by the cache. With a code and more than one depot
  // the depot of that code answers, otherwise the main depot.
  static EDate GetDateDernierInventaire(const Chaine& code);
  static EDate GetDateDernierInventaireValide(const Chaine& code);
  static EDate GetDateDernierInventaireComplet(const Chaine& code);
  static EDate GetDateInventaireCompletEnCours(const Chaine& code);
  // Prefix in the low 32 bits, number in the high ones; 0 when not found.
  static int64_t GetIdDernierInventaire(const Chaine& code);
  static int64_t GetIdInventaireComplet(const Chaine& code);
  static bool IsDernierInventaireValide(const Chaine& code);
  // The later of `date` and the depot's latest inventory.
  static EDate GetDateMiniPiece(const EDate& date, const Chaine& code);
  // False, with message 5764 when `show`, for a document dated before the
  // depot's latest inventory.
  static bool CheckDatePiece(QWidget* parent, const Chaine& code, const EDate& date, bool show);
  // False, with the depot's code, when some depot's latest inventory is on
  // or after `date`.
  static bool CheckDateInventaires(const EDate& date, Chaine& code);
  static bool IsInventaireEnCours(bool ignorerTournants);
  static bool IsInventaireCommunEnCours(bool ignorerTournants);
  // The name of the depot `code`; the main depot's for an unknown code.
  static Chaine GetNomDepot(const Chaine& code);
  // Replaces `code` by another depot's when it equals `autre`.
  static void ChoisirAutreDepot(Chaine& code, const Chaine& autre);

  // The cache's entries (blank entry included) and entry `i`.
  static int GetNbCache();
  static const uint8_t* GetCacheEntry(int i);
  // The code and the name of cache entry `i`; empty for the blank entry 0
  // and beyond the cache.
  static Chaine GetCacheCode(int i);
  static Chaine GetCacheNom(int i);
  // True when the cache holds more than one depot.
  static bool IsMultiDepots() { return GetNbCache() > 2; }
  // The inventory id of a prefix and a number, and back.
  static int64_t MakeIdInventaire(const char* prefix, int32_t number);
  static void SplitIdInventaire(int64_t id, char* prefix, int32_t& number);

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  // Commits the transaction when `ok`, else undoes it; then rebuilds the
  // cache. Whether the changes are stored.
  bool FinTransaction(bool ok);
  // Inventory block changes of the record in the buffer.
  void AppliquerInventaire(const EDate& date, int64_t id, bool valide, bool tournant);
  void ViderInventaire(bool aussiValides);
};
