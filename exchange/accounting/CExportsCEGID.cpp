#include "exchange/accounting/CExportsCEGID.h"

#include <cstring>

namespace {

constexpr size_t kCompteSisco = 10;  // the account fields of the Sisco lines
constexpr size_t kComptePGI = 17;

}  // namespace

bool CExportCEGIDBase::OptionsPresentes() const {
  return DebutExercice().IsValid() && FinExercice().IsValid() && LongueurComptes() >= 1 && LongueurComptes() <= 99 &&
         DecimalesPrix() > 0 && Devise()[0] != 0;
}

std::string CExportCEGIDBase::Remplacer(const std::string& numero, const std::string& racine, const Chaine& cible) {
  return std::string(cible.GetString()).append(numero, racine.size(), std::string::npos);
}

// --- Sisco ---------------------------------------------------------------

CExportCEGID::CExportCEGID(const Chaine& chemin, uint32_t dossier, const Chaine& racineClients,
                           const Chaine& racineFournisseurs)
    : CExportCEGIDBase(chemin, kSansSection, dossier, racineClients, racineFournisseurs) {
  if (!Ouvert()) return;
  Litteral("***DEBUT***");
  EcrireLigne();
}

// "00%05lu%s%sJ%.2i%i11          %3.3s"
void CExportCEGID::Debuter() {
  if (!OptionsPresentes() || !OuvrirComptes()) return;
  Litteral("00");
  Entier(Dossier(), 5);
  DateJJMMAA(DebutExercice());
  DateJJMMAA(FinExercice());
  Caractere('J');
  Entier(static_cast<uint64_t>(LongueurComptes()), 2);
  Entier(static_cast<uint64_t>(DecimalesPrix()));
  Litteral("11          ");
  const size_t devise = strnlen(Devise(), 3);
  Litteral(std::string(3 - devise, ' '));
  TexteC(Devise(), devise);
  EcrireLigne();
}

// "C%-*.*s%-20.20s": a third-party account (40, 41) gets the target root in
// place of the company's.
bool CExportCEGID::EcrireCompte(const CompteExport& c) {
  if (!EntrerComptes()) return false;
  const std::string compte = Numero(c.numero);
  std::string numero = Etendu(compte);
  if (compte.starts_with("40") || compte.starts_with("41")) {
    if (Commence(numero, SocieteClients()))
      numero = Remplacer(numero, SocieteClients(), RacineClients());
    else if (Commence(numero, SocieteFournisseurs()))
      numero = Remplacer(numero, SocieteFournisseurs(), RacineFournisseurs());
  }
  Caractere('C');
  GaucheS(numero, kCompteSisco);
  Gauche(c.libelle, 20);
  return EcrireLigne();
}

// "05%-2.2s%-20.20s%-*.*sC%c" then "F001".
bool CExportCEGID::EcrireJournal(const JournalExport& j) {
  bool ouverte = false;
  if (!EntrerJournaux(ouverte)) return false;
  Litteral("05");
  Gauche(j.code, 2);
  Gauche(j.libelle, 20);
  GaucheS(Etendu(Numero(j.compte)), kCompteSisco);
  Caractere('C');
  Caractere(j.type == 2 ? 'T' : 'O');
  const bool journal = EcrireLigne();
  Litteral("F001");
  return EcrireLigne() && journal;
}

// A block "M%02d" (the month's place in the fiscal year) and "J%-2.2s%-20.20s"
// at each change of month or of journal, then
// "E%02d%-*.*s%-20.20s%-11.11sN%013.0f%013.0f%-12.12s00000000%s%-41.41s%c".
bool CExportCEGID::EcrireEcriture(const EcritureExport& e) {
  bool ouverte = false;
  if (!EntrerEcritures(ouverte)) return false;
  bool ecrit = true;
  const std::string journal = Numero(e.journal);
  if (!m_bloc || e.date.GetYear() != m_annee || e.date.GetMonth() != m_mois || journal != m_journal) {
    m_bloc = true;
    m_annee = e.date.GetYear();
    m_mois = e.date.GetMonth();
    m_journal = journal;
    const EDate& debut = DebutExercice();
    int rang = (m_annee - debut.GetYear()) * 12 + m_mois - debut.GetMonth() + 1;
    if (rang < 1 || rang > 99) rang = ((m_mois - debut.GetMonth()) % 12 + 12) % 12 + 1;
    Caractere('M');
    Entier(static_cast<uint64_t>(rang), 2);
    ecrit = EcrireLigne();
    Caractere('J');
    Gauche(e.journal, 2);
    Gauche(e.libelleJournal, 20);
    ecrit = EcrireLigne() && ecrit;
  }
  Caractere('E');
  Entier(static_cast<uint64_t>(e.date.GetDay()), 2);
  GaucheS(Etendu(Numero(e.compte)), kCompteSisco);
  Gauche(e.libelle, 20);
  Gauche(e.piece, 11);
  Caractere('N');
  NombreZeros(e.debit * 100, 0, 13);
  NombreZeros(e.credit * 100, 0, 13);
  Litteral("            00000000");
  DateJJMMAA(e.date);
  Litteral(std::string(41, ' '));
  CaractereFixe(e.devise[0]);
  return EcrireLigne() && ecrit;
}

void CExportCEGID::TerminerFichier() {
  Litteral("***FIN***");
  EcrireLigne();
}

// --- PGI -----------------------------------------------------------------

CExportCEGID_PGI::CExportCEGID_PGI(const Chaine& chemin, uint32_t dossier, const Chaine& racineClients,
                                   const Chaine& racineFournisseurs)
    : CExportCEGIDBase(chemin, kSansSection, dossier, racineClients, racineFournisseurs) {}

void CExportCEGID_PGI::Collectif(const std::string& numero, const char* libelle, const char* nature) {
  Litteral("***CGN");
  GaucheS(numero, kComptePGI);
  GaucheC(libelle, 35);
  GaucheC(nature, 3);
  Litteral("-------");
  EcrireLigne();
}

void CExportCEGID_PGI::Debuter() {
  if (!OptionsPresentes() || NomDossier().IsEmpty() || !OuvrirComptes()) return;
  Litteral("***S5CLISYNSTD   0101190001011900006     ");
  DateJJMMAAAA(Aujourdhui());
  Litteral("1200");
  GaucheC(NomDossier().GetString(), 35);
  Litteral(std::string(39, ' '));
  Entier(Dossier(), 5);
  EcrireLigne();
  Litteral("***PS1");
  EcrireLigne();
  Litteral("***PS2");
  for (int i = 0; i < 2; ++i) {
    Entier(static_cast<uint64_t>(LongueurComptes()));
    if (LongueurComptes() < 10) Caractere(' ');
    Caractere('0');
  }
  EcrireLigne();
  Litteral("***PS3");
  EcrireLigne();
  Litteral("***PS5");
  TexteC(Devise());
  Entier(static_cast<uint64_t>(DecimalesPrix()));
  Caractere('X');
  EcrireLigne();
  Litteral("***EXO001");
  DateJJMMAAAA(DebutExercice());
  DateJJMMAAAA(FinExercice());
  Litteral("OUVNONEXERCICE DU ");
  DateJJMMAA(DebutExercice());
  Litteral(" AU ");
  DateJJMMAA(FinExercice());
  Litteral("       OAN");
  EcrireLigne();
  Collectif(Etendu(SocieteClients()), "CLIENTS ET COMPTES RATTACHES", "COC");
  Collectif(Etendu(SocieteFournisseurs()), "FOURNISSEURS ET COMPTES RATTACHES", "COF");
}

// Kept until the first journal or entry.
bool CExportCEGID_PGI::EcrireCompte(const CompteExport& c) {
  if (!EntrerComptes()) return false;
  (c.type == 'C' || c.type == 'F' ? m_tiers : m_generaux).push_back(c);
  return true;
}

// The general accounts with their nature, then the customers' and
// suppliers' accounts under their collective account, each in arrival
// order.
bool CExportCEGID_PGI::EcrireComptesGardes() {
  bool ecrit = true;
  for (const CompteExport& c : m_generaux) {
    const std::string numero = Numero(c.numero);
    const char* nature = numero.starts_with("51")     ? "BQE"
                         : numero.starts_with("530")  ? "CAI"
                         : numero.starts_with("6")    ? "CHA"
                         : numero.starts_with("7")    ? "PRO"
                         : numero.starts_with("4456") ? "TIC"
                         : numero.starts_with("4457") ? "TID"
                                                      : "DIV";
    Litteral("***CGN");
    GaucheS(Etendu(numero), kComptePGI);
    Gauche(c.libelle, 35);
    Litteral(nature);
    Litteral("-------");
    ecrit = EcrireLigne() && ecrit;
  }
  for (const CompteExport& c : m_tiers) {
    const bool client = c.type == 'C';
    const std::string& societe = client ? SocieteClients() : SocieteFournisseurs();
    std::string numero = Etendu(Numero(c.numero));
    if (Commence(numero, societe)) numero = Remplacer(numero, societe, client ? RacineClients() : RacineFournisseurs());
    Litteral("***CAE");
    GaucheS(numero, kComptePGI);
    Gauche(c.libelle, 35);
    Litteral(client ? "CLIX" : "FOUX");
    GaucheS(Etendu(societe), kComptePGI);
    Litteral(std::string(187 + 273, ' '));
    Litteral("FRA002");
    Litteral(std::string(312, ' '));
    Litteral("TD");
    ecrit = EcrireLigne() && ecrit;
  }
  std::vector<CompteExport>().swap(m_generaux);
  std::vector<CompteExport>().swap(m_tiers);
  return ecrit;
}

// "***JAL%-3.3s%-35.35s" and the journal's kind; a journal of another kind
// is left out.
bool CExportCEGID_PGI::EcrireJournal(const JournalExport& j) {
  bool ouverte = false;
  if (!EntrerJournaux(ouverte)) return false;
  const bool comptes = !ouverte || EcrireComptesGardes();
  static const char* const kNatures[] = {"ACH", "VTE", "BQE", "OD", "ANO"};
  if (j.type < 0 || j.type > 4) return comptes;
  Litteral("***JAL");
  Gauche(j.code, 3);
  Gauche(j.libelle, 35);
  Litteral(kNatures[j.type]);
  return EcrireLigne() && comptes;
}

// 175 characters: the journal, the date, the piece's type, the general
// account (a customer's or supplier's collective account when the account
// is one of theirs, the account itself beside), the piece, the label, the
// sense (a debit when the debit is not 0), the amount with a comma, the
// currency.
bool CExportCEGID_PGI::EcrireEcriture(const EcritureExport& e) {
  bool ouverte = false;
  if (!EntrerEcritures(ouverte)) return false;
  const bool comptes = !ouverte || EcrireComptesGardes();
  const std::string numero = Etendu(Numero(e.compte));
  const char* type = e.typeJournal == 0 ? "FF" : e.typeJournal == 1 ? "FC" : "OD";
  const std::string* collectif = nullptr;
  if (e.typeJournal != 1 && Commence(numero, SocieteFournisseurs()))
    collectif = &SocieteFournisseurs();
  else if (e.typeJournal != 0 && Commence(numero, SocieteClients()))
    collectif = &SocieteClients();
  Gauche(e.journal, 3);
  DateJJMMAAAA(e.date);
  Litteral(type);
  if (collectif) {
    GaucheS(Etendu(*collectif), kComptePGI);
    Caractere('X');
    GaucheS(numero, kComptePGI);
  } else {
    GaucheS(numero, kComptePGI);
    Litteral(std::string(1 + kComptePGI, ' '));
  }
  Gauche(e.piece, 35);
  Gauche(e.libelle, 35);
  Litteral(std::string(11, ' '));
  const bool debit = e.debit != 0;
  Caractere(debit ? 'D' : 'C');
  const size_t montant = Ligne().size();
  Nombre(debit ? e.debit : e.credit, 2, 20);
  if (const size_t point = Ligne().find('.', montant); point != std::string::npos) Ligne()[point] = ',';
  Litteral("N       1");
  Gauche(e.devise, 3);
  Litteral("1,00000000E--");
  return EcrireLigne() && comptes;
}
