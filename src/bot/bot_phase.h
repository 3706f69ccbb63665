#pragma once

namespace bot {

// What the autoplay bot is doing; it reports every change of phase.
enum class BotPhase {
    Start,      // the start panel shows: tap start
    Gather,     // walk to, or stand at, a source of the kind the next requirement needs
    Carry,      // walk the carried items to the station that needs them
    Feed,       // stand in the station's area while it takes the items
    Wait,       // nothing can be fed yet (stations firing): stand by the next one
    NextLevel,  // the win panel shows: tap next level
};

constexpr const char* phaseName(BotPhase phase) {
    switch (phase) {
        case BotPhase::Start:
            return "Start";
        case BotPhase::Gather:
            return "Gather";
        case BotPhase::Carry:
            return "Carry";
        case BotPhase::Feed:
            return "Feed";
        case BotPhase::Wait:
            return "Wait";
        case BotPhase::NextLevel:
            return "NextLevel";
    }
    return "?";
}

}  // namespace bot
