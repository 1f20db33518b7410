#include "management/referenceviews/CFraisApproche.h"

#include <cstring>
#include <string>

#include "base/EResources.h"
#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/ErFieldComposite.h"
#include "data/Rounding.h"

CFraisApproche::CFraisApproche(CArticle& article) : m_article(&article) {}

CFraisApproche::CFraisApproche(ErFieldComposite* fields) : m_fields(fields) {}

bool CFraisApproche::IsBound() const { return (m_article && m_article->GetBuffer()) || m_fields; }

uint8_t* CFraisApproche::Operateur(int k) const {
  if (k < 0 || k >= kNbOperateurs) return nullptr;
  if (m_article) {
    auto* r = static_cast<uint8_t*>(m_article->GetBuffer());
    return r ? r + CArticle::kOperateur + k : nullptr;
  }
  if (!m_fields) return nullptr;
  const std::string name = "Operateur" + std::to_string(k);
  return static_cast<uint8_t*>((*m_fields)[Chaine(name.c_str())].GetDataPtr());
}

void* CFraisApproche::Operande(int k) const {
  if (k < 0 || k >= kNbOperandes) return nullptr;
  if (m_article) {
    auto* r = static_cast<uint8_t*>(m_article->GetBuffer());
    return r ? r + CArticle::kOperande + 8 * k : nullptr;
  }
  if (!m_fields) return nullptr;
  const std::string name = "Operande" + std::to_string(k);
  return (*m_fields)[Chaine(name.c_str())].GetDataPtr();
}

double CFraisApproche::GetOperande(int k) const {
  double value = 0;
  if (void* p = Operande(k)) std::memcpy(&value, p, sizeof value);
  return value;
}

void CFraisApproche::SetOperande(int k, double value) {
  if (void* p = Operande(k)) std::memcpy(p, &value, sizeof value);
}

bool CFraisApproche::DefautsSiVide() {
  if (!IsBound()) return false;
  for (int k = 0; k < kNbOperateurs; ++k)
    if (const uint8_t* op = Operateur(k); op && *op != 0) return false;
  for (int k = 0; k < kNbOperandes; ++k)
    if (GetOperande(k) != 0) return false;
  for (int k = 0; k < kNbOperateurs; ++k)
    if (uint8_t* op = Operateur(k)) *op = k % 2 ? opAddition : opMultiplication;
  SetOperande(0, 1);
  return true;
}

double CFraisApproche::Get(const char* name) const {
  double value = 0;
  if (void* p = (*m_fields)[Chaine(name)].GetDataPtr()) std::memcpy(&value, p, sizeof value);
  return value;
}

void CFraisApproche::Set(const char* name, double value) {
  if (void* p = (*m_fields)[Chaine(name)].GetDataPtr()) std::memcpy(p, &value, sizeof value);
}

bool CFraisApproche::Verifier(Chaine& message) {
  message.Empty();
  double achat = 0, revient = 0, frais = 0;
  bool ok = true;
  if (m_article) {
    auto* r = static_cast<uint8_t*>(m_article->GetBuffer());
    if (!r) return true;
    m_article->InitCalculPrix();
    ArticlePriceCalculator* calcul = m_article->GetCalculPrix();
    if (!calcul) return true;
    ok = calcul->CalcPrixRevientCourant(false);
    achat = RecordGet<double>(r, CArticle::kPxAchat);
    revient = RecordGet<double>(r, CArticle::kPxRevient);
    frais = RecordGet<double>(r, CArticle::kFraisApproche);
  } else if (m_fields) {
    ArticlePriceCalculator calcul;
    calcul.BindFields(*m_fields);
    achat = Get("PxAchat");
    ok = calcul.CalcPrixRevient(achat, revient, frais);
    Set("PxRevient", revient);
    Set("FraisApproche", frais);
  } else {
    return true;
  }
  if (ok) return true;
  const int decimals = EAppServices::CurrentDecimals().unitPrices;
  RoundToDecimals(achat, decimals);
  if (m_article)
    RecordPut(static_cast<uint8_t*>(m_article->GetBuffer()), CArticle::kPxAchat, achat);
  else
    Set("PxAchat", achat);
  Chaine format(kRevientInferieur, FindResourceModule("referenceviews"));
  Chaine cout, prix;
  cout.Format("%.*f", decimals, revient);
  prix.Format("%.*f", decimals, achat);
  message.Format(format.GetString(), cout.GetString(), prix.GetString());
  return false;
}
