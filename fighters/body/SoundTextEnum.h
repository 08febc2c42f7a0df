#pragma once

// The kinds of comic sound word, one picture each.
enum SoundTextEnum : int {
    SOUND_TEXT_HIT = 0,          // a normal hit and a block
    SOUND_TEXT_STRONG = 1,       // a strong or stunning hit, the hammer's and the glove's hits
    SOUND_TEXT_ATTACK = 2,       // the start of a fighter's attack (at its head)
    SOUND_TEXT_KI = 3,           // a ki blast
    SOUND_TEXT_THROW = 4,        // a thrown item or bomb leaving the hand
    SOUND_TEXT_SWING = 5,        // the start of a melee swing
    SOUND_TEXT_STAB = 6,         // the hit of a stabbing item (at the victim's head)
    SOUND_TEXT_DISAPPEAR = 7,    // a fighter or a severed part vanishing
    SOUND_TEXT_BURST = 8,        // bomb, fireball, ki ball, fire spear hit
    SOUND_TEXT_LIGHTNING = 9,    // the lightning's strike point
    SOUND_TEXT_WIND = 10,        // the hammer's and fire spear's spin, the air blade's hit
    SOUND_TEXT_LASER = 11,       // the laser's start
    SOUND_TEXT_SABER = 12,       // the start of a lightsaber swing
    SOUND_TEXT_LASER_HIT = 13,   // a laser or lightsaber hit
    SOUND_TEXT_EATING = 14,      // a fighter eating or drinking
    SOUND_TEXT_COUNT = 15,       // not a word: how many there are
};
