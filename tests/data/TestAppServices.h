#pragma once
#include <vector>
// An application of the tests that shows nothing: no transaction counted,
// no long operation shown, every message answered OK. Tests derive from it
// to watch or answer what they need.
#include "data/EAppServices.h"

class TestAppServices : public EAppServices {
 public:
  void TransactionStarted() override {}
  void TransactionEnded() override {}
  bool IsInTransaction() const override { return false; }
  void ShowLongOperation(const Chaine&) override {}
  void HideLongOperation() override {}
  bool IsBreakRequested() override { return false; }
  int TaskMessageBox(QWidget*, const Chaine&, int, const Chaine&, int, int) override { return kIdOk; }
  bool IsFrontOffice() const override { return m_frontOffice; }
  void SetFrontOffice(bool on) { m_frontOffice = on; }
  bool IsLienComptaActif() const override { return m_lienCompta; }
  void SetLienComptaActif(bool on) { m_lienCompta = on; }
  // The account numbers checked, and the one refused (empty: none).
  bool CheckCompteGeneral(const Chaine& number, const Chaine&) override {
    m_comptesVerifies.push_back(number);
    return m_compteRefuse.IsEmpty() || !(number == m_compteRefuse);
  }
  void SetCompteRefuse(const Chaine& number) { m_compteRefuse = number; }
  std::vector<Chaine>& ComptesVerifies() { return m_comptesVerifies; }

 private:
  bool m_frontOffice = false;
  bool m_lienCompta = false;
  Chaine m_compteRefuse;
  std::vector<Chaine> m_comptesVerifies;
};
