#pragma once
// The saved configuration of the automatic transfer: "param.ini" in the
// dossier folder, one section per saved test, each the parameters of one
// transfer, journal codes that replace the company's for that section,
// and the names of its result, log and error files. The reader is bounded
// (file size, sections, line length) and takes only plain file names,
// kept inside the dossier folder; what it refuses is said, naming the
// section and the key. Any thread.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "business/accounting/ParamTransfert.h"

namespace param_ini {

constexpr char kFichier[] = "param.ini";
// Bounds of what the reader takes: a file of a few tests.
constexpr size_t kTailleMax = 64 * 1024;
constexpr int kSectionsMax = 100;
constexpr size_t kLigneMax = 1024;

// The journal keys, in the order of the company's journal fields they
// replace (purchases, sales, bank, receipts, register, miscellaneous
// operations, disbursements).
constexpr int kNbJournaux = 7;
extern const char* const kClesJournaux[kNbJournaux];

struct Section {
  Chaine nom;
  ParamTransfert param;
  // The journal codes of the section; empty: the company's.
  Chaine journaux[kNbJournaux];
  // Plain file names in the dossier folder; empty when missing or refused.
  Chaine fichierResultat, fichierLog, fichierErreur;
};

struct Lecture {
  std::vector<Section> sections;
  // One line per value refused: "[section] key : reason".
  std::vector<Chaine> refus;
};

// The sections of the text of a "param.ini": nothing from a text above
// the size bound; the sections past the bound and the lines too long are
// left out and said.
Lecture LireTexte(const std::string& texte);
// The same from "param.ini" of `dossier`; no section when the file is
// missing, is no regular file or is too big.
Lecture Lire(const Chaine& dossier);

// A name with no folder in it: not empty, no "/" nor "\" (older files
// wrote that as their separator), not "." nor "..", no control character,
// at most 255 bytes.
bool IsNomSimple(const Chaine& nom);
// `nom` in `dossier`; empty when the name is not plain or the file there
// is a link.
Chaine Chemin(const Chaine& dossier, const Chaine& nom);

// The section `test` of "param.ini" of `dossier` set to `param`, the
// journals of the company record `societe` and the three file names
// (plain names, else refused); the other sections stay. False, nothing
// written, when the file cannot be read or written or a name is refused.
bool Ecrire(const Chaine& dossier, const Chaine& test, const ParamTransfert& param, const uint8_t* societe,
            const Chaine& fichierResultat, const Chaine& fichierLog, const Chaine& fichierErreur);

// The company record `societe` with the section's journals in place of its
// own (8 characters at most).
void AppliquerJournaux(const Section& section, uint8_t* societe);

}  // namespace param_ini
