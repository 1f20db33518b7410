#pragma once
// ZephalRecipient: an end of an exchange message, the installation it goes
// to or came from: a name, its mail address (several separated by ";"),
// and the program and dossier that sent the message.
#include <vector>

#include "base/Chaine.h"

class ZephalRecipient {
 public:
  // `name` and `address` of the other end; `program` and `folder`: the
  // sending program's short name and its dossier's company, which the
  // message carries. The third and fourth texts are not used here.
  void Set(const Chaine& name, const Chaine& address, const Chaine& /*third*/, const Chaine& /*fourth*/,
           const Chaine& program, const Chaine& folder);

  const Chaine& GetName() const { return m_name; }
  const Chaine& GetAddress() const { return m_address; }
  const Chaine& GetProgram() const { return m_program; }
  const Chaine& GetFolder() const { return m_folder; }
  // The addresses of GetAddress (SplitAddresses).
  std::vector<Chaine> GetAddresses() const { return SplitAddresses(m_address); }
  // The addresses of `text`, separated by ";" or ",", blanks around them
  // trimmed, empty ones left out.
  static std::vector<Chaine> SplitAddresses(const Chaine& text);
  // The display form: "name <address>", or the address alone without a
  // name.
  Chaine GetMailRecipient() const;

 private:
  Chaine m_name;
  Chaine m_address;
  Chaine m_program;
  Chaine m_folder;
};
