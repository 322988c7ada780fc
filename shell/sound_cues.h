// The eighteen sound cues. Each starts its sound file and returns at once. The
// cue itself plays whatever the sound setting says: callers test sound_on,
// except where a sound always plays (a new problem, a promotion).
#pragma once

#include <array>

namespace forms {
class Context;
}

namespace quorbit {

using Cue = void (*)(forms::Context&);

// The files the eighteen cues play, in the order of the cues below.
inline constexpr std::array<const char*, 18> SOUND_FILES = {
    "type.wav",     "Musica.wav",  "m_error.wav",  "tada.wav",     "5applaus.wav", "ds9sting.wav",
    "whoosh.wav",   "cor_glis.wav", "greatjob.wav", "waytogo.wav",  "right.wav",    "excelnt.wav",
    "superb.wav",   "cheer.wav",   "shhh.wav",     "pop.wav",      "laserppt.wav", "drop2.wav"};

void play_type(forms::Context& ctx);
void play_musica(forms::Context& ctx);
void play_m_error(forms::Context& ctx);
void play_tada(forms::Context& ctx);
void play_5applaus(forms::Context& ctx);
void play_ds9sting(forms::Context& ctx);
void play_whoosh(forms::Context& ctx);
void play_cor_glis(forms::Context& ctx);
void play_greatjob(forms::Context& ctx);
void play_waytogo(forms::Context& ctx);
void play_right(forms::Context& ctx);
void play_excelnt(forms::Context& ctx);
void play_superb(forms::Context& ctx);
void play_cheer(forms::Context& ctx);
void play_shhh(forms::Context& ctx);
void play_pop(forms::Context& ctx);
void play_laserppt(forms::Context& ctx);
void play_drop2(forms::Context& ctx);

// Plays the cue only when sound is on.
void sound_cue(forms::Context& ctx, Cue cue);

// After a solved problem, with sound on: one of the six praise cues at random.
void play_praise(forms::Context& ctx);

}  // namespace quorbit
