/*
 * Plays the named sound once, on awake, so the name must be set by then; a later change plays
 * nothing.
 */
#include "game/utilities/sound_cue.h"

#include "engine/reflect/type_builder.h"
#include "game/core/game_sounds.h"

namespace game {

void SoundCue::awake() { GameSounds::play(world(), sound.c_str()); }

namespace {
const engine::TypeRegistration<SoundCue> reg("SoundCue", [](engine::TypeBuilder<SoundCue>& t) {
    t.base<engine::Component>().field<&SoundCue::sound>(
        "Name of the game sound played when the object appears (build, hit, piece ...)");
});
}  // namespace

}  // namespace game
