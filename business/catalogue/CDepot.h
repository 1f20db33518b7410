#pragma once
// CDepot: the depots table (places where the company keeps stock). One
// depot is always the main depot.

class EDataTable;

class CDepot {
 public:
  // Record layout.
  static constexpr int kCode = 0;             // key 0
  static constexpr int kCodeSize = 5;
  static constexpr int kLibelle = 5;
  static constexpr int kLibelleSize = 33;
  static constexpr int kDepotPrincipal = 647;  // key 2

  // Inserts depot "1", named "Dépôt principal" and marked main depot, when
  // the table has no depot "1"; otherwise changes nothing. The new depot is
  // current in the table's buffer only when it was inserted.
  static void CreerDepotPrincipal(EDataTable* depots);
};
