#include "business/catalogue/BaremesFichiers.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "dict/BaremeEcoMobilier.h"
#include "dict/DEEE.h"
#include "dict/EcoMobilier.h"

namespace baremes {
namespace {

// The text of `champ` into the zero-filled field `f`, cut to its width less one.
template <typename Field>
void Texte(const Chaine& champ, uint8_t* record, const Field& f) {
  champ.CopyToBuffer(reinterpret_cast<char*>(record + f.offset), f.width);
}

}  // namespace

bool LireFichier(const Chaine& path, Chaine& texte) {
  struct stat info {};
  if (::stat(path.GetString(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kTailleMax) return false;
  return texte.LoadFromFile(path.GetString());
}

std::vector<PTableau<Chaine>> Lignes(const Chaine& texte, int champs, bool entete) {
  std::vector<PTableau<Chaine>> lignes;
  const PTableau<Chaine> brutes = texte.SplitLines();
  for (int i = entete ? 1 : 0; i < brutes.GetSize(); ++i) {
    // A line ending in CR LF keeps no CR, the first and the last included.
    Chaine ligne = brutes[i];
    ligne.TrimLeftChar('\r');
    ligne.TrimRightChar('\r');
    PTableau<Chaine> f = ligne.Split(";");
    if (f.GetSize() == champs) lignes.push_back(std::move(f));
  }
  return lignes;
}

void RemplirDEEE(const PTableau<Chaine>& ligne, uint8_t* record, Chaine& rtf) {
  namespace d = dict::DEEE;
  Chaine code = ligne[0];
  code.Remove(" ");
  RecordPut<uint16_t>(record, d::Code.offset, static_cast<uint16_t>(std::min<uint32_t>(code.ToUInt(), UINT16_MAX)));
  Texte(ligne[1], record, d::Libelle);
  RecordPut(record, d::MontantContribution.offset, ligne[2].ToDouble());
  rtf = ligne[3];
  rtf.PlainTextToRtf();
}

void RemplirBareme(const PTableau<Chaine>& ligne, int organisme, uint8_t* record) {
  namespace b = dict::BaremeEcoMobilier;
  Texte(ligne[0], record, b::CodeBareme);
  record[b::Organisme.offset] = static_cast<uint8_t>(organisme);
  RecordPut(record, b::MontantBareme.offset, ligne[1].ToDouble());
  record[b::IndicBareme.offset] = organisme == 0 ? 1 : 0;
}

void RemplirCodeMobilier(const PTableau<Chaine>& ligne, int organisme, uint8_t* record) {
  namespace e = dict::EcoMobilier;
  Texte(ligne[0], record, e::CodeEcoMobilier);
  record[e::Organisme.offset] = static_cast<uint8_t>(organisme);
  Texte(ligne[1], record, e::CodeBareme);
  Texte(ligne[2], record, e::Texte19);
  Texte(ligne[3], record, e::Texte120);
  Texte(ligne[4], record, e::Texte224);
}

void CleCodeMobilier(const PTableau<Chaine>& ligne, int organisme, char* cle) {
  namespace e = dict::EcoMobilier;
  static_assert(e::Key1.length == e::CodeEcoMobilier.width + e::Organisme.width);
  ligne[0].CopyToBuffer(cle, e::CodeEcoMobilier.width);
  cle[e::CodeEcoMobilier.width] = static_cast<char>(organisme);
}

}  // namespace baremes
