#include "business/documents/AbonnementsPiece.h"

namespace {
IAbonnementsPiece* g_abonnements = nullptr;
}

namespace documents {
IAbonnementsPiece* GetAbonnementsPiece() { return g_abonnements; }
void SetAbonnementsPiece(IAbonnementsPiece* abonnements) { g_abonnements = abonnements; }
}  // namespace documents
