#include "register/ticket/RecusEnAttente.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/NativePath.h"

namespace {

constexpr size_t kTailleLueRecus = 64 * 1024;

// One line of the journal: its sign, then the prefix (1 to 3 characters
// of letters and digits) and the number (1 to 10 digits, at most 2^32 - 1).
bool LireLigneRecu(std::string_view ligne, char& sens, SRecuEnAttente& recu) {
  if (ligne.size() < 5 || (ligne[0] != '+' && ligne[0] != '-') || ligne[1] != ' ') return false;
  sens = ligne[0];
  ligne.remove_prefix(2);
  const size_t blanc = ligne.find(' ');
  if (blanc == std::string_view::npos || blanc == 0 || blanc > 3) return false;
  recu = SRecuEnAttente();
  for (size_t i = 0; i < blanc; ++i) {
    if (!std::isalnum(static_cast<unsigned char>(ligne[i]))) return false;
    recu.prefixe[i] = ligne[i];
  }
  const std::string_view chiffres = ligne.substr(blanc + 1);
  if (chiffres.empty() || chiffres.size() > 10) return false;
  uint64_t n = 0;
  for (char c : chiffres) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  if (n > UINT32_MAX) return false;
  recu.numero = static_cast<uint32_t>(n);
  return true;
}

}  // namespace

bool SRecuEnAttente::operator==(const SRecuEnAttente& autre) const {
  return numero == autre.numero && std::strncmp(prefixe, autre.prefixe, sizeof prefixe) == 0;
}

std::vector<SRecuEnAttente> LireRecusEnAttente(std::string_view texte) {
  std::vector<SRecuEnAttente> recus;
  while (!texte.empty()) {
    const size_t fin = texte.find('\n');
    const std::string_view ligne = texte.substr(0, fin);
    texte.remove_prefix(fin == std::string_view::npos ? texte.size() : fin + 1);
    char sens = 0;
    SRecuEnAttente recu;
    if (!LireLigneRecu(ligne, sens, recu)) continue;
    const auto deja = std::find(recus.begin(), recus.end(), recu);
    if (deja != recus.end()) recus.erase(deja);
    if (sens == '+') recus.push_back(recu);
    if (recus.size() > kMaxRecusEnAttente) recus.erase(recus.begin());
  }
  return recus;
}

CJournalRecus::CJournalRecus(const Chaine& dossier, const Chaine& numeroCaisse) {
  m_chemin = dossier;
  const int n = m_chemin.GetLength();
  if (n > 0 && m_chemin[n - 1] != '/') m_chemin += "/";
  m_chemin += Chaine("RecusEnAttente") + numeroCaisse + ".txt";
}

CJournalRecus::~CJournalRecus() {
  if (m_fd >= 0) ::close(m_fd);
}

bool CJournalRecus::Ecrire(char sens, const char* prefixe, uint32_t numero) {
  if (m_fd < 0) m_fd = ::open(ToNativePath(m_chemin).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (m_fd < 0) return false;
  char ligne[32];
  const int taille = std::snprintf(ligne, sizeof ligne, "%c %.3s %u\n", sens, prefixe, static_cast<unsigned>(numero));
  // One write a line: a process stopped at any moment leaves it whole or
  // not at all.
  return taille > 0 && ::write(m_fd, ligne, static_cast<size_t>(taille)) == taille;
}

bool CJournalRecus::Noter(const char* prefixe, uint32_t numero) {
  if (!Ecrire('+', prefixe, numero)) return false;
  ++m_ouverts;
  return true;
}

void CJournalRecus::Fait(const char* prefixe, uint32_t numero) {
  if (m_ouverts > 0) --m_ouverts;
  // Nothing left to print: the journal starts again empty.
  if (m_ouverts == 0 && m_fd >= 0 && ::ftruncate(m_fd, 0) == 0) return;
  Ecrire('-', prefixe, numero);
}

std::vector<SRecuEnAttente> CJournalRecus::EnAttente() {
  const int fd = ::open(ToNativePath(m_chemin).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string texte(kTailleLueRecus, '\0');
  size_t lu = 0;
  for (ssize_t n; lu < texte.size() && (n = ::read(fd, texte.data() + lu, texte.size() - lu)) > 0;)
    lu += static_cast<size_t>(n);
  ::close(fd);
  texte.resize(lu);
  return LireRecusEnAttente(texte);
}

void CJournalRecus::Vider() {
  m_ouverts = 0;
  if (m_fd >= 0) {
    if (::ftruncate(m_fd, 0) != 0) {
      // Left as it is: its lines only offer receipts again.
    }
    return;
  }
  const int fd = ::open(ToNativePath(m_chemin).c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd >= 0) ::close(fd);
}
