#pragma once
// ESMSProvider: a service that sends SMS, and the list of those the program
// knows. A provider keeps its settings in the settings store under
// "SMS\<name>" and its secret (an access key) in the secret store. Nothing
// is registered by default: without a provider the program sends no SMS
// and shows no SMS settings. User-interface thread.
#include <memory>
#include <string>
#include <vector>

#include "base/Chaine.h"

class ESMSProvider {
 public:
  virtual ~ESMSProvider() = default;
  // The name shown and the settings key.
  virtual Chaine GetName() const = 0;
  // Sends `text` to the mobile number `number` (international form); false
  // with `error` saying why.
  virtual bool Send(const Chaine& number, const Chaine& text, Chaine& error) = 0;
  // Whether its settings let it send.
  virtual bool IsConfigured() const { return true; }
  // How it carries texts (an ESMSText::Encoding).
  virtual int GetEncoding() const { return 0; }
};

class ESMSProviders {
 public:
  static void Register(std::unique_ptr<ESMSProvider> provider);
  // Forgets every provider (the program's end, tests).
  static void Clear();
  static const std::vector<std::unique_ptr<ESMSProvider>>& List();
  // The provider chosen in the settings (value "Fournisseur" of key "SMS"),
  // else the first one; null when none is registered.
  static ESMSProvider* GetCurrent();
  // The provider called `name`; null when none is.
  static ESMSProvider* Find(const Chaine& name);
};

// A provider behind an HTTPS form: the message is posted to the address of
// its settings (value "Adresse"), with the fields "from" (value
// "Expediteur"), "to" and "text", and its access key as a bearer token.
// Only https addresses are used, and http ones on the loopback interface.
class EHttpSMSProvider : public ESMSProvider {
 public:
  explicit EHttpSMSProvider(const Chaine& name) : m_name(name) {}
  Chaine GetName() const override { return m_name; }
  bool Send(const Chaine& number, const Chaine& text, Chaine& error) override;
  // Its address is one that may receive messages.
  bool IsConfigured() const override;
  // Whether `url` may receive messages.
  static bool IsAllowedAddress(const std::string& url);

 private:
  Chaine m_name;
};
