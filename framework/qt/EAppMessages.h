#pragma once
// The messages that windows of the back office send one another and the
// outside cartography program, as signals of one application-wide object.
// Connect to the signal of a message instead of handling its number.
#include <QObject>

#include "base/Chaine.h"

// The requests to the cartography program and its answers share one set.
enum ECartographyMessage {
  CARTO_OPEN,     // "WMU_ZELKGEOTEQ_OPEN" / "WMU_GEOTEQZELK_OPEN"
  CARTO_PROFIL,   // ..._PROFIL
  CARTO_GEOLOC,   // ..._GEOLOC
  CARTO_ECHELLE,  // ..._ECHELLE
  CARTO_CLOSE,    // ..._CLOSE
  CARTO_READY,    // "WMU_GEOTEQZELK_READY", an answer only
};

class EAppMessages : public QObject {
  Q_OBJECT

 public:
  // The object of the process, made on first use on the calling thread.
  static EAppMessages& Instance();

  // The name of a message: of the request to the cartography program, or
  // (`answer`) of its answer; the names the exchange with it uses.
  static const char* CartographyMessageName(ECartographyMessage message, bool answer);
  // "ZKTQValidate".
  static const char* ValidateMessageName();

 signals:
  // "ZKTQValidate": an e-mail address edit validated its text; `owner` is the
  // window to tell, `text` null when the text is empty.
  void validated(QObject* owner, int controlId, const Chaine* text);
  // A request to the cartography program with its two texts (empty when the
  // request has fewer).
  void cartographyRequest(ECartographyMessage message, const Chaine& first, const Chaine& second);
  // An answer of the cartography program: its code and the text for the user
  // (empty when there is none).
  void cartographyAnswer(ECartographyMessage message, int code, const Chaine& text);

 private:
  EAppMessages() = default;
};
