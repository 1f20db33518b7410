#include "exchange/accounting/CExportsEcritures.h"

#include "data/Rounding.h"

CExportTEXTE::CExportTEXTE(const Chaine& chemin, const IdentiteExport& identite) : CExportFichier(chemin) {
  if (!Ouvert()) return;
  Litteral("###Zelk");
  TexteC(identite.nomCourt.GetString());
  EcrireLigne();
  Litteral("###ZelkINFOS:soft=");
  TexteC(identite.titre.GetString(), SIZE_MAX, ';');
  Litteral(";version=");
  TexteC(identite.version.GetString(), SIZE_MAX, ';');
  Litteral(";rs=");
  TexteC(identite.dossier.GetString(), SIZE_MAX, ';');
  EcrireLigne();
}

// "%d,%s,%s,%s,"%s","%s","%s",%10.*f,%c,%s,%s"
bool CExportTEXTE::EcrireEcriture(const EcritureExport& e) {
  Entier(static_cast<uint32_t>(++m_ligne));
  Caractere(',');
  DateJJMMAA(e.date);
  Caractere(',');
  Texte(e.journal, SIZE_MAX, ',');
  Caractere(',');
  Texte(e.compte, SIZE_MAX, ',');
  Caractere(',');
  EntreGuillemets(e.nomCompte);
  Caractere(',');
  EntreGuillemets(e.libelle);
  Caractere(',');
  EntreGuillemets(e.piece);
  Caractere(',');
  Nombre(Montant(e), e.decimalesMontant, 10);
  Caractere(',');
  Caractere(Credit(e) ? 'C' : 'D');
  Caractere(',');
  DateJJMMAA(Echeance(e));
  Caractere(',');
  Texte(e.devise, SIZE_MAX, ',');
  return EcrireLigne();
}

// "%d,%s,%s,%s,%s,"%s","%s",%10.*f,%10.*f,%10.*f,%c,%s"
bool CExportEXPERT::EcrireEcriture(const EcritureExport& e) {
  Entier(static_cast<uint32_t>(++m_ligne));
  Caractere(',');
  DateJJMMAA(e.date);
  Caractere(',');
  Texte(e.journal, SIZE_MAX, ',');
  Caractere(',');
  Texte(e.compte, SIZE_MAX, ',');
  Litteral(",,");
  EntreGuillemets(e.libelle);
  Caractere(',');
  EntreGuillemets(e.piece);
  Caractere(',');
  Nombre(Montant(e), e.decimalesMontant, 10);
  Caractere(',');
  Nombre(e.quantite, e.decimalesQuantite, 10);
  Caractere(',');
  Nombre(e.quantite2, e.decimalesQuantite, 10);
  Caractere(',');
  Caractere(Credit(e) ? 'C' : 'D');
  Caractere(',');
  DateJJMMAA(Echeance(e));
  return EcrireLigne();
}

// "%lu,%s,%s,%s,,"%s","%s",%12.2f,%12.2f,%s,%s"
bool CExportCCMX::EcrireEcriture(const EcritureExport& e) {
  Entier(++m_ligne);
  Caractere(',');
  DateJJMMAA(e.date);
  Caractere(',');
  Texte(e.journal, SIZE_MAX, ',');
  Caractere(',');
  Texte(e.compte, SIZE_MAX, ',');
  Litteral(",,");
  EntreGuillemets(e.libelle);
  Caractere(',');
  EntreGuillemets(e.piece);
  Caractere(',');
  Nombre(e.debit, 2, 12);
  Caractere(',');
  Nombre(e.credit, 2, 12);
  Caractere(',');
  DateJJMMAA(Echeance(e));
  Caractere(',');
  Texte(e.devise, SIZE_MAX, ',');
  return EcrireLigne();
}

// "%s,%s,%s,%s,%s,%c,%12.2f,%s,%12.2f,%12.2f,%s"
bool CExportPOMO::EcrireEcriture(const EcritureExport& e) {
  Texte(e.journal, SIZE_MAX, ',');
  Caractere(',');
  DateCourte(e.date);
  Caractere(',');
  Texte(e.piece, SIZE_MAX, ',');
  Caractere(',');
  Texte(e.compte, SIZE_MAX, ',');
  Caractere(',');
  Texte(e.libelle, SIZE_MAX, ',');
  Caractere(',');
  Caractere(Credit(e) ? 'C' : 'D');
  Caractere(',');
  Nombre(Montant(e), 2, 12);
  Caractere(',');
  Texte(e.nomCompte, SIZE_MAX, ',');
  Caractere(',');
  Nombre(e.quantite2, 2, 12);
  Caractere(',');
  Nombre(e.quantite, 2, 12);
  Caractere(',');
  DateCourte(Echeance(e));
  return EcrireLigne();
}

// ";%.5s;%-1.8s;%.9s;%s;%-1.60s;" then "%.2f;1;" or "%.2f;-1;"
bool CExportAPI::EcrireEcriture(const EcritureExport& e) {
  Caractere(';');
  Texte(e.journal, 5, ';');
  Caractere(';');
  AuMoinsUn(e.piece, 8, ';');
  Caractere(';');
  Texte(e.compte, 9, ';');
  Caractere(';');
  DateJJMMAA(e.date);
  Caractere(';');
  AuMoinsUn(e.libelle, 60, ';');
  Caractere(';');
  Nombre(Montant(e), 2);
  Litteral(Credit(e) ? ";-1;" : ";1;");
  return EcrireLigne();
}

// "EC;%s;%.5s;%.13s;%s;%s;%.2f;%.2f", the account cut before its first
// character that is not a digit.
bool CExportCOTEOUEST::EcrireEcriture(const EcritureExport& e) {
  Litteral("EC;");
  DateJJMMAAAA(e.date);
  Caractere(';');
  Texte(e.journal, 5, ';');
  Caractere(';');
  size_t chiffres = 0;
  while (chiffres < 13 && chiffres < sizeof e.compte && e.compte[chiffres] >= '0' && e.compte[chiffres] <= '9')
    ++chiffres;
  Texte(e.compte, chiffres);
  Caractere(';');
  Texte(e.libelle, SIZE_MAX, ';');
  Caractere(';');
  Texte(e.piece, SIZE_MAX, ';');
  Caractere(';');
  Nombre(e.debit, 2);
  Caractere(';');
  Nombre(e.credit, 2);
  return EcrireLigne();
}

// "%05lu%-2.2s%-8.8s%-8.8s%-12.12s%-11.11s%-25.25s%13.2f%c%-12.12s%-6.6s%-34.34s"
bool CExportCIEL::EcrireEcriture(const EcritureExport& e) {
  Entier(m_mouvement, 5);
  Gauche(e.journal, 2);
  DateAAAAMMJJ(e.date);
  DateAAAAMMJJ(Echeance(e));
  Gauche(e.piece, 12);
  Gauche(e.compte, 11);
  Gauche(e.libelle, 25);
  Nombre(Montant(e), 2, 13);
  Caractere(Credit(e) ? 'C' : 'D');
  Litteral("                  ");  // 12 and 6 blanks
  Gauche(e.nomCompte, 34);
  const bool ecrit = EcrireLigne();
  m_solde = RoundedToDecimals(m_solde + e.credit - e.debit, 2);
  if (m_solde == 0) {
    m_solde = 0;
    ++m_mouvement;
  }
  return ecrit;
}
