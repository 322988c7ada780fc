/*
 * Each of the eighteen cues gives one fixed file name to the context's sound player through
 * play_file and returns. The cues do not read the sound setting themselves. sound_cue and
 * play_praise check sound_on before anything plays, and play_praise picks one of six praise cues
 * with the context's chance.
 */
#include "shell/sound_cues.h"

#include "forms/context.h"
#include "shell/game_state.h"

namespace quorbit {

namespace {
void play_file(forms::Context& ctx, const char* file) { ctx.sound().play(file); }
}  // namespace

void play_type(forms::Context& ctx) { play_file(ctx, "type.wav"); }
void play_musica(forms::Context& ctx) { play_file(ctx, "Musica.wav"); }
void play_m_error(forms::Context& ctx) { play_file(ctx, "m_error.wav"); }
void play_tada(forms::Context& ctx) { play_file(ctx, "tada.wav"); }
void play_5applaus(forms::Context& ctx) { play_file(ctx, "5applaus.wav"); }
void play_ds9sting(forms::Context& ctx) { play_file(ctx, "ds9sting.wav"); }
void play_whoosh(forms::Context& ctx) { play_file(ctx, "whoosh.wav"); }
void play_cor_glis(forms::Context& ctx) { play_file(ctx, "cor_glis.wav"); }
void play_greatjob(forms::Context& ctx) { play_file(ctx, "greatjob.wav"); }
void play_waytogo(forms::Context& ctx) { play_file(ctx, "waytogo.wav"); }
void play_right(forms::Context& ctx) { play_file(ctx, "right.wav"); }
void play_excelnt(forms::Context& ctx) { play_file(ctx, "excelnt.wav"); }
void play_superb(forms::Context& ctx) { play_file(ctx, "superb.wav"); }
void play_cheer(forms::Context& ctx) { play_file(ctx, "cheer.wav"); }
void play_shhh(forms::Context& ctx) { play_file(ctx, "shhh.wav"); }
void play_pop(forms::Context& ctx) { play_file(ctx, "pop.wav"); }
void play_laserppt(forms::Context& ctx) { play_file(ctx, "laserppt.wav"); }
void play_drop2(forms::Context& ctx) { play_file(ctx, "drop2.wav"); }

void sound_cue(forms::Context& ctx, Cue cue) {
    if (ctx.state.sound_on) cue(ctx);
}

// Returns before drawing a number when sound is off, so a silent game takes nothing from chance.
void play_praise(forms::Context& ctx) {
    if (!ctx.state.sound_on) return;
    static constexpr Cue praise[] = {play_cor_glis, play_right, play_greatjob,
                                     play_waytogo, play_excelnt, play_superb};
    int k = ctx.chance().random_whole(6);
    // The table index is k - 1 taken mod 6: a k of 1 plays cor_glis and a k of 6 plays superb.
    praise[(k - 1) % 6](ctx);
}

}  // namespace quorbit
