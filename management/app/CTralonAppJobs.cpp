// The batch jobs run on the open dossier.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/Path.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "framework/orvasse/ESchema.h"
#include "framework/quenti/EIniFile.h"
#include "management/app/CTralonApp.h"
#include "management/app/GCommandLineInfo.h"
#include "management/app/GObjLib.h"
#include "management/app/preferences/CNewPreferences.h"

namespace {

constexpr char kRapportModeles[] = "LogModeleErrors.txt";
constexpr char kModelesIni[] = "Modeles.ini";

// The kinds the print-model check looks at, in its order, with their
// place among the command line's kind switches.
struct Sorte {
  uint8_t type;
  int commutateur;
};
constexpr Sorte kSortes[] = {
    {TypePiece::kFactureAcompte, 4}, {TypePiece::kDevis, 0},  {TypePiece::kCommandeClient, 1},
    {TypePiece::kBonLivraison, 2},   {TypePiece::kFacture, 3}, {TypePiece::kCommandeFournisseur, 5},
    {TypePiece::kBonReception, 6},   {TypePiece::kFactureFournisseur, 7},
};

}  // namespace

int CTralonApp::AnalyserModeles() {
  ESchema* schema = ESchema::GetCurrent();
  if (!schema) return kModelesEnErreur;
  const Chaine folder = schema->GetPathFile();
  const Chaine rapport = CombinePath(folder, kRapportModeles);
  std::remove(rapport.GetString());

  GCommandLineInfo info;
  ParseCommandLine(info);
  const bool toutes = std::none_of(std::begin(info.m_KindSwitches), std::end(info.m_KindSwitches),
                                   [](uint8_t on) { return on != 0; });
  if (m_objLib) m_objLib->Refresh();
  const ModelChoiceResolver resolver = GetModelChoiceResolver();
  const EIniFile modeles(CombinePath(folder, kModelesIni));

  std::vector<Chaine> erreurs;
  CPiece pieces;
  for (const Sorte& sorte : kSortes) {
    if (!toutes && !info.m_KindSwitches[sorte.commutateur]) continue;
    pieces.SetKeyRange(dict::Piece::Key1.number, &sorte.type, 1, &sorte.type, 1);
    const bool presente = pieces.GetFirst(dict::Piece::Key1.number) >= 0;
    pieces.SetKeyRange(dict::Piece::Key1.number, nullptr, 0, nullptr, 0);
    if (!presente) continue;
    // The kind's name, as a new document of the kind is captioned without
    // its first word.
    Chaine nom = pieces.GetTitrePiece(true);
    const int blanc = nom.Find(" ");
    if (blanc >= 0) nom = nom.Mid(blanc + 1, nom.GetLength());
    const int variantes = sorte.type == TypePiece::kFactureAcompte ? 1 : 2;
    for (int ttc = 0; ttc < variantes; ++ttc) {
      SModelChoice choix;
      if (!resolver || !resolver(sorte.type, ttc != 0, choix)) continue;
      const Chaine modele = modeles.GetString(choix.family.GetString(), "Modele");
      bool enErreur = modele.IsEmpty();
      if (!enErreur && m_objLib) {
        const std::unique_ptr<std::vector<Chaine>> liste = m_objLib->GetListeModele(choix.family);
        enErreur = liste && !liste->empty() && std::find(liste->begin(), liste->end(), modele) == liste->end();
      }
      if (!enErreur) continue;
      Chaine texte = nom;
      if (variantes == 2) texte += ttc ? " TTC" : " HT";
      erreurs.push_back(texte);
    }
  }
  if (erreurs.empty()) return kModelesSansErreur;
  Chaine texte;
  texte.Format("[Errors]\r\nnbErrors=%d\r\n", static_cast<int>(erreurs.size()));
  for (size_t i = 0; i < erreurs.size(); ++i) {
    Chaine ligne;
    ligne.Format("Error%d=%s\r\n", static_cast<int>(i + 1), erreurs[i].GetString());
    texte += ligne;
  }
  // A report that cannot be written changes nothing of the status.
  texte.SaveToFile(rapport.GetString());
  return kModelesEnErreur;
}
