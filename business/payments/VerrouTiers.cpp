#include "business/payments/VerrouTiers.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"

VerrouTiers::VerrouTiers(bool fournisseur, const Chaine& code) : m_code(code) {
  if (fournisseur)
    m_propre = std::make_unique<CFourn>();
  else
    m_propre = std::make_unique<CClient>();
  m_table = m_propre.get();
  m_table->SetReadLinks(false);
}

VerrouTiers::VerrouTiers(GDataTable& table, const Chaine& code) : m_table(&table), m_code(code) {
  m_table->SetReadLinks(false);
}

VerrouTiers::~VerrouTiers() {
  if (m_position >= 0) m_table->Unlock();
}

bool VerrouTiers::Prendre(int attenteMs) {
  char cle[CClient::kCodeSize] = {};
  std::strncpy(cle, m_code.GetString(), sizeof cle - 1);
  const long pos = m_table->GetEqual(0, cle, sizeof cle);
  if (pos < 0) return true;
  const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(attenteMs);
  for (;;) {
    if (m_table->Lock(pos, false) >= 0) {
      m_position = pos;
      return true;
    }
    if (std::chrono::steady_clock::now() >= fin) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

SansMajPieces::SansMajPieces() {
  if (auto* app = EAppServices::Get()) {
    m_avant = app->IsRecalculEnCours();
    app->SetRecalculEnCours(true);
  }
}

SansMajPieces::~SansMajPieces() {
  if (auto* app = EAppServices::Get()) app->SetRecalculEnCours(m_avant);
}
