/*
 * Flips the sound setting held by GameSounds and writes the label from it, at start and after each
 * toggle, so the component keeps no flag of its own that could disagree.
 */
#include "game/core/sound_toggle.h"

#include "engine/reflect/type_builder.h"
#include "game/core/game_sounds.h"

namespace game {

void SoundToggle::start() { show(); }

void SoundToggle::Toggle() {
    GameSounds::setSoundOn(world(), !GameSounds::soundOn(world()));
    show();
}

void SoundToggle::show() {
    // Without a label the toggle still switches the sound.
    if (label) label->text = GameSounds::soundOn(world()) ? "SOUND ON" : "SOUND OFF";
}

namespace {
const engine::TypeRegistration<SoundToggle> reg(
    "SoundToggle", [](engine::TypeBuilder<SoundToggle>& t) {
        t.base<engine::Component>().field<&SoundToggle::label>("Shows whether sound is on");
        t.method<&SoundToggle::Toggle>("Toggle", "Turns the game's sound on or off");
    });
}  // namespace

}  // namespace game
