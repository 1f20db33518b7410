#pragma once
// The eco-contribution scale files the program ships beside its own file,
// semicolon-separated texts in Windows-1252: the scales of electrical and
// electronic equipment waste ("BaremesDEEE.csv", a header line then code;
// label; amount; description), the furniture scales of each collecting
// organisation ("BaremesValdelia.csv", "BaremesEcoMobilier.csv": code;
// amount) and their furniture code lists ("ArtValdelia.csv",
// "ArtEcoMobilier.csv": code; scale; three texts). These functions turn
// the files' lines into records of CDEEE, CBaremeEcoMobilier and
// CEcoMobilier; writing them is the caller's.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "base/PTableau.h"

namespace baremes {

inline constexpr char kFichierDEEE[] = "BaremesDEEE.csv";
inline constexpr char kFichierBaremesValdelia[] = "BaremesValdelia.csv";
inline constexpr char kFichierBaremesEcoMobilier[] = "BaremesEcoMobilier.csv";
inline constexpr char kFichierArticlesValdelia[] = "ArtValdelia.csv";
inline constexpr char kFichierArticlesEcoMobilier[] = "ArtEcoMobilier.csv";
// The fields of a line of each kind of file.
inline constexpr int kChampsDEEE = 4, kChampsBareme = 2, kChampsArticle = 5;
// A larger file is no scale file of ours and is passed over.
inline constexpr int64_t kTailleMax = 16 << 20;

// The whole text of the file at `path`; false when it is missing,
// unreadable or larger than kTailleMax.
bool LireFichier(const Chaine& path, Chaine& texte);
// The text's lines (without their CR) split at ";", only those of exactly
// `champs` fields, the first line dropped with `entete`.
std::vector<PTableau<Chaine>> Lignes(const Chaine& texte, int champs, bool entete);

// A DEEE scale line written into `record` (a CDEEE buffer at its
// defaults); its description comes back in `rtf` as an RTF document, for
// the record's blob.
void RemplirDEEE(const PTableau<Chaine>& ligne, uint8_t* record, Chaine& rtf);
// A furniture scale line of organisation `organisme` (0 Valdelia, 1
// Eco-Mobilier) into a CBaremeEcoMobilier buffer at its defaults.
void RemplirBareme(const PTableau<Chaine>& ligne, int organisme, uint8_t* record);
// A furniture code line of organisation `organisme` into a CEcoMobilier
// buffer; its identifier is left to the caller.
void RemplirCodeMobilier(const PTableau<Chaine>& ligne, int organisme, uint8_t* record);
// The 13 bytes of CEcoMobilier's key 1 for a line of organisation
// `organisme`: the code cut to 11 characters, zero-filled, then the
// organisation.
void CleCodeMobilier(const PTableau<Chaine>& ligne, int organisme, char* cle);

}  // namespace baremes
