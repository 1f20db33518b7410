#pragma once
// The exchange tests' dictionary, records filled field by field, streams
// that fail, and documents written to texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "base/sDate.h"
#include "base/sTime.h"
#include "exchange/ZephalFieldText.h"
#include "framework/corvash/EInetStream.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "tests/exchange/ClientDocuments.h"

namespace exchange_documents {

// A stream that takes `room` bytes, then fails as a full disk does.
class FullDiskStream : public EInetOStream {
 public:
  explicit FullDiskStream(size_t room) : m_room(room) {}

 protected:
  bool DoWrite(const char*, size_t size) override {
    if (size > m_room) {
      SetError(28, "disque plein");
      return false;
    }
    m_room -= size;
    return true;
  }

 private:
  size_t m_room;
};

// A stream that fails at its first read.
class BrokenStream : public EInetIStream {
 protected:
  size_t DoRead(char*, size_t) override {
    SetError(5, "lecture impossible");
    return 0;
  }
};

// The record of a table, filled field by field through the exchange's
// own text of each value.
class Record {
 public:
  explicit Record(const DRubric* rubric) : m_rubric(rubric), m_bytes(rubric->GetRecordSize()) {}

  const DVariable& Var(const char* name) const {
    const DVariable* variable = m_rubric->FindVariable(Chaine(name));
    EXPECT_NE(variable, nullptr) << name;
    return *variable;
  }
  char* At(const char* name, int occurrence = 0) {
    const DVariable& v = Var(name);
    return m_bytes.data() + v.GetOffset() + occurrence * v.GetSize();
  }
  template <class T>
  void Put(const char* name, T value, int occurrence = 0) {
    std::memcpy(At(name, occurrence), &value, sizeof value);
  }
  template <class T>
  T Get(const char* name, int occurrence = 0) {
    T value;
    std::memcpy(&value, At(name, occurrence), sizeof value);
    return value;
  }
  void PutText(const char* name, const Chaine& text) {
    std::memset(At(name), 0, Var(name).GetSize());
    std::memcpy(At(name), text.GetString(), text.GetLength());
  }
  Chaine Text(const char* name, int occurrence = 0) { return ZephalFieldText(Var(name), At(name, occurrence)); }

  void* Data() { return m_bytes.data(); }
  int Size() const { return static_cast<int>(m_bytes.size()); }
  const std::vector<char>& Bytes() const { return m_bytes; }

 private:
  const DRubric* m_rubric;
  std::vector<char> m_bytes;
};

class ExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dictionary.Load(EXCHANGE_DICTIONARY)) << m_dictionary.GetLoadError().GetString();
    m_clients = m_dictionary.GetDico()->FindRubric("Client");
    m_contacts = m_dictionary.GetDico()->FindRubric("Contact");
    ASSERT_NE(m_clients, nullptr);
    ASSERT_NE(m_contacts, nullptr);
  }

  // A customer holding a value in every field.
  Record FullClient(const char* code) {
    Record r(m_clients);
    r.PutText("Code", code);
    r.PutText("Libellé", "Crème brûlée à 5 €");
    r.PutText("Adresse", "12 rue Haute\r\nBât.  B\t2e");
    r.Put("Prix", 1234.56);
    r.Put<int16_t>("Qte", -3);
    r.Put<uint8_t>("Actif", 1);
    r.Put("Creation", sDate(31, 12, 2024));
    r.Put("Heure", sTime(23, 59, 59, 99));
    r.Put<int64_t>("Modifie", 638712863991234567);
    for (int i = 0; i < 4; ++i) r.Put("Taux", 5.5 * (i + 1), i);
    r.Put<char>("Lettre", 'L');
    const unsigned char iban[6] = {0x00, 0xFF, 0x10, 0x3C, 0, 0};
    std::memcpy(r.At("Iban"), iban, sizeof iban);
    r.PutText("Secret", "motdepas");
    r.Put<int64_t>("Nombre", INT64_MIN);
    std::memcpy(r.At("Ligne"), "ABCD", 4);
    return r;
  }

  // The text a document written to memory gives.
  static std::string TreeText(ZephalDoc& doc) {
    EInetMemoryOStream out;
    EXPECT_TRUE(doc.Write(out));
    return out.GetText();
  }

  DDicoHandler m_dictionary;
  DRubricTable* m_clients = nullptr;
  DRubricTable* m_contacts = nullptr;
};

}  // namespace exchange_documents
