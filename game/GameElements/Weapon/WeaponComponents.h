#pragma once

// Makes the weapon's component types, and the player's attack handler that fires it, known to
// the scene assembler by name.
void RegisterWeaponComponents();
