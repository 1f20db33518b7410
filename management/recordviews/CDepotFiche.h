#pragma once
// CDepotFiche: the main-depot rule of the depot record view without its
// windows. A depot the user makes the main depot is written first as an
// ordinary depot; then one transaction moves the main flag to it from the
// former main depot, so a failed save never leaves the dossier without a
// main depot. When the main depot did change and the dossier has several
// depots, the stock quantities of every article are recomputed, once.
// User-interface thread.
#include <cstdint>
#include <functional>

class CDepot;

class CDepotFiche {
 public:
  // `recalcul` recomputes the stock quantities of every article (null:
  // nothing to recompute).
  explicit CDepotFiche(std::function<void()> recalcul) : m_recalcul(std::move(recalcul)) {}

  // Before the depot in `record` is written at `position` (-1: new): when
  // it asks to be the main depot and is not the stored main depot, the flag
  // is held back from the write.
  void AvantEcriture(uint8_t* record, long position);
  // After the write at `position` in `depots` (the table that wrote it):
  // the held-back flag is moved to the depot in one transaction, the
  // articles recomputed when the main depot changed. False when the move
  // failed: the depot stays an ordinary one, the former main depot keeps
  // its flag. The flag in `record` follows what is stored.
  bool ApresEcriture(CDepot& depots, long position, uint8_t* record);
  bool IsPrincipalDemande() const { return m_principalDemande; }

 private:
  std::function<void()> m_recalcul;
  bool m_principalDemande = false;
};
