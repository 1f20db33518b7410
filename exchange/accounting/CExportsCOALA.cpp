#include "exchange/accounting/CExportsCOALA.h"

// --- COALA ---------------------------------------------------------------

// "COMPTABILITE "%s" DU %s AU %s", a blank line, "PLAN COMPTABLE" and two
// blank lines.
void CExportCOALA::Debuter() {
  if (m_entete || NomDossier().IsEmpty() || !DebutExercice().IsValid() || !FinExercice().IsValid()) return;
  if (SectionOuverte() != kComptes) return;
  m_entete = true;
  Litteral("COMPTABILITE ");
  GuillemetsC(NomDossier().GetString());
  Litteral(" DU ");
  DateMMAAAA(DebutExercice());
  Litteral(" AU ");
  DateMMAAAA(FinExercice());
  EcrireLigne();
  EcrireLigne();
  Litteral("PLAN COMPTABLE");
  EcrireLigne();
  EcrireLigne();
  EcrireLigne();
}

bool CExportCOALA::Titre(const char* titre) {
  const bool avant = EcrireLigne();
  Litteral(titre);
  const bool ligne = EcrireLigne();
  return EcrireLigne() && ligne && avant;
}

// "\t%.11s "%.40s""
bool CExportCOALA::EcrireCompte(const CompteExport& c) {
  if (!EntrerComptes()) return false;
  Caractere('\t');
  SansBlanc(c.numero, 11);
  Caractere(' ');
  GuillemetsC(c.libelle, 40);
  return EcrireLigne();
}

// "\t%s "%.40s" %c": A purchases, V sales, T bank or cash, O any other.
bool CExportCOALA::EcrireJournal(const JournalExport& j) {
  bool ouverte = false;
  if (!EntrerJournaux(ouverte)) return false;
  const bool titre = !ouverte || Titre("JOURNAUX");
  Caractere('\t');
  SansBlanc(j.code, sizeof j.code);
  Caractere(' ');
  GuillemetsC(j.libelle, 40);
  Caractere(' ');
  Caractere(j.type == 0 ? 'A' : j.type == 1 ? 'V' : j.type == 2 ? 'T' : 'O');
  return EcrireLigne() && titre;
}

// "\t%s %s %.11s "%.10s" "%.30s" %c %.2f %c """
bool CExportCOALA::EcrireEcriture(const EcritureExport& e) {
  bool ouverte = false;
  if (!EntrerEcritures(ouverte)) return false;
  const bool titre = !ouverte || Titre("ECRITURES");
  Caractere('\t');
  DateJJMMAAAABarres(e.date);
  Caractere(' ');
  SansBlanc(e.journal, sizeof e.journal);
  Caractere(' ');
  SansBlanc(e.compte, 11);
  Caractere(' ');
  GuillemetsC(e.piece, 10);
  Caractere(' ');
  GuillemetsC(e.libelle, 30);
  Caractere(' ');
  Caractere(Credit(e) ? 'C' : 'D');
  Caractere(' ');
  Nombre(Montant(e), 2);
  Caractere(' ');
  CaractereFixe(e.devise[0]);
  Litteral(" \"\"");
  return EcrireLigne() && titre;
}

// --- Coala Expert --------------------------------------------------------

void CExportCoalaExpert::Debuter() {
  if (NomDossier().IsEmpty() || !DebutExercice().IsValid() || !FinExercice().IsValid() || !OuvrirComptes()) return;
  for (const char* ligne : {"Zelk.EDI", "ASCII", "01"}) {
    Litteral(ligne);
    EcrireLigne();
  }
  TexteC(NomDossier().GetString());
  EcrireLigne();
  DateJJMMAAAA(DebutExercice());
  EcrireLigne();
  DateJJMMAAAA(FinExercice());
  EcrireLigne();
}

// "C;%s;%s;%c"
bool CExportCoalaExpert::EcrireCompte(const CompteExport& c) {
  if (!EntrerComptes()) return false;
  Litteral("C;");
  Texte(c.numero, sizeof c.numero, ';');
  Caractere(';');
  Texte(c.libelle, sizeof c.libelle, ';');
  Caractere(';');
  CaractereFixe(c.type);
  return EcrireLigne();
}

// "E;%s;%s;%s;%s;;%s;%c;%f;;"
bool CExportCoalaExpert::EcrireEcriture(const EcritureExport& e) {
  bool ouverte = false;
  if (!EntrerEcritures(ouverte)) return false;
  Litteral("E;");
  Texte(e.compte, sizeof e.compte, ';');
  Caractere(';');
  DateJJMMAAAA(e.date);
  Caractere(';');
  Texte(e.journal, sizeof e.journal, ';');
  Caractere(';');
  Texte(e.piece, sizeof e.piece, ';');
  Litteral(";;");
  Texte(e.libelle, sizeof e.libelle, ';');
  Caractere(';');
  Caractere(Credit(e) ? 'C' : 'D');
  Caractere(';');
  Nombre(Montant(e), 6);
  Litteral(";;");
  return EcrireLigne();
}
