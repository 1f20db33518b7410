#pragma once
// The CEGID packages: "SI#####.TRT" (writer 2) and "PGI#####.TRA" (writer
// 10). Both write header, accounts, journals and entries in this order;
// their header waits for the fiscal year, the account length, the price
// decimals and the currency (PGI also the dossier name), and they carry
// this dossier's accounts into the target dossier's numbering: a number is
// completed with zeros ("extended"), and the company's customer or
// supplier root at its beginning becomes the target dossier's (options 7
// and 8). An empty company root begins no number.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "exchange/accounting/CExportSections.h"

// What both CEGID writers share: the dossier number of the file name, the
// company's roots, the header's condition and the account numbers.
class CExportCEGIDBase : public CExportSections {
 public:
  CExportCEGIDBase(const Chaine& chemin, Section initiale, uint32_t dossier, const Chaine& racineClients,
                   const Chaine& racineFournisseurs)
      : CExportSections(chemin, initiale),
        m_dossier(dossier),
        m_societeClients(racineClients.GetString()),
        m_societeFournisseurs(racineFournisseurs.GetString()) {}

 protected:
  // The fiscal year's dates are valid, the account length is 1 to 99, the
  // price decimals above 0 and the currency set.
  bool OptionsPresentes() const;
  uint32_t Dossier() const { return m_dossier; }
  const std::string& SocieteClients() const { return m_societeClients; }
  const std::string& SocieteFournisseurs() const { return m_societeFournisseurs; }
  // The number followed by ten zeros.
  static std::string Etendu(std::string numero) { return numero.append("0000000000"); }
  // Whether `numero` begins with the non-empty root `racine`.
  static bool Commence(const std::string& numero, const std::string& racine) {
    return !racine.empty() && numero.compare(0, racine.size(), racine) == 0;
  }
  // `numero` with `racine` at its beginning replaced by `cible`.
  static std::string Remplacer(const std::string& numero, const std::string& racine, const Chaine& cible);
  template <size_t N>
  static std::string Numero(const char (&t)[N]) {
    return std::string(t, strnlen(t, N));
  }
  void GaucheS(const std::string& texte, size_t largeur) { GaucheC(texte.c_str(), largeur, 0, texte.size()); }

 private:
  uint32_t m_dossier;
  std::string m_societeClients;
  std::string m_societeFournisseurs;
};

// "Format CEGID - Sisco II Cabinet Version 6.8": fixed-width lines between
// "***DEBUT***" and "***FIN***"; the entries come in blocks of one month
// and one journal.
class CExportCEGID : public CExportCEGIDBase {
 public:
  CExportCEGID(const Chaine& chemin, uint32_t dossier, const Chaine& racineClients, const Chaine& racineFournisseurs);
  bool EcrireCompte(const CompteExport& c) override;
  bool EcrireJournal(const JournalExport& j) override;
  bool EcrireEcriture(const EcritureExport& e) override;

 protected:
  void Debuter() override;
  void TerminerFichier() override;

 private:
  // The month and the journal of the block being written; none before the
  // first entry.
  bool m_bloc = false;
  int m_annee = 0;
  int m_mois = 0;
  std::string m_journal;
};

// "Format CEGID - PGI": the header with the two collective accounts, the
// accounts kept until the first journal or entry (general ones first),
// then journals and entries of 175 characters.
class CExportCEGID_PGI : public CExportCEGIDBase {
 public:
  CExportCEGID_PGI(const Chaine& chemin, uint32_t dossier, const Chaine& racineClients,
                   const Chaine& racineFournisseurs);
  bool EcrireCompte(const CompteExport& c) override;
  bool EcrireJournal(const JournalExport& j) override;
  bool EcrireEcriture(const EcritureExport& e) override;

 protected:
  void Debuter() override;

 private:
  bool EcrireComptesGardes();
  void Collectif(const std::string& racine, const char* libelle, const char* nature);

  std::vector<CompteExport> m_generaux;
  std::vector<CompteExport> m_tiers;
};
