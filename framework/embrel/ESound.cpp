#include "framework/embrel/ESound.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <map>
#include <memory>
#include <string>

#include "base/Path.h"
#include "framework/qt/QtText.h"

namespace {

struct Evenement {
  Chaine label;
  Chaine file;
};

struct Sons {
  std::map<std::string, Evenement> events;
  ESound::Player player;
  std::unique_ptr<QSoundEffect> effect;  // the one playing, or played last
};

Sons& LesSons() {
  static Sons sons;
  return sons;
}

// The file of `file`: a path as it is, a bare name in the "Sons" folder
// beside the program.
QString Chemin(const Chaine& file) {
  if (file.Find("/") >= 0) return ToQString(file);
  return ToQString(CombinePath(CombinePath(GetModuleDirectory(), "Sons"), file));
}

}  // namespace

void ESound::RegisterEvent(const Chaine& name, const Chaine& label, const Chaine& file) {
  LesSons().events[name.GetString()] = Evenement{label, file};
}

bool ESound::GetEvent(const Chaine& name, Chaine& label, Chaine& file) {
  const auto found = LesSons().events.find(name.GetString());
  if (found == LesSons().events.end()) return false;
  label = found->second.label;
  file = found->second.file;
  return true;
}

ESound::Player ESound::SetPlayer(Player player) {
  Player before = std::move(LesSons().player);
  LesSons().player = std::move(player);
  return before;
}

bool ESound::PlaySoundA(const Chaine& name, bool async, bool loop) {
  Sons& sons = LesSons();
  if (sons.player) return sons.player(name);
  const auto found = sons.events.find(name.GetString());
  if (found == sons.events.end()) return false;
  const QString path = Chemin(found->second.file);
  if (!QFileInfo(path).isFile() || QMediaDevices::audioOutputs().isEmpty()) return false;
  sons.effect = std::make_unique<QSoundEffect>();
  QSoundEffect& effect = *sons.effect;
  effect.setSource(QUrl::fromLocalFile(path));
  effect.setLoopCount(loop ? QSoundEffect::Infinite : 1);
  effect.play();
  if (async || loop) return true;
  // Until it has played, or could not: a sound never holds the program
  // for long.
  QEventLoop wait;
  QObject::connect(&effect, &QSoundEffect::playingChanged, &wait, [&] {
    if (!effect.isPlaying()) wait.quit();
  });
  QObject::connect(&effect, &QSoundEffect::statusChanged, &wait, [&] {
    if (effect.status() == QSoundEffect::Error) wait.quit();
  });
  QTimer::singleShot(10000, &wait, &QEventLoop::quit);
  wait.exec();
  return effect.status() != QSoundEffect::Error;
}
