#pragma once
// The files of the quoting product's export as the import of them reads
// them: the passes in their order (file, format, destination table,
// summary key), the files found in the chosen folder, the formats that
// come with the program and the summary of a run.
//
// A file is "<name>.csv" in the folder, its name matched without regard
// to case, and only a regular file: a symbolic link is never read nor
// deleted. After a whole successful run the files that were read, and
// only those, may be deleted. User-interface thread.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Contacts.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/Fourn.h"
#include "dict/ModeRegl.h"
#include "dict/Unite.h"

class CsvFormat;

struct ImportDevisEtape {
  const char* fichier;  // the file's name without ".csv"
  const char* format;   // the import format's name
  uint32_t table;       // the destination table's dictionary id
};

class ImportDevisFichiers {
 public:
  static constexpr uint32_t kFamCli = dict::FamCli::kTableId, kModeRegl = dict::ModeRegl::kTableId,
                            kUnite = dict::Unite::kTableId, kFamille = dict::Famille::kTableId,
                            kContacts = dict::Contacts::kTableId, kClients = dict::Client::kTableId,
                            kFournisseurs = dict::Fourn::kTableId, kArticles = dict::Article::kTableId;
  // The passes of a run in their order: the customer families, payment
  // modes, units and article families; the customers, prospects and
  // suppliers, then the contacts file, into the contacts; the customers
  // and prospects into the customers, the suppliers; the articles, then
  // their coefficients over the same file.
  static const std::vector<ImportDevisEtape>& Etapes();
  // The summary key of a pass: the prospects count as the customers, every
  // pass into the contacts as the contacts file; what follows the last "-".
  static Chaine CleResume(const Chaine& fichier, uint32_t table);

  // The path of the regular file "<fichier>.csv" of `dossier`, its name
  // matched without regard to case; empty when there is none (a link, a
  // folder or anything else of that name is not taken). At most
  // kMaxEntrees entries of the folder are looked at.
  static Chaine Trouver(const Chaine& dossier, const Chaine& fichier);
  static constexpr int kMaxEntrees = 100000;
  // Deletes the files of `chemins` (those a run read) that are still
  // regular files, never through a link; one message for each that could
  // not be deleted ("Le fichier %s n'a pas pu être supprimé : %s").
  static std::vector<Chaine> Supprimer(const std::vector<Chaine>& chemins);
};

class ImportDevisFormats {
 public:
  struct Expedie {
    const char* nom;
    const char* texte;  // "Separator=;", "Header=1", "Columns=0=Code;..." lines
  };
  // The formats that come with the program, by name.
  static const std::vector<Expedie>& Expedies();
  // The format of a shipped text; false when the text is not a valid
  // format (at most 4,096 characters, known keys only).
  static bool Lire(const Chaine& nom, const Chaine& texte, CsvFormat& format);
  // Puts each shipped format that the store does not hold yet into it; a
  // format the store holds, as the user may have changed it, is kept.
  // False when one could not be written.
  static bool Installer();
};

// The counts of a run, by summary key in byte order.
class ImportDevisResume {
 public:
  void Ajouter(const Chaine& cle, int crees, int modifies);
  void RejeterFamille() { ++m_famillesRejetees; }
  bool IsEmpty() const { return m_cles.empty(); }
  int GetFamillesRejetees() const { return m_famillesRejetees; }
  // The lines of the summary list: for each key in byte order, 6569 when
  // records were created, 6570 when some were modified; then 6571 when
  // customer families were refused.
  std::vector<Chaine> Lignes() const;

 private:
  std::map<std::string, std::pair<int, int>> m_cles;
  int m_famillesRejetees = 0;
};

// The corrections the import makes to a row's record after the engine
// wrote it.
class ImportDevisRegles {
 public:
  static constexpr double kToleranceTva = 1e-6;
  // The VAT code (0 to `nbTaux` - 1) of the first of the company's rates
  // (`taux`, in percent) within 1e-6 of `tauxLigne`; -1 when none is.
  static int CodeTva(const double* taux, int nbTaux, double tauxLigne);
  // The two address blocks of a party's record (`premier` the billing or
  // order block, `second` the delivery or pick-up one, each `tailleBloc`
  // bytes beginning with a text of `tailleTexte` bytes): a second text
  // becomes a further line of the first (cut to its width), then the
  // first block is copied over the second. A party the dossier had
  // (`secondAvant`: its second block before the row) keeps its second
  // block as it was.
  static void Adresses(uint8_t* record, int premier, int second, int tailleBloc, int tailleTexte,
                       const uint8_t* secondAvant);
};
