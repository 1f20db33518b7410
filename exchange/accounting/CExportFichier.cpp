#include "exchange/accounting/CExportFichier.h"

#include <charconv>
#include <cstring>

CExportFichier::CExportFichier(const Chaine& chemin) {
  m_aujourdhui.Today();
  m_ligne.reserve(512);
  if (!m_sink.Open(chemin)) FixerDerniereErreurExportCompta(kOuverture);
}

bool CExportFichier::Terminer() {
  TerminerFichier();
  const bool complet = m_sink.Commit();
  if (!complet) FixerDerniereErreurExportCompta(kEcritureFichier);
  return complet;
}

Chaine CExportFichier::RaisonEchec() const {
  if (!m_sink.Failed()) return Chaine();
  Chaine texte;
  texte.Format("%s (erreur %d)", m_sink.ErrorText().GetString(), m_sink.Error());
  return texte;
}

bool CExportFichier::EcrireLigne() {
  m_sink.WriteLine(m_ligne);
  m_ligne.clear();
  if (!m_sink.Failed()) return true;
  FixerDerniereErreurExportCompta(kEcritureFichier);
  return false;
}

void CExportFichier::Propre(const char* texte, size_t n, char separateur) {
  for (size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(texte[i]);
    m_ligne.push_back(c < 0x20 || c == 0x7F || (separateur && c == static_cast<unsigned char>(separateur))
                          ? ' '
                          : static_cast<char>(c));
  }
}

void CExportFichier::TexteC(const char* texte, size_t max, char separateur) {
  Propre(texte, strnlen(texte, max), separateur);
}

void CExportFichier::GaucheC(const char* texte, size_t largeur, char separateur, size_t taille) {
  const size_t n = strnlen(texte, largeur < taille ? largeur : taille);
  Propre(texte, n, separateur);
  m_ligne.append(largeur - n, ' ');
}

void CExportFichier::AuMoinsUnC(const char* texte, size_t max, char separateur) {
  const size_t n = strnlen(texte, max);
  Propre(texte, n, separateur);
  if (n == 0) m_ligne.push_back(' ');
}

void CExportFichier::SansBlanc(const char* texte, size_t max) {
  const size_t debut = m_ligne.size();
  TexteC(texte, max);
  for (size_t i = debut; i < m_ligne.size(); ++i)
    if (m_ligne[i] == ' ') m_ligne[i] = '_';
}

void CExportFichier::GuillemetsC(const char* texte, size_t max) {
  m_ligne.push_back('"');
  for (const char *p = texte, *fin = texte + strnlen(texte, max); p < fin; ++p) {
    if (*p == '"') m_ligne.push_back('"');
    Propre(p, 1, 0);
  }
  m_ligne.push_back('"');
}

void CExportFichier::Nombre(double valeur, int decimales, size_t largeur) {
  char texte[400];
  const auto r = std::to_chars(texte, texte + sizeof texte, valeur, std::chars_format::fixed, decimales);
  const size_t n = r.ec == std::errc() ? static_cast<size_t>(r.ptr - texte) : 0;
  if (n < largeur) m_ligne.append(largeur - n, ' ');
  m_ligne.append(texte, n);
}

void CExportFichier::NombreZeros(double valeur, int decimales, size_t largeur) {
  const size_t debut = m_ligne.size();
  Nombre(valeur, decimales);
  const size_t n = m_ligne.size() - debut;
  if (n >= largeur) return;
  const size_t signe = m_ligne[debut] == '-' ? 1 : 0;
  m_ligne.insert(debut + signe, largeur - n, '0');
}

void CExportFichier::Entier(uint64_t valeur, size_t largeur) {
  char texte[24];
  const auto r = std::to_chars(texte, texte + sizeof texte, valeur);
  const size_t n = static_cast<size_t>(r.ptr - texte);
  if (n < largeur) m_ligne.append(largeur - n, '0');
  m_ligne.append(texte, n);
}

void CExportFichier::DeuxChiffres(int valeur) {
  if (valeur < 0) valeur = -valeur;
  m_ligne.push_back(static_cast<char>('0' + valeur / 10 % 10));
  m_ligne.push_back(static_cast<char>('0' + valeur % 10));
}

void CExportFichier::DateJJMMAA(const EDate& d) {
  DeuxChiffres(d.GetDay());
  DeuxChiffres(d.GetMonth());
  DeuxChiffres(d.GetYear() % 100);
}

void CExportFichier::DateJJMMAAAA(const EDate& d) {
  DeuxChiffres(d.GetDay());
  DeuxChiffres(d.GetMonth());
  Entier(static_cast<uint64_t>(d.GetYear() < 0 ? 0 : d.GetYear()), 4);
}

void CExportFichier::DateAAAAMMJJ(const EDate& d) {
  Entier(static_cast<uint64_t>(d.GetYear() < 0 ? 0 : d.GetYear()), 4);
  DeuxChiffres(d.GetMonth());
  DeuxChiffres(d.GetDay());
}

void CExportFichier::DateCourte(const EDate& d) {
  const Chaine texte = d.DateToString(EDate::formatFull);
  TexteC(texte.GetString());
}

void CExportFichier::DateJJMMAAAABarres(const EDate& d) {
  DeuxChiffres(d.GetDay());
  Caractere('/');
  DateMMAAAA(d);
}

void CExportFichier::DateMMAAAA(const EDate& d) {
  DeuxChiffres(d.GetMonth());
  Caractere('/');
  Entier(static_cast<uint64_t>(d.GetYear() < 0 ? 0 : d.GetYear()), 4);
}
