// Plays the program's short sounds without waiting for them. A missing
// file or a machine without audio is silently skipped.
#pragma once
#include <QString>

namespace zm::app {

// The full path of a sound file ("polly1.wav"): the program's folder, then
// the installed data folder, then the source tree; empty when none has it.
QString FindSoundFile(const QString& name);

// Starts playing `name` asynchronously; does nothing when it cannot.
void PlaySound(const QString& name);

// Turns every sound off (tests) or on again.
void SetSoundsEnabled(bool enabled);

}  // namespace zm::app
