// Loading the eco-contribution scale files shipped with the program into
// the dossier.
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/Path.h"
#include "business/catalogue/BaremesFichiers.h"
#include "business/catalogue/CEcoMobilier.h"
#include "business/catalogue/RecordBytes.h"
#include "management/app/CTralonApp.h"

namespace {

struct Fichier {
  const char* nom;
  int organisme;
};
constexpr Fichier kBaremes[] = {{baremes::kFichierBaremesValdelia, CBaremeEcoMobilier::organismeValdelia},
                                {baremes::kFichierBaremesEcoMobilier, CBaremeEcoMobilier::organismeEcoMobilier}};
constexpr Fichier kCodes[] = {{baremes::kFichierArticlesValdelia, CBaremeEcoMobilier::organismeValdelia},
                              {baremes::kFichierArticlesEcoMobilier, CBaremeEcoMobilier::organismeEcoMobilier}};

// The lines of the file `nom` of `folder` (none when it cannot be read).
std::vector<PTableau<Chaine>> LignesDuFichier(const Chaine& folder, const char* nom, int champs, bool entete) {
  Chaine texte;
  if (!baremes::LireFichier(CombinePath(folder, nom), texte)) return {};
  return baremes::Lignes(texte, champs, entete);
}

uint8_t* Record(GDataTable& table) { return static_cast<uint8_t*>(table.GetBuffer()); }

}  // namespace

void CTralonApp::ImporterBaremesDEEE(const Chaine& folder) {
  CDEEE deee;
  if (deee.IsError() != 0) return;
  for (const PTableau<Chaine>& ligne : LignesDuFichier(folder, baremes::kFichierDEEE, baremes::kChampsDEEE, true)) {
    deee.InitBuffer();
    Chaine rtf;
    baremes::RemplirDEEE(ligne, Record(deee), rtf);
    deee.SetBlobValue(dict::DEEE::Blob.id, rtf.GetString(), static_cast<size_t>(rtf.GetLength()));
    deee.Insert();
  }
}

bool CTralonApp::ImporterBaremesEcoMobilier(const Chaine& folder) {
  CBaremeEcoMobilier scales;
  if (scales.IsError() == 0)
    for (const Fichier& fichier : kBaremes)
      for (const PTableau<Chaine>& ligne : LignesDuFichier(folder, fichier.nom, baremes::kChampsBareme, false)) {
        scales.InitBuffer();
        baremes::RemplirBareme(ligne, fichier.organisme, Record(scales));
        // A scale that exists already keeps its amount.
        scales.Insert();
      }
  CEcoMobilier codes;
  if (codes.IsError() != 0) return true;
  bool ecrit = true;
  for (const Fichier& fichier : kCodes)
    for (const PTableau<Chaine>& ligne : LignesDuFichier(folder, fichier.nom, baremes::kChampsArticle, false)) {
      char cle[dict::EcoMobilier::Key1.length];
      baremes::CleCodeMobilier(ligne, fichier.organisme, cle);
      const long found = codes.GetEqual(dict::EcoMobilier::Key1.number, cle, sizeof cle);
      const int16_t ident = found >= 0 ? RecordGet<int16_t>(Record(codes), CEcoMobilier::kIdent) : CEcoMobilier::IdentSuivant();
      if (ident == 0) continue;
      const std::vector<uint8_t> avant(Record(codes), Record(codes) + codes.GetSizeBuffer());
      codes.InitBuffer();
      RecordPut(Record(codes), CEcoMobilier::kIdent, ident);
      baremes::RemplirCodeMobilier(ligne, fichier.organisme, Record(codes));
      if (found < 0) {
        ecrit = codes.Insert() >= 0 && ecrit;
      } else if (std::memcmp(avant.data() + CEcoMobilier::kCodeBareme, Record(codes) + CEcoMobilier::kCodeBareme,
                             dict::EcoMobilier::CodeBareme.width) == 0) {
        ecrit = codes.Update(found) >= 0 && ecrit;
      } else {
        // The scale code is a key an update may not change: the record
        // goes and comes back with its new scale, both or neither.
        const std::vector<uint8_t> nouveau(Record(codes), Record(codes) + codes.GetSizeBuffer());
        bool remplace = codes.StartTransaction();
        remplace = remplace && codes.DeleteOne(found);
        if (remplace) {
          std::memcpy(Record(codes), nouveau.data(), nouveau.size());
          remplace = codes.Insert() >= 0;
        }
        if (remplace) remplace = codes.CloseTransaction();
        if (!remplace && codes.IsInTransaction()) codes.AbortTransaction();
        ecrit = remplace && ecrit;
      }
    }
  return ecrit;
}
