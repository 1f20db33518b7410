#pragma once
// The documents of the exchange tests' dictionary: customers ("Client", in
// the collection "Clients", the field 913 left out) with their contacts
// ("Contact", directly under their customer), in both families.
#include <cstdint>

#include "exchange/ZephalDoc.h"
#include "exchange/ZephalGenDoc.h"
#include "exchange/ZephalGenRubricElement.h"
#include "exchange/ZephalRubricElement.h"

namespace exchange_documents {

constexpr uint32_t kClientTable = 900;
constexpr uint32_t kContactTable = 920;
constexpr uint32_t kSecretField = 913;

class ClientElement : public ZephalRubricElement {
 public:
  ClientElement() { AddExcludedField(kSecretField); }
};

class GenClientElement : public ZephalGenRubricElement {
 public:
  GenClientElement() { AddExcludedField(kSecretField); }
};

class ClientsDoc : public ZephalDoc {
 public:
  explicit ClientsDoc(const DDicoHandler* dictionary) : ZephalDoc(dictionary) {
    AddElementKind<ClientElement>("Client", "Clients", kClientTable);
    AddElementKind<ZephalRubricElement>("Contact", "", kContactTable);
  }
  void WriteRecord(const void*, int) override {}
  void ReadRecord(void*, int) override {}
};

class GenClientsDoc : public ZephalGenDoc {
 public:
  GenClientsDoc(EInetOStream& stream, const DDicoHandler* dictionary) : ZephalGenDoc("Export", stream, dictionary) {
    Register();
  }
  explicit GenClientsDoc(const DDicoHandler* dictionary) : ZephalGenDoc(dictionary) { Register(); }
  void WriteRecord(const void*, int) override {}
  void ReadRecord(void*, int) override {}

 private:
  void Register() {
    AddElementKind<GenClientElement>("Client", "Clients", kClientTable);
    AddElementKind<ZephalGenRubricElement>("Contact", "", kContactTable);
  }
};

}  // namespace exchange_documents
