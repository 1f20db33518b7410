#include "business/accounting/ParamIni.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/NativePath.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/Societe.h"
#include "framework/quenti/EIniFile.h"

namespace param_ini {

const char* const kClesJournaux[kNbJournaux] = {"JlAchat", "JlVente", "JlBanque", "JlValEnc",
                                                "JlCaisse", "JlOD", "JlDecaissement"};

namespace {

namespace s = dict::Societe;
const DFieldLayout* const kChampsJournaux[kNbJournaux] = {&s::CodeJournal,  &s::CodeJournal2, &s::CodeJournal3,
                                                          &s::CodeJournal4, &s::CodeJournal5, &s::CodeJournal6,
                                                          &s::CodeJournal7};
constexpr int kTailleJournal = 8;

struct DrapeauParamIni {
  const char* cle;
  bool ParamTransfert::*champ;
};
const DrapeauParamIni kDrapeaux[] = {
    {"Ventes", &ParamTransfert::Ventes},
    {"Achats", &ParamTransfert::Achats},
    {"PaiementsClients", &ParamTransfert::PaiementsClients},
    {"PaiementsFourns", &ParamTransfert::PaiementsFourns},
    {"Analytique", &ParamTransfert::Analytique},
    {"Retransfert", &ParamTransfert::Retransfert},
    {"FacturesValidees", &ParamTransfert::FacturesValidees},
    {"CentralisationReglements", &ParamTransfert::CentralisationReglements},
    {"TicketCaisse", &ParamTransfert::TicketCaisse},
    {"PaiementsCaisse", &ParamTransfert::PaiementsCaisse},
    {"MvtCaisse", &ParamTransfert::MvtCaisse},
    {"CentralisationCaisse", &ParamTransfert::CentralisationCaisse},
    {"CentralisationVtesComptoir", &ParamTransfert::CentralisationVtesComptoir},
};

Chaine RefusParamIni(const Chaine& section, const char* cle, const char* raison) {
  Chaine texte;
  texte.Format("[%s] %s : %s", section.GetString(), cle, raison);
  return texte;
}

// Dates are kept as "dd/mm/yyyy" whatever the process locale, so that a
// file reads back the same on every station.
EDate DateParamIni(const Chaine& texte) {
  int jour = 0, mois = 0, annee = 0;
  char reste = 0;
  EDate date;
  if (std::sscanf(texte.GetString(), "%2d/%2d/%4d%c", &jour, &mois, &annee, &reste) == 3) date = EDate(annee, mois, jour);
  if (!date.IsValid()) date.SetEmpty();
  return date;
}

Chaine TexteDateParamIni(const EDate& date) {
  Chaine texte;
  if (date.IsValid()) texte.Format("%02d/%02d/%04d", date.GetDay(), date.GetMonth(), date.GetYear());
  return texte;
}

Chaine EntierParamIni(long valeur) {
  Chaine texte;
  texte.Format("%ld", valeur);
  return texte;
}

}  // namespace

bool IsNomSimple(const Chaine& nom) {
  const char* texte = nom.GetString();
  const size_t longueur = std::strlen(texte);
  if (longueur == 0 || longueur > 255 || nom == "." || nom == "..") return false;
  for (const char* c = texte; *c; ++c)
    if (*c == '/' || *c == '\\' || static_cast<unsigned char>(*c) < 0x20) return false;
  return true;
}

Chaine Chemin(const Chaine& dossier, const Chaine& nom) {
  if (!IsNomSimple(nom)) return Chaine();
  const std::filesystem::path chemin = std::filesystem::path(ToNativePath(dossier)) / ToNativePath(nom);
  struct stat etat {};
  if (lstat(chemin.c_str(), &etat) == 0 && S_ISLNK(etat.st_mode)) return Chaine();
  return FromNativePath(chemin.string());
}

Lecture LireTexte(const std::string& texte) {
  Lecture lecture;
  if (texte.size() > kTailleMax) {
    lecture.refus.push_back(Chaine("param.ini : fichier trop grand"));
    return lecture;
  }
  // Lines beyond the bound are left out before the ini reading.
  std::string borne;
  size_t debut = 0;
  while (debut < texte.size()) {
    size_t fin = texte.find('\n', debut);
    if (fin == std::string::npos) fin = texte.size();
    if (fin - debut > kLigneMax) {
      lecture.refus.push_back(Chaine("param.ini : ligne trop longue"));
    } else {
      borne.append(texte, debut, fin - debut);
      borne += '\n';
    }
    debut = fin + 1;
  }
  const EIniFile ini(Chaine(), borne);
  for (int i = 0; i < ini.GetSectionNB(); ++i) {
    if (i >= kSectionsMax) {
      lecture.refus.push_back(Chaine("param.ini : trop de sections"));
      break;
    }
    const EIniFile::SectionDesc& desc = ini.GetSectionAt(i);
    Section section;
    section.nom = ini.GetSectionName(i);
    ParamTransfert& p = section.param;
    p.DateDebTransfert = DateParamIni(desc.GetValue("DateDebTransfert"));
    p.DateFinTransfert = DateParamIni(desc.GetValue("DateFinTransfert"));
    if (p.DateDebTransfert.IsValid())
      p.DebutExercice = EDate(p.DateDebTransfert.GetYear(), 1, 1);
    else
      p.DebutExercice.SetEmpty();
    if (p.DateFinTransfert.IsValid())
      p.FinExercice = EDate(p.DateFinTransfert.GetYear(), 12, 31);
    else
      p.FinExercice.SetEmpty();
    p.TypeTransfert = static_cast<int32_t>(std::strtol(desc.GetValue("TypeTransfert").GetString(), nullptr, 10));
    for (const DrapeauParamIni& d : kDrapeaux) p.*d.champ = desc.GetValue(d.cle) == "1";
    if (p.Centralise()) p.SetPieceCommune(desc.GetValue("CentralisationCaissePiece").Left(31));
    for (int j = 0; j < kNbJournaux; ++j) section.journaux[j] = desc.GetValue(kClesJournaux[j]).Left(kTailleJournal);
    const struct {
      const char* cle;
      Chaine* nom;
    } fichiers[] = {{"FichierResultat", &section.fichierResultat},
                    {"FichierLog", &section.fichierLog},
                    {"FichierErreur", &section.fichierErreur}};
    for (const auto& f : fichiers) {
      const Chaine valeur = desc.GetValue(f.cle);
      if (valeur.IsEmpty()) continue;
      if (IsNomSimple(valeur))
        *f.nom = valeur;
      else
        lecture.refus.push_back(RefusParamIni(section.nom, f.cle, "nom de fichier refusé (dossier, \"..\" ou chemin absolu)"));
    }
    lecture.sections.push_back(section);
  }
  return lecture;
}

Lecture Lire(const Chaine& dossier) {
  const Chaine chemin = Chemin(dossier, Chaine(kFichier));
  struct stat etat {};
  if (chemin.IsEmpty() || stat(ToNativePath(chemin).c_str(), &etat) != 0 || !S_ISREG(etat.st_mode)) return {};
  if (static_cast<size_t>(etat.st_size) > kTailleMax) {
    Lecture lecture;
    lecture.refus.push_back(Chaine("param.ini : fichier trop grand"));
    return lecture;
  }
  const EIniFile ini(chemin);
  if (ini.GetReadError() != 0) return {};
  return LireTexte(ini.GetText());
}

bool Ecrire(const Chaine& dossier, const Chaine& test, const ParamTransfert& param, const uint8_t* societe,
            const Chaine& fichierResultat, const Chaine& fichierLog, const Chaine& fichierErreur) {
  const Chaine chemin = Chemin(dossier, Chaine(kFichier));
  if (chemin.IsEmpty() || test.IsEmpty()) return false;
  for (const Chaine* nom : {&fichierResultat, &fichierLog, &fichierErreur})
    if (!nom->IsEmpty() && !IsNomSimple(*nom)) return false;
  EIniFile ini;
  if (!ini.Open(chemin, false)) return false;
  EIniFile::SectionDesc& section = ini.Section(test.GetString());
  bool ok = section.SetValue("DateDebTransfert", TexteDateParamIni(param.DateDebTransfert).GetString()) &&
            section.SetValue("DateFinTransfert", TexteDateParamIni(param.DateFinTransfert).GetString()) &&
            section.SetValue("TypeTransfert", EntierParamIni(param.TypeTransfert).GetString());
  for (const DrapeauParamIni& d : kDrapeaux) ok = ok && section.SetValue(d.cle, param.*d.champ ? "1" : "0");
  ok = ok && section.SetValue("CentralisationCaissePiece", param.Centralise() ? param.PieceCommune().GetString() : "");
  for (int j = 0; j < kNbJournaux; ++j) {
    Chaine code;
    if (societe)
      code = Chaine(reinterpret_cast<const char*>(societe) + kChampsJournaux[j]->offset, kChampsJournaux[j]->width, true);
    ok = ok && section.SetValue(kClesJournaux[j], code.GetString());
  }
  ok = ok && section.SetValue("FichierResultat", fichierResultat.GetString()) &&
       section.SetValue("FichierLog", fichierLog.GetString()) &&
       section.SetValue("FichierErreur", fichierErreur.GetString());
  if (!ok) return false;
  return ini.Close();
}

void AppliquerJournaux(const Section& section, uint8_t* societe) {
  for (int j = 0; j < kNbJournaux; ++j) {
    if (section.journaux[j].IsEmpty()) continue;
    const DFieldLayout& champ = *kChampsJournaux[j];
    RecordPutText(societe, champ.offset, champ.width, section.journaux[j].Left(kTailleJournal).GetString());
  }
}

}  // namespace param_ini
