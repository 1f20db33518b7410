#pragma once
// ESound: the program's sound events, each registered by name with its
// label and its sound file, a WAV file of the program's "Sons" folder (the
// folder beside the program) or a path; played through the desktop's audio
// output, and not at all where the computer has none. User-interface
// thread.
#include <functional>

#include "base/Chaine.h"

class ESound {
 public:
  // Registers the event `name` (in place of one of that name).
  static void RegisterEvent(const Chaine& name, const Chaine& label, const Chaine& file);
  // The label and the file of event `name`; false when it is not registered.
  static bool GetEvent(const Chaine& name, Chaine& label, Chaine& file);
  // Plays the sound of event `name`: `async`, in the background (the call
  // returns at once), else the call returns once it has played; `loop`,
  // again and again until another event plays. False when the event is not
  // registered, its file cannot be played or there is no audio output.
  static bool PlaySoundA(const Chaine& name, bool async, bool loop);

  // What plays the events from now on, in place of the audio output (a
  // test's recorder); an empty one puts the audio output back. The one
  // replaced.
  using Player = std::function<bool(const Chaine& name)>;
  static Player SetPlayer(Player player);
};
