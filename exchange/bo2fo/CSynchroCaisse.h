#pragma once
// CSynchroCaisse: the exchange of reference data between the back office
// and one register. ExportToRegisters writes, for the register chosen, the
// register export file: a zip archive of "BO2FO.xml" (CExportBO2FO) and of
// the pictures of the articles sent, and delivers it attached to an
// exchange message ("fenk.b2f") or as a file the user named. Only what the
// send journal (CJlEnvoiCaisse) holds as changed or never sent goes, unless
// the export is forced; the journal entries of a run are written in one
// transaction, committed once the archive is complete and, by message, the
// carrier took it: a run that fails or is cancelled leaves the journal as
// it was, and the next run sends the same items again.
//
// While an export runs, the process knows it (IsSynchroEnCours,
// GetCaisseSynchro): the journal's bookkeeping of the table updates reads
// it. User-interface thread.
#include <cstdint>
#include <string>

#include "base/Chaine.h"
#include "framework/zephal/ZephalMsg.h"

class QWidget;
class ZephalManager;

// What one export sends, and where: what the export wizard collects, and
// what the back office's batch command gives.
struct SExportBO2FOChoix {
  // The register's number text ("%03d").
  Chaine caisse;
  // Sections.
  bool clients = false, articles = false, commerciaux = false, reglements = false, banques = false,
       fidelites = false;
  // Everything chosen, whatever the journal holds.
  bool forcer = false;
  // Customers: a code range, a family range, both, or (neither) all of them;
  // an empty bound is open.
  bool plageClients = false, plageFamillesClients = false;
  Chaine clientDe, clientA, famCliDe, famCliA;
  // Articles, likewise.
  bool plageArticles = false, plageFamillesArticles = false;
  Chaine articleDe, articleA, familleDe, familleA;
  bool sansImages = false;
  // Promotions, and the register empties the items of those it receives
  // before it writes theirs; the same for the lines of the price grids
  // (only when customers and articles both go).
  bool promotions = false, resetPromotions = false, resetTarifs = false;
  // Delivery: attached to `message` (its recipient set), else into
  // `fichier`.
  bool parMessage = false;
  ZephalMsg message;
  Chaine fichier;
};

class CSynchroCaisse {
 public:
  enum Resultat {
    exportFait = 0,
    caisseInconnue,  // the register is no longer in the table: nothing written, nothing said
    echecEcriture,   // the document or the archive could not be written
    envoiRefuse,     // the carrier refused the message ("Erreur lors de l'envoi")
    exportAnnule,    // the user cancelled
    echecJournal,    // the send journal could not be written
  };

  // The name of the archive sent by message, and of the signature entry.
  static constexpr const char* kNomArchive = "fenk.b2f";
  static constexpr const char* kNomDocument = "BO2FO.xml";
  static constexpr const char* kNomSignature = "fenk.sig";

  virtual ~CSynchroCaisse() = default;

  // Runs the export of `choix` on the open dossier; by message through
  // `manager`. With `parent`, the progress window shows over it and its
  // Cancel stops the run; a send refusal is said (6389). An existing
  // target file is replaced only once the new archive is complete.
  Resultat ExportToRegisters(const SExportBO2FOChoix& choix, ZephalManager* manager, QWidget* parent);

  // Reads the register export file `archive` into this dossier, for a
  // user the caller let import: every record of the file written over the
  // local one of its key (the fields the file leaves out keep their local
  // values) or added, the company settings taken, all in one transaction,
  // then the dictionary's decimals. Refused, with its message and nothing
  // changed: an archive that is no register export file (entries of other
  // names, links, too many or too large entries, no usable document), a
  // file for another register than this workstation's, a signature that a
  // key set for the register does not give, another currency (the question
  // answered No, or a dossier that holds data), the dossier in use by
  // others. With `parent`, messages show over it.
  bool ImportHeadOfficeData(const Chaine& archive, QWidget* parent);

  // The limits of an archive the import unpacks: entries, and bytes of
  // one entry; SetLimites puts others (tests, fuzzing), 0 the defaults.
  static constexpr unsigned long long kMaxEntrees = 100000;
  static constexpr unsigned long long kMaxTailleEntree = 512ull << 20;
  static void SetLimites(unsigned long long entrees, unsigned long long taille);
  // Whether `name` is one the export writes: the document, the signature,
  // a picture.
  static bool IsArchiveEntry(const std::string& name);
  // Unpacks `archive` into the caller's private folder `folder` within the
  // limits, the whole archive refused otherwise, and reads the document
  // into `document` (its Base64 decoded unless the options ask for plain
  // XML); false when that fails.
  static bool ReadArchive(const Chaine& archive, const Chaine& folder, std::string& document);

  // The export state of the process.
  static bool IsSynchroEnCours();
  static Chaine GetCaisseSynchro();

  // The name of an article's picture in the archive: the hexadecimal of
  // the article code's bytes, then ".img".
  static Chaine NomImage(const Chaine& codeArticle);

  // The key that signs the archives of register `caisse` ("fenk.sig"), in
  // the secret store; false when none is set. SetCle with an empty key
  // removes it.
  static bool GetCle(const Chaine& caisse, std::string& cle);
  static bool SetCle(const Chaine& caisse, const std::string& cle);
};
