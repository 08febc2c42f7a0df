#pragma once

class Ragdoll;

namespace lan {

// The skin draws every fighter through its clothes: a look without a costume (clothes 0)
// leaves the skin with none, so it gets the plain clothes every new skin starts with.
void KeepClothesOn(Ragdoll* fighter);

}  // namespace lan
