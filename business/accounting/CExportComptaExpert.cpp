#include "business/accounting/CExportComptaExpert.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

FabriqueExportCompta& Fabrique() {
  static FabriqueExportCompta fabrique;
  return fabrique;
}

int g_derniereErreur = 0;

// The integer at the start of `texte`, as atoi reads it.
int32_t Entier(const Chaine& texte) { return static_cast<int32_t>(std::atoi(texte.GetString())); }

}  // namespace

bool CExportComptaExpert::FixerOption(int option, const Chaine& valeur) {
  switch (option) {
    case kOptionNomDossier: m_nomDossier = valeur; break;
    case kOptionDebutExercice: m_debut.StringToDate(valeur, EDate::formatFull); break;
    case kOptionFinExercice: m_fin.StringToDate(valeur, EDate::formatFull); break;
    case kOptionLongueurComptes: {
      Chaine texte(valeur);
      texte.Remove(" ");
      m_longueurComptes = Entier(texte);
      break;
    }
    case kOptionDecimalesPrix: m_decimalesPrix = Entier(valeur); break;
    case kOptionDevise:
      std::memset(m_devise, 0, sizeof m_devise);
      std::strncpy(m_devise, valeur.GetString(), sizeof m_devise - 1);
      break;
    case kOptionTexte1: m_racineClients = valeur; break;
    case kOptionTexte2: m_racineFournisseurs = valeur; break;
    default: return false;
  }
  Debuter();
  return true;
}

bool CExportComptaExpert::EcrireCompte(const CompteExport&) {
  FixerDerniereErreurExportCompta(kSansComptes);
  return false;
}

bool CExportComptaExpert::EcrireJournal(const JournalExport&) {
  FixerDerniereErreurExportCompta(kSansJournaux);
  return false;
}

void CExportComptaExpert::FixerExercice(const EDate& debut, const EDate& fin) {
  EDate today;
  today.Today();
  m_debut = debut.IsValid() ? debut : EDate(today.GetYear(), 1, 1);
  m_fin = fin.IsValid() ? fin : EDate(today.GetYear(), 12, 31);
}

std::unique_ptr<CExportComptaExpert> OuvrirExportCompta(int kind, const Chaine& chemin, const EDate& debut,
                                                        const EDate& fin, int& erreur) {
  g_derniereErreur = erreur = CExportComptaExpert::kAucune;
  std::unique_ptr<CExportComptaExpert> writer;
  if (Fabrique()) writer = Fabrique()(kind, chemin, debut, fin, erreur);
  if (erreur != CExportComptaExpert::kAucune) writer.reset();
  if (!writer && erreur == CExportComptaExpert::kAucune) erreur = CExportComptaExpert::kWriterInconnu;
  g_derniereErreur = erreur;
  if (writer) {
    writer->FixerExercice(debut, fin);
    writer->Debuter();
  }
  return writer;
}

std::unique_ptr<CExportComptaExpert> OuvrirExportCompta(int kind, const Chaine& chemin, const EDate& debut,
                                                        const EDate& fin) {
  int erreur = 0;
  return OuvrirExportCompta(kind, chemin, debut, fin, erreur);
}

FabriqueExportCompta SetFabriqueExportCompta(FabriqueExportCompta fabrique) {
  return std::exchange(Fabrique(), std::move(fabrique));
}

bool FixerOptionExportCompta(CExportComptaExpert& writer, int option, const Chaine& valeur) {
  return writer.FixerOption(option, valeur);
}

bool EcrireCompteExport(CExportComptaExpert& writer, const CompteExport& compte) {
  return writer.EcrireCompte(compte);
}

bool EcrireJournalExport(CExportComptaExpert& writer, const JournalExport& journal) {
  return writer.EcrireJournal(journal);
}

bool EcrireEcritureExport(CExportComptaExpert& writer, const EcritureExport& ecriture) {
  return writer.EcrireEcriture(ecriture);
}

bool FermerExportCompta(std::unique_ptr<CExportComptaExpert> writer) {
  if (!writer) return false;
  const bool complet = writer->Terminer();
  writer.reset();
  return complet;
}

int DerniereErreurExportCompta() { return g_derniereErreur; }

void FixerDerniereErreurExportCompta(int erreur) { g_derniereErreur = erreur; }
