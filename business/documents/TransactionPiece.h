#pragma once
// A transaction opened only when none is open, and ended only by its
// opener: aborted on destruction unless Valider committed it. Of any
// table's database (a work table's own too).
#include "data/GDataTable.h"

class TransactionPiece {
 public:
  explicit TransactionPiece(EDataTable& table) : m_table(table) {
    m_ouverte = !table.IsInTransaction() && table.StartTransaction();
  }
  ~TransactionPiece() {
    if (m_ouverte) m_table.AbortTransaction();
  }
  TransactionPiece(const TransactionPiece&) = delete;
  TransactionPiece& operator=(const TransactionPiece&) = delete;
  bool Valider() {
    if (!m_ouverte) return true;
    m_ouverte = false;
    return m_table.CloseTransaction();
  }

 private:
  EDataTable& m_table;
  bool m_ouverte = false;
};
