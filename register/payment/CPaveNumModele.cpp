#include "register/payment/CPaveNumModele.h"

#include "data/Rounding.h"

namespace {

// A sign, a decimal mark, or a sign then a mark, between blanks: the start
// of a number, which the pad takes as one (worth 0).
bool IsDebutNombre(const Chaine& texte) {
  const char* p = texte.GetString();
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '-' || *p == '+') ++p;
  if (*p == '.' || *p == ',') ++p;
  while (*p == ' ' || *p == '\t') ++p;
  return *p == 0;
}

}  // namespace

bool CPaveNumModele::IsNombre() const { return m_texte.IsNumber() || IsDebutNombre(m_texte); }

double CPaveNumModele::GetValeur() const { return IsNombre() ? m_texte.ToDouble() : 0; }

int CPaveNumModele::GetNbDecimales() const {
  if (!IsNombre()) return -1;
  int marque = m_texte.FindChar('.');
  if (marque < 0) marque = m_texte.FindChar(',');
  return marque < 0 ? 0 : m_texte.GetLength() - marque - 1;
}

double CPaveNumModele::SetValeur(double valeur) {
  m_texte.SetDouble(valeur, -1);
  m_affichage = m_texte;
  return valeur;
}

void CPaveNumModele::Effacer() {
  m_texte.Empty();
  m_affichage = "0";
}

void CPaveNumModele::AjouterCaractere(char c) {
  m_texte += c;
  m_affichage = m_texte;
}

bool CPaveNumModele::Virgule() {
  if (!IsNombre() || m_texte.FindChar('.') >= 0 || m_texte.FindChar(',') >= 0) return false;
  AjouterCaractere('.');
  return true;
}

bool CPaveNumModele::ChangerSigne() {
  if (!IsNombre()) return false;
  if (m_texte.Left(1) == "-")
    m_texte = m_texte.MidFrom(1);
  else
    m_texte = Chaine("-") + m_texte;
  m_affichage = m_texte;
  return true;
}

bool CPaveNumModele::Arrondir(int decimales) {
  if (!IsNombre()) return false;
  double valeur = GetValeur();
  RoundToDecimals(valeur, decimales);
  SetValeur(valeur);
  return true;
}

bool CPaveNumModele::HasOperationEnAttente() const { return m_operation >= kQuantite && m_operation <= kMontantRemise; }
