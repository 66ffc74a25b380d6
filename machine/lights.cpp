// Title lights (a chase along Tai(0)..Tai(6) during a game, a flash from a reach on) and frame
// lights (fast during a super reach, slow during the jackpot display).
#include "machine.h"

namespace marovel {

void Machine::Ttai() {
    form_.taiColor.fill(kTitleUnlit);
    form_.taiColor[static_cast<std::size_t>(form_.taiCount % 7)] = kTitleLit;
    form_.taiCount += 1;
}

void Machine::Ttai2() {
    // Only Tai(0) is looked at; all seven follow it.
    form_.taiColor.fill(form_.taiColor[0] == kTitleUnlit ? kTitleLit : kTitleUnlit);
}

void Machine::Sp() {
    for (Frame& f : form_.waku2)
        f.visible = true;
    for (Frame& f : form_.waku2) {
        if (f.backColor == kFrameRest)
            f.backColor = kFrameLit;
        else if (f.backColor == kFrameLit)
            f.backColor = kFrameRest;
    }
}

void Machine::Hitiv2() {
    for (Frame& f : form_.waku2)
        f.visible = true;
    for (Frame& f : form_.waku2)
        f.backColor = f.backColor == kFrameRest ? kFrameLit : kFrameRest;
}

} // namespace marovel
